// Accessibility: what a screen reader hears of the swatch, and when.
#include "testform.h"

#include <algorithm>
#include <memory>
#include <oleacc.h>

TEST_SUITE_BEGIN("accessibility");

namespace {

std::vector<std::pair<DWORD, HWND>> winEvents; // event, window

void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                    DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF)
        winEvents.emplace_back(event, window);
}

IAccessible *AccessibleOf(HWND window) {
    IAccessible *object = nullptr;
    REQUIRE(SUCCEEDED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                 reinterpret_cast<void **>(&object))));
    REQUIRE(object);
    return object;
}

std::string ValueOf(IAccessible *object, HRESULT *status = nullptr) {
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    const HRESULT got = object->get_accValue(self, &value);
    if (status)
        *status = got;
    std::string text = value ? Utf8(value) : "(none)";
    SysFreeString(value);
    return text;
}

} // namespace

TEST_CASE("a screen reader hears the swatch's code, is told when it changes, and nothing after") {
    winEvents.clear();
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, Heard,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    REQUIRE(hook);
    // Shown and active, as the window a screen reader asks about is.
    auto form = std::make_unique<TTestForm>();
    ShowWindow(form->Handle(), SW_SHOW);
    SetForegroundWindow(form->Handle());
    Pump();
    const HWND swatch = form->Shape1->Handle();
    IAccessible *object = AccessibleOf(swatch);
    CHECK(ValueOf(object) == "FFFFFF");

    form->Shape1->SetColor(0x000000FF);
    Pump();
    CHECK(ValueOf(object) == "0000FF");
    const auto told = [&](DWORD event) {
        return std::count(winEvents.begin(), winEvents.end(), std::make_pair(event, swatch));
    };
    CHECK(told(EVENT_OBJECT_VALUECHANGE) == 1);
    CHECK(told(EVENT_OBJECT_DESCRIPTIONCHANGE) == 1);
    form->Shape1->SetColor(0x000000FF); // the same color: no change to tell
    Pump();
    CHECK(told(EVENT_OBJECT_VALUECHANGE) == 1);

    // The object a reader still holds outlives the control, and says it is gone.
    form.reset();
    HRESULT status = S_OK;
    CHECK(ValueOf(object, &status) == "(none)");
    CHECK(status == CO_E_OBJNOTCONNECTED);
    object->Release();
    UnhookWinEvent(hook);
}
TEST_SUITE_END();
