// What the build's layout compiler keeps of a .ui file: layout/fixture.ui,
// compiled by the build as any form's layout is.
#include "layout.h"

#include <QTest>

#include <string_view>
#include <vector>

// The build generates the definition. Without extern, a const at namespace scope has internal
// linkage and the linker could not join the two.
extern const TLayout FixtureLayout;

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void keepsControlsValuesAndTabOrder();
};

void TestLayout::keepsControlsValuesAndTabOrder() {
    const TLayout &form = FixtureLayout;
    QCOMPARE(form.name, std::string_view("TfrmFixture"));
    QVERIFY(form.geometry == (TLayoutRect{-4, 110, 317, 241}));
    QVERIFY(form.font == (TLayoutFont{"ＭＳ Ｐゴシック", 9, false}));
    // Colors are signed 32-bit numbers: -16777201 is 0xFF00000F, negative because its top byte is
    // set.
    QCOMPARE(form.color, std::optional<TColor>(-16777201));
    QVERIFY(form.windowTitle.empty());
    QVERIFY(form.position.empty());

    // In file order, which is the order of creation.
    QCOMPARE(form.controls.size(), std::size_t(4));
    const TLayoutControl &button = form.controls[0];
    QCOMPARE(button.kind, TControlClass::Button);
    QCOMPARE(button.name, std::string_view("btnClose"));
    QCOMPARE(button.text, std::string_view("&Q 閉じる <AB>")); // entities and references resolved
    QVERIFY(button.font == (TLayoutFont{"F", 12, true}));
    QCOMPARE(button.onClick, std::string_view("btnCloseClick"));
    // An absent geometry stays distinct from a rectangle of zeros, which would be a real place and
    // size.
    QVERIFY(!button.geometry);

    const TLayoutControl &label = form.controls[1];
    QCOMPARE(label.kind, TControlClass::Label);
    // Leading, doubled and trailing spaces all survive; trimming or collapsing them would change
    // the caption.
    QCOMPARE(label.text, std::string_view("  two  spaces "));
    QCOMPARE(label.autoSize, std::optional<bool>(false));
    QVERIFY(!label.fontColor);
    QVERIFY(!label.font);

    QCOMPARE(form.controls[2].kind, TControlClass::Edit);
    QVERIFY(form.controls[2].onKeyPress.empty());
    QCOMPARE(form.controls[3].kind, TControlClass::ColorDialog);
    QCOMPARE(form.controls[3].name, std::string_view("ColorDialog1"));

    // Tab order is a list apart from creation order: btnClose is created first, yet it is the
    // second stop.
    QCOMPARE(std::vector<std::string_view>(form.tabOrder.begin(), form.tabOrder.end()),
             (std::vector<std::string_view>{"Edit1", "btnClose"}));
}

QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"
