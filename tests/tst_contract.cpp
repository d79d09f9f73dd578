// The rules both toolkits share, in plain C++: built and run by the Linux
// build and, under Wine, by the Windows build, so that each rule is tested
// once and holds on both. Built from the shared sources alone: the controls and
// the error display here are the test's own, and each platform's test shows in
// one row that its toolkit passes them on.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>

#include "binding.h"
#include "codepage.h"
#include "colorcode.h"
#include "contrast.h"
#include "deferral.h"
#include "events.h"
#include "layout.h"
#include "message.h"
#include "nativecolor.h"
#include "placement.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What a form's builder makes, as the binding sees it: a control known by its
// name, of a class the fields tell apart.
struct TFakeControl : TObject {
    explicit TFakeControl(std::string name) : name(std::move(name)) {}
    std::string name;
};

std::vector<std::string> failuresShown;

} // namespace

// The controls of this test's toolkit, one class per kind of field (inherited
// constructors keep the base's access).
class TButton : public TFakeControl {
    using TFakeControl::TFakeControl;
};
class TEdit : public TFakeControl {
    using TFakeControl::TFakeControl;
};
class TLabel : public TFakeControl {
    using TFakeControl::TFakeControl;
};
class TShape : public TFakeControl {
    using TFakeControl::TFakeControl;
};
class TColorDialog : public TFakeControl {
    using TFakeControl::TFakeControl;
};

// The application's error display, as Dispatch reaches it: this one notes what
// it is given.
void ShowHandlerFailure(const std::string &message) {
    failuresShown.push_back(message);
}

TEST_CASE("a key is applied as the handler leaves it") {
    struct Row {
        const char *name;
        bool handled; // a handler is bound
        TKey typed, left;
        bool applies;
    };
    const Row rows[] = {
        {"no handler: the key as typed", false, U'A', U'A', true},
        {"left as it came", true, U'A', U'A', true},
        {"changed: the new key", true, U'a', U'色', true},
        {"changed into Backspace", true, U'x', U'\b', true},
        {"set to 0: dropped", true, U'x', 0, false},
        {"set past U+10FFFF: dropped", true, U'x', 0x110000, false},
        {"the last character there is", true, U'x', 0x10FFFF, true},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        TKeyPressEvent handler;
        int told = 0;
        if (row.handled)
            handler = [&](TObject *, TKey &key) {
                ++told;
                CHECK(key == row.typed);
                key = row.left;
            };
        TKey key = row.typed;
        CHECK(KeyPressApplies(handler, nullptr, key) == row.applies);
        CHECK(told == (row.handled ? 1 : 0));
        if (row.applies)
            CHECK(key == row.left);
    }
}

TEST_CASE("handlers bound by name") {
    std::vector<std::string> calls;
    const std::map<std::string, TAnyHandler> handlers = {
        {"btnClick", TNotifyEvent([&](TObject *) { calls.push_back("btnClick"); })},
        {"EditKeyPress", TKeyPressEvent([&](TObject *, TKey &key) {
             calls.push_back("EditKeyPress");
             key = U'!';
         })},
    };
    // Pre-filled, so that a slot left alone cannot pass for a bound one.
    const auto untouched = [&](TObject *) { calls.push_back("untouched"); };
    TNotifyEvent click = untouched, otherClick = untouched;
    TKeyPressEvent keyPress;

    SUBCASE("each slot gets the handler of its name, one handler for many") {
        BindHandlers(handlers, {{"btnA", "OnClick", "btnClick", &click},
                                {"btnB", "OnClick", "btnClick", &otherClick},
                                {"Edit1", "OnKeyPress", "EditKeyPress", &keyPress}});
        click(nullptr);
        otherClick(nullptr);
        TKey key = U'a';
        keyPress(nullptr, key);
        CHECK(calls == std::vector<std::string>{"btnClick", "btnClick", "EditKeyPress"});
        CHECK(key == U'!');
    }

    SUBCASE("refusals name what is wrong") {
        struct Row {
            const char *name;
            std::vector<TEventBinding> bindings;
            const char *message;
        };
        const std::vector<Row> bad = {
            {"a name with no handler",
             {{"btnA", "OnClick", "btnClik", &click},
              {"Edit1", "OnKeyPress", "EditKeyPress", &keyPress}},
             "no handler btnClik for btnA.OnClick"},
            {"a handler of another kind",
             {{"btnA", "OnClick", "EditKeyPress", &click},
              {"Edit1", "OnKeyPress", "EditKeyPress", &keyPress}},
             "no handler EditKeyPress for btnA.OnClick"},
            {"a click handler for a key press",
             {{"btnA", "OnClick", "btnClick", &click},
              {"Edit1", "OnKeyPress", "btnClick", &keyPress}},
             "no handler btnClick for Edit1.OnKeyPress"},
            {"a handler bound to nothing",
             {{"btnA", "OnClick", "btnClick", &click}},
             "handler EditKeyPress is bound to nothing in the layout"},
            {"no binding at all", {}, "handler EditKeyPress is bound to nothing in the layout"},
        };
        for (const Row &row : bad) {
            CAPTURE(row.name);
            CHECK_THROWS_WITH_AS(BindHandlers(handlers, row.bindings), row.message,
                                 std::logic_error);
        }
    }
}

TEST_CASE("controls bound to fields by name") {
    // The layout's controls, in the order it creates them.
    TButton go("btnGo");
    TEdit edit("Edit1");
    std::vector<TFakeControl *> controls = {&go, &edit};
    const auto nameOf = [](const TFakeControl &control) { return control.name; };
    // Pre-filled, so that a field left alone cannot pass for a bound one.
    TButton otherButton("other");
    TEdit otherEdit("other");
    TButton *button = &otherButton;
    TEdit *field = &otherEdit;
    TLabel *label = nullptr;

    SUBCASE("each field gets the control of its name") {
        BindFields({{"Edit1", &field}, {"btnGo", &button}}, controls, nameOf);
        CHECK(button == &go);
        CHECK(field == &edit);
    }

    SUBCASE("refusals name what is wrong") {
        struct Row {
            const char *name;
            std::vector<TControlField> fields;
            const char *message;
        };
        const std::vector<Row> bad = {
            {"a name the layout does not have",
             {{"btnGo", &button}, {"Edt1", &field}},
             "no control Edt1 in the layout, or bound twice"},
            {"a control of another class",
             {{"btnGo", &label}, {"Edit1", &field}},
             "control btnGo is of another class"},
            {"a field of another class",
             {{"btnGo", &button}, {"Edit1", &label}},
             "control Edit1 is of another class"},
            {"a control no field takes",
             {{"btnGo", &button}},
             "control Edit1 of the layout is bound to no field"},
            {"one control bound twice",
             {{"btnGo", &button}, {"Edit1", &field}, {"Edit1", &field}},
             "no control Edit1 in the layout, or bound twice"},
        };
        for (const Row &row : bad) {
            CAPTURE(row.name);
            CHECK_THROWS_WITH_AS(BindFields(row.fields, controls, nameOf), row.message,
                                 std::logic_error);
        }
    }
}

TEST_CASE("a handler's failure is stopped once, its message shown whole") {
    struct Row {
        const char *name;
        std::function<void()> handler;
        bool returned;
        std::vector<std::string> shown;
    };
    const std::string notAnInteger = "' は整数ではありません";
    const std::vector<Row> rows = {
        {"returned: nothing shown", [] {}, true, {}},
        {"conversion failure with a NUL in the entry",
         [] { CodeToColor(std::string_view("AB\0CD", 5)); },
         false,
         {std::string("'$00AB\0CD", 9) + notAnInteger}},
        {"conversion failure",
         [] { CodeToColor("#FFFFFF"); },
         false,
         {"'$00#FFFFFF" + notAnInteger}},
        {"long conversion failure, in one piece",
         [] { CodeToColor(std::string(300, 'W')); },
         false,
         {"'$00" + std::string(300, 'W') + notAnInteger}},
        {"other exception", [] { throw std::runtime_error("押せません"); }, false, {"押せません"}},
        {"not an exception", [] { throw 42; }, false, {"不明なエラーが発生しました"}},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        failuresShown.clear();
        CHECK(Dispatch(row.handler) == row.returned);
        CHECK(failuresShown == row.shown);
    }
}

TEST_CASE("the layout's handler names reach the slots a form finds by name") {
    constexpr TLayoutControl controls[] = {
        {.kind = TControlClass::Button, .name = "btnA", .onClick = "btnClick"},
        {.kind = TControlClass::Label, .name = "Label1"},
        {.kind = TControlClass::Edit, .name = "Edit1", .onKeyPress = "EditKeyPress"},
    };
    const TLayout layout{.name = "TfrmTest", .controls = controls};
    std::vector<std::string> calls;
    const std::map<std::string, TAnyHandler> handlers = {
        {"btnClick", TNotifyEvent([&](TObject *) { calls.push_back("btnClick"); })},
        {"EditKeyPress",
         TKeyPressEvent([&](TObject *, TKey &) { calls.push_back("EditKeyPress"); })},
    };
    // The form's controls, as a form finds them by name.
    TNotifyEvent click;
    TKeyPressEvent keyPress;
    std::vector<std::string_view> asked;
    const TEventSlots slots{[&](std::string_view name) -> TNotifyEvent * {
                                asked.push_back(name);
                                return name == "btnA" ? &click : nullptr;
                            },
                            [&](std::string_view name) -> TKeyPressEvent * {
                                asked.push_back(name);
                                return name == "Edit1" ? &keyPress : nullptr;
                            }};

    SUBCASE("each named event gets its handler") {
        BindLayoutEvents(layout, handlers, slots);
        CHECK(asked == std::vector<std::string_view>{"btnA", "Edit1"});
        click(nullptr);
        TKey key = U'a';
        keyPress(nullptr, key);
        CHECK(calls == std::vector<std::string>{"btnClick", "EditKeyPress"});
    }
    SUBCASE("a control the form has no such slot for is refused") {
        const TEventSlots noField{slots.onClick,
                                  [](std::string_view) -> TKeyPressEvent * { return nullptr; }};
        CHECK_THROWS_WITH_AS(BindLayoutEvents(layout, handlers, noField),
                             "control Edit1 of the layout has no OnKeyPress", std::logic_error);
    }
    SUBCASE("the layout's names pass through the shared refusals") {
        const std::map<std::string, TAnyHandler> extra = {
            *handlers.begin(),
            *std::next(handlers.begin()),
            {"btnOtherClick", TNotifyEvent([](TObject *) {})}};
        CHECK_THROWS_WITH_AS(BindLayoutEvents(layout, extra, slots),
                             "handler btnOtherClick is bound to nothing in the layout",
                             std::logic_error);
    }
}

TEST_CASE("a tab stop must name a control with a window") {
    constexpr TLayoutControl controls[] = {
        {.kind = TControlClass::Edit, .name = "Edit1"},
        {.kind = TControlClass::Button, .name = "btnGo"},
        {.kind = TControlClass::Label, .name = "Label1"},
        {.kind = TControlClass::ColorDialog, .name = "ColorDialog1"},
    };
    struct Row {
        const char *name;
        std::vector<std::string_view> tabOrder;
        const char *refusal; // null: taken
    };
    const Row rows[] = {
        {"none", {}, nullptr},
        {"controls, in any order", {"btnGo", "Label1", "Edit1"}, nullptr},
        {"a name the layout lacks", {"Edit1", "Edit9"}, "tab stop Edit9 names no control"},
        {"the color dialog, which has no window",
         {"ColorDialog1"},
         "tab stop ColorDialog1 names no control"},
        {"a name differing in case", {"edit1"}, "tab stop edit1 names no control"},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const TLayout layout{.name = "TfrmTest", .controls = controls, .tabOrder = row.tabOrder};
        if (row.refusal)
            CHECK_THROWS_WITH_AS(CheckTabOrder(layout), row.refusal, std::logic_error);
        else
            CHECK_NOTHROW(CheckTabOrder(layout));
    }
}

TEST_CASE("where windows go") {
    struct Row {
        const char *name;
        int left, top, width, height, windowWidth, windowHeight;
        TPlacement centred, dialog;
    };
    const Row rows[] = {
        {"the layout's window on 1024 x 768", 0, 0, 1024, 768, 317, 241, {353, 263}, {353, 175}},
        {"primary monitor", 0, 0, 1024, 738, 230, 322, {397, 208}, {397, 138}},
        {"second monitor to the right", 1024, 30, 800, 600, 200, 300, {1324, 180}, {1324, 130}},
        {"free height not divisible by three", 0, 0, 1000, 704, 100, 100, {450, 302}, {450, 201}},
        {"larger than the area: at its corner", 0, 0, 300, 200, 400, 500, {0, 0}, {0, 0}},
        {"larger, on a monitor left of the primary",
         -800,
         -100,
         800,
         600,
         900,
         700,
         {-800, -100},
         {-800, -100}},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const TPlacement centred = PlaceCentred(row.left, row.top, row.width, row.height,
                                                row.windowWidth, row.windowHeight);
        CHECK(centred.x == row.centred.x);
        CHECK(centred.y == row.centred.y);
        const TPlacement dialog = PlaceDialog(row.left, row.top, row.width, row.height,
                                              row.windowWidth, row.windowHeight);
        CHECK(dialog.x == row.dialog.x);
        CHECK(dialog.y == row.dialog.y);
    }
}

TEST_CASE("a frame is taken only where it leaves the controls their room") {
    // The main window's layout: 317 x 241, its controls reaching 275 x 196.
    struct Row {
        const char *name;
        TFrame frame;
        bool fits;
    };
    const Row rows[] = {
        {"none (weston 10)", {0, 0, 0, 0}, true},
        {"a title bar (mutter 48)", {0, 39, 0, 0}, true},
        {"a title bar and borders (openbox)", {1, 23, 1, 1}, true},
        {"a shadow counted in (weston 14)", {38, 59, 38, 38}, false},
        {"exactly the room left across", {21, 0, 21, 0}, true},
        {"one pixel too wide", {21, 0, 22, 0}, false},
        {"exactly the room left down", {0, 44, 0, 1}, true},
        {"one pixel too tall", {0, 44, 0, 2}, false},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(FrameFits(row.frame, 317, 241, 275, 196) == row.fits);
    }
}

namespace {

// A converter that makes every character it is asked about three bytes long,
// and CP932's "cannot" for U+20AC, so that each answer is told apart.
std::size_t ThreeBytes(char32_t character) {
    return character == U'€' ? 0 : 3;
}

std::size_t Genuine(char32_t character) {
    return character >= 0x3000 && character < 0xA000 ? 2 : 0;
}

} // namespace

TEST_CASE("CP932 lengths: one rule, one fallback") {
    struct Row {
        const char *name;
        std::u16string text;
        TCp932Converter converter;
        std::size_t bytes;
    };
    const std::vector<Row> rows = {
        {"empty", u"", ThreeBytes, 0},
        {"ASCII is one byte, never asked", u"0000FF", ThreeBytes, 6},
        {"half-width katakana is one byte, never asked", u"ｱｲｳﾟ", ThreeBytes, 4},
        {"the converter's count for the rest", u"色Ａ", ThreeBytes, 6},
        {"one where it cannot convert: \"?\"", u"€", ThreeBytes, 1},
        {"the edges of half-width katakana", u"\uFF60\uFF61\uFF9F\uFFA0", ThreeBytes,
         3 + 1 + 1 + 3},
        {"no converter: two for every Japanese character", u"色コード", nullptr, 8},
        {"no converter: mixed", u"ｱ色A", nullptr, 4},
        {"five characters of the field", u"アイ12", Genuine, 6},
        {"a surrogate pair is one character, asked once", u"\U0001F600A", ThreeBytes, 3 + 1},
        {"a lone surrogate is asked about alone", std::u16string(1, char16_t{0xD800}) + u"A",
         ThreeBytes, 3 + 1},
        {"a low surrogate before its high one pairs with nothing",
         std::u16string{char16_t{0xDC00}, char16_t{0xD800}}, ThreeBytes, 3 + 3},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(Cp932Length(row.text, row.converter) == row.bytes);
    }
}

TEST_CASE("UTF-16 surrogate pairs, both ways") {
    struct Row {
        char32_t character;
        char16_t high, low;
    };
    for (const Row row : {Row{0x10000, 0xD800, 0xDC00}, Row{0x1F600, 0xD83D, 0xDE00},
                          Row{0x10FFFF, 0xDBFF, 0xDFFF}}) {
        CAPTURE(static_cast<std::uint32_t>(row.character));
        const TSurrogatePair pair = ToSurrogates(row.character);
        CHECK(pair.high == row.high);
        CHECK(pair.low == row.low);
        CHECK(IsHighSurrogate(pair.high));
        CHECK(IsLowSurrogate(pair.low));
        CHECK_FALSE(IsHighSurrogate(pair.low));
        CHECK_FALSE(IsLowSurrogate(pair.high));
        CHECK(FromSurrogates(row.high, row.low) == row.character);
    }
}

namespace {

// Where the focus was posted to, in order: the platform's side of the rule.
std::vector<int> posted;
void Post(int target) {
    posted.push_back(target);
}

} // namespace

TEST_CASE("a focus move asked for while an input method's text goes in waits for all of it") {
    struct Row {
        const char *name;
        std::vector<std::string> steps; // enter, leave, or a target to move to
        std::vector<int> posted;        // what reached the platform, in order
        std::vector<bool> deferred;     // what each move was told, in order
    };
    const std::vector<Row> rows = {
        {"outside any text, a move is made at once", {"7"}, {}, {false}},
        {"inside, it is posted as the text ends", {"enter", "7", "leave"}, {7}, {true}},
        {"no move asked, nothing posted", {"enter", "leave"}, {}, {}},
        {"the last move asked wins", {"enter", "7", "8", "leave"}, {8}, {true, true}},
        {"nested texts: posted once, as the outer one ends",
         {"enter", "enter", "7", "leave", "leave"},
         {7},
         {true}},
        {"after the text, moves are made at once again",
         {"enter", "7", "leave", "8"},
         {7},
         {true, false}},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        posted.clear();
        TFocusDeferral<int> deferral(Post);
        std::vector<bool> deferred;
        for (const std::string &step : row.steps) {
            if (step == "enter")
                deferral.Enter();
            else if (step == "leave")
                deferral.Leave();
            else
                deferred.push_back(deferral.Defer(std::stoi(step)));
        }
        CHECK(posted == row.posted);
        CHECK(deferred == row.deferred);
    }
}

TEST_CASE("the error box's message: NULs drawn, the closing period") {
    struct Row {
        const char *name;
        std::string message, drawable, shown;
    };
    const std::vector<Row> rows = {
        {"ends in kana", "整数ではありません", "整数ではありません", "整数ではありません."},
        {"ends in a letter", "failed", "failed", "failed."},
        {"ends in a period", "done.", "done.", "done."},
        {"ends before the period: a space", "a ", "a ", "a "},
        {"ends before the period: a comma", "a,", "a,", "a,"},
        {"ends before the period: an exclamation mark", "Done!", "Done!", "Done!"},
        {"ends after the period: a slash", "a/", "a/", "a/."},
        {"ends after the period: a digit", "1", "1", "1."},
        {"empty", "", "", ""},
        {"NUL inside", std::string("'$00AB") + '\0' + "CD' は整数ではありません",
         "'$00AB␀CD' は整数ではありません", "'$00AB␀CD' は整数ではありません."},
        {"NULs at both ends", std::string("\0x\0", 3), "␀x␀", "␀x␀."},
        {"NULs alone", std::string("\0\0", 2), "␀␀", "␀␀."},
        {"NUL after a double-byte character", std::string("色\0", 4), "色␀", "色␀."},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(DrawableMessage(row.message) == row.drawable);
        CHECK(ErrorBoxMessage(row.message) == row.shown);
    }
}

TEST_CASE("a message too long for the screen is cut in the middle") {
    struct Row {
        const char *name;
        std::string message;
        TMessageLimits limits;
        std::string shortened; // ShortenedMessage's
        std::string text;      // ErrorBoxText's: the period first, then the cut
    };
    const std::string longEntry = "'$00" + std::string(100, 'A') + "' は整数ではありません";
    const std::vector<Row> rows = {
        {"within both limits, the period too", "abcd efgh", {5, 10}, "abcd efgh", "abcd efgh."},
        {"a run longer than its limit", "abcdefghij", {4, 100}, "a…ij", "a…j."},
        {"more characters than in all", "ab cd ef gh", {10, 8}, "ab …f gh", "ab … gh."},
        {"short runs: cut to the total", "ab cd ef gh", {4, 8}, "ab …f gh", "ab … gh."},
        {"double-byte characters count one each", "色色色色色色", {100, 4}, "色…色色", "色…色."},
        {"a line breaks beside a full-width character",
         "色色色色色色",
         {4, 100},
         "色色色色色色",
         "色色色色色色."},
        {"a run between full-width characters", "色abcde色", {4, 100}, "色…e色", "色…色."},
        {"four-byte characters are never split", "😀😀😀😀😀😀", {4, 100}, "😀…😀😀", "😀…😀."},
        {"the closing sentence stays whole",
         longEntry,
         {32, 1000},
         "'$00" + std::string(11, 'A') + "…AAAA' は整数ではありません",
         "'$00" + std::string(11, 'A') + "…AAA' は整数ではありません."},
        {"a NUL is one character, drawn or not",
         std::string("\0BCDEF", 6),
         {4, 100},
         std::string("\0", 1) + "…EF",
         "␀…F."},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(ShortenedMessage(row.message, row.limits) == row.shortened);
        CHECK(ErrorBoxText(row.message, row.limits) == row.text);
    }
}

TEST_CASE("the box shows the longest cut that it measures to fit") {
    struct Row {
        const char *name;
        std::string message;
        TMessageLimits estimate;
        std::size_t fitting; // the most characters the box fits
        std::string text;
    };
    const std::string a100(100, 'a');
    const auto as = [](std::size_t count) { return std::string(count, 'a'); };
    const std::vector<Row> rows = {
        {"within the estimate and fitting: whole", a100, {200, 200}, 101, a100 + "."},
        {"within the estimate, yet not fitting: cut",
         a100,
         {200, 200},
         60,
         as(29) + "…" + as(29) + "."},
        {"whole when it fits", a100, {32, 32}, 200, a100 + "."},
        {"longer than the estimate, as long as fits",
         a100,
         {32, 32},
         60,
         as(29) + "…" + as(29) + "."},
        {"32 characters when nothing fits", a100, {100, 100}, 0, as(15) + "…" + as(15) + "."},
        {"at most four times the estimate",
         as(1000),
         {32, 32},
         SIZE_MAX,
         as(63) + "…" + as(63) + "."},
        {"the smaller limit estimated", as(1000), {40, 32}, 50, as(24) + "…" + as(24) + "."},
        {"measured as shown, its NULs drawn",
         std::string(100, '\0'),
         {32, 32},
         40,
         [] {
             std::string nuls;
             for (int i = 0; i < 39; ++i)
                 nuls += i == 19 ? "…" : "␀";
             return nuls + ".";
         }()},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const auto fits = [&](std::string_view text) {
            std::size_t characters = 0;
            for (const char byte : text)
                characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
            return characters <= row.fitting;
        };
        CHECK(FittedErrorBoxText(row.message, row.estimate, fits) == row.text);
    }
}

TEST_CASE("what a box shows, from what each platform measures") {
    struct Row {
        const char *name;
        int width, wrapWidth, height, narrow, wide, lineHeight;
        std::size_t run, total;
    };
    const Row rows[] = {
        // Wine's box on a 1280 x 1024 screen at 96 dpi, in its 6 and 12 pixel
        // wide, 13 pixel high message font.
        {"Wine at 96 dpi", 1280 - 74, 264, 1024 - 94, 6, 12, 13, 201, 22 * 71},
        {"never below 32 characters", 100, 100, 10, 6, 12, 13, 32, 32},
        {"no font measured", 1000, 1000, 1000, 0, 0, 0, 32, 32},
        {"no room at all", -5, -5, -5, 6, 12, 13, 32, 32},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const TMessageLimits limits =
            BoxLimits(row.width, row.wrapWidth, row.height, row.narrow, row.wide, row.lineHeight);
        CHECK(limits.run == row.run);
        CHECK(limits.total == row.total);
    }
}

TEST_CASE("contrast ratios, in BBGGRR order") {
    struct Row {
        const char *name;
        TColor text, background;
        double ratio;
    };
    const Row rows[] = {
        {"black on white", 0x000000, 0xFFFFFF, 21.0},
        {"white on black, the same", 0xFFFFFF, 0x000000, 21.0},
        {"alike", 0x123456, 0x123456, 1.0},
        // Red, green and blue weigh unlike: pure red is 0x0000FF.
        {"pure red on white", 0x0000FF, 0xFFFFFF, 3.998},
        {"pure blue on white", 0xFF0000, 0xFFFFFF, 8.592},
        {"navy on the light default", 0x800000, 0xEFEFEF, 13.923},
        {"the top byte is not looked at", static_cast<TColor>(0xFF800000u), 0x00EFEFEF, 13.923},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const double measured = ContrastRatio(row.text, row.background);
        CAPTURE(measured);
        CHECK(std::abs(measured - row.ratio) < 0.001);
    }
}

TEST_CASE("the hint's navy where it reads, else the most readable choice") {
    struct Row {
        const char *name;
        TColor background, link, text, shown;
    };
    constexpr TColor navy = 0x800000;
    const Row rows[] = {
        // Dark palettes as the window gets them (its background is the button
        // color): navy reads at 1.25 to 1.60 : 1 and no link at 4.5 : 1.
        {"Adwaita-dark through gtk3", 0x323232, 0xC68C30, 0xF0F0F0, 0xF0F0F0},
        {"Breeze Dark", 0x3B3631, 0xF3991D, 0xF1F0EF, 0xF1F0EF},
        {"qt6ct darker", 0x454242, 0xD38609, 0xFFFFFF, 0xFFFFFF},
        {"Adwaita-Dark style", 0x373737, 0xE48435, 0xECEEEE, 0xECEEEE},
        {"high contrast black, a yellow hot light", 0x000000, 0x00FFFF, 0xFFFFFF, 0x00FFFF},
        {"high contrast black, a blue hot light", 0x000000, 0xFF0000, 0xFFFFFF, 0xFFFFFF},
        {"a link that reads", 0x323232, 0xF3B48A, 0xFFFFFF, 0xF3B48A},
        // Light backgrounds keep the layout's navy, whatever else reads too.
        {"light default", 0xEFEFEF, 0xFF0000, 0x000000, navy},
        {"Windows button face", 0xF0F0F0, 0xCC6600, 0x000000, navy},
        {"white", 0xFFFFFF, 0xFF0000, 0x000000, navy},
        // Where nothing reaches 4.5 : 1, the most readable of them all.
        {"none reads: navy contrasts most", 0x808080, 0xE48435, 0xFFFFFF, navy},
        {"none reads: the link contrasts most", 0x5A5A5A, 0xC0C0C0, 0xF3991D, 0xC0C0C0},
        {"none reads: the text contrasts most", 0x5A5A5A, 0xF3991D, 0xC0C0C0, 0xC0C0C0},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(ReadableColor(navy, row.background, {row.link, row.text}) == row.shown);
    }
}

TEST_CASE("a label's text: its color where it reads, else the link's, else the window text's") {
    // A light theme, as a platform resolves its system colors; plain values
    // paint as they are.
    constexpr TColor navy = 0x800000, face = 0xF0F0F0, link = 0xF3B48A, text = 0x000000;
    const auto resolve = [](TColor color) -> TColor {
        switch (color) {
        case clBtnFace:
            return face;
        case clHotLight:
            return link;
        case clWindowText:
            return text;
        default:
            return color;
        }
    };
    struct Row {
        const char *name;
        TColor color, background, shown;
    };
    const Row rows[] = {
        {"navy on white", navy, clWhite, navy},
        {"navy on the face, resolved", navy, clBtnFace, navy},
        {"on dark gray: the link", navy, 0x323232, link},
        {"on mid gray, where the link does not read: the window text", navy, 0x808080, text},
        {"a system color resolved before it is measured", clWindowText, clBtnFace, text},
        {"none reads: the one that contrasts most", navy, 0x5A5A5A, link},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(ReadableTextColor(row.color, row.background, resolve) == row.shown);
    }
}
