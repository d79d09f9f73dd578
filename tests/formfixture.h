// The smallest form whose controls name handlers, for the tests of the form,
// the field and the error box: one button, one field, each event bound to the
// name given (none when empty), tab order unlike creation.
#pragma once

#include "controls.h"
#include "form.h"
#include "layout.h"

#include <QList>

#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

struct FixtureLayout {
    FixtureLayout(const char *clickName, const char *keyName)
        : controls{{
              {.kind = TControlClass::Button,
               .name = "button",
               .geometry = TLayoutRect{8, 8, 75, 25},
               .text = "押す",
               .onClick = clickName},
              {.kind = TControlClass::Edit,
               .name = "edit",
               .geometry = TLayoutRect{8, 40, 65, 20},
               .onKeyPress = keyName},
          }},
          layout{.name = "Fixture",
                 .geometry = TLayoutRect{0, 0, 200, 100},
                 .controls = controls,
                 .tabOrder = tabOrder} {}

    static constexpr std::string_view tabOrder[] = {"edit", "button"};
    std::array<TLayoutControl, 2> controls;
    TLayout layout;
};

// The layout's data first, so that it outlives the window built from it.
class FixtureForm : private FixtureLayout, public TForm {
public:
    FixtureForm(const char *clickName, const char *keyName)
        : FixtureLayout(clickName, keyName), TForm(FixtureLayout::layout) {}
    void Bind() { Bind({{"button", &button}, {"edit", &edit}}); }
    void Bind(const std::vector<TControlField> &fields) {
        BindControls(fields);
        BindEvents<FixtureForm>({
            {"buttonClick", &FixtureForm::buttonClick},
            {"editKeyPress", &FixtureForm::editKeyPress},
        });
    }
    void buttonClick(TObject *sender) {
        clickedBy = sender;
        if (failClick)
            throw std::runtime_error("押せません");
    }
    void editKeyPress(TObject *, TKey &key) {
        keys.append(key);
        if (key == U'x')
            key = 0;
    }

    TButton *button = nullptr;
    TEdit *edit = nullptr;
    TObject *clickedBy = nullptr;
    bool failClick = false;
    QList<TKey> keys;
};
