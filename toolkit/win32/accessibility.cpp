#include "accessibility.h"

#include "controls.h"
#include "library.h"

#include <oleacc.h>

#include <string>
#include <utility>

namespace {

struct TOleAcc {
    decltype(&CreateStdAccessibleObject) createProxy = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
};

// Only a screen reader asks: the program starts without oleacc.dll, and most
// runs never load it.
const TOleAcc *OleAcc() {
    static const TOleAcc api = [] {
        TOleAcc found;
        const HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");
        found.createProxy =
            FindFunction<decltype(found.createProxy)>(oleacc, "CreateStdAccessibleObject");
        found.resultFromObject =
            FindFunction<decltype(found.resultFromObject)>(oleacc, "LresultFromObject");
        // The strings a client frees with SysFreeString; oleacc.dll has loaded it already.
        found.allocString = FindFunction<decltype(found.allocString)>(
            oleacc ? LoadSystemLibrary(L"oleaut32.dll") : nullptr, "SysAllocString");
        return found;
    }();
    return api.createProxy && api.resultFromObject && api.allocString ? &api : nullptr;
}

bool IsSelf(const VARIANT &child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

} // namespace

// The control's own IAccessible: what the layout or the control knows better
// than the system's proxy, and the proxy's answer for everything else.
class TAccessible final : public IAccessible {
public:
    TAccessible(TControl &control, IAccessible *proxy, const TOleAcc &api)
        : control_(&control), proxy_(proxy), api_(api) {}
    TAccessible(const TAccessible &) = delete;
    TAccessible &operator=(const TAccessible &) = delete;

    void Forget() { control_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        if (!out)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        // IOleWindow, IEnumVARIANT and the like: the window's, as the proxy knows it.
        return proxy_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override {
        return proxy_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override {
        return proxy_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale,
                                            DISPID *ids) override {
        return proxy_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS *parameters, VARIANT *result, EXCEPINFO *exception,
                                     UINT *argument) override {
        return proxy_->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override {
        if (IsSelf(child) && control_ && !control_->AccessibleName().empty())
            return Text(control_->AccessibleName(), name);
        return Gone(child) ? CO_E_OBJNOTCONNECTED : proxy_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override {
        if (IsSelf(child) && control_)
            if (const std::wstring own = control_->AccessibleValue(); !own.empty())
                return Text(own, value);
        return Gone(child) ? CO_E_OBJNOTCONNECTED : proxy_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override {
        if (IsSelf(child) && control_) {
            // A value says what the control shows better than any description.
            if (const std::wstring value = control_->AccessibleValue(); !value.empty())
                return Text(value, description);
            if (!control_->AccessibleDescription().empty())
                return Text(control_->AccessibleDescription(), description);
        }
        return Gone(child) ? CO_E_OBJNOTCONNECTED : proxy_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override {
        if (IsSelf(child) && control_ && role)
            if (const LONG own = control_->AccessibleRole()) {
                role->vt = VT_I4;
                role->lVal = own;
                return S_OK;
            }
        return Gone(child) ? CO_E_OBJNOTCONNECTED : proxy_->get_accRole(child, role);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override {
        return proxy_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override {
        return proxy_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override {
        return proxy_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override {
        return proxy_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override {
        return proxy_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override {
        return proxy_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override {
        return proxy_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override {
        return proxy_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override {
        return proxy_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override {
        return proxy_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override {
        return proxy_->accSelect(how, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height,
                                          VARIANT child) override {
        return proxy_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override {
        return proxy_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT *child) override {
        return proxy_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return proxy_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return proxy_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return proxy_->put_accValue(child, value);
    }

private:
    ~TAccessible() { proxy_->Release(); }

    bool Gone(const VARIANT &child) const { return IsSelf(child) && !control_; }

    HRESULT Text(const std::wstring &text, BSTR *out) const {
        if (!out)
            return E_POINTER;
        *out = api_.allocString(text.c_str());
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    TControl *control_; // null once the control is gone
    IAccessible *proxy_;
    const TOleAcc &api_;
    ULONG references_ = 1;
};

bool TAccessibility::Answer(TControl &control, TAccessible *&object, WPARAM wParam, LPARAM lParam,
                            LRESULT &result) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return false;
    const TOleAcc *api = OleAcc();
    if (!api)
        return false;
    if (!object) {
        IAccessible *proxy = nullptr;
        if (FAILED(api->createProxy(control.Handle(), OBJID_CLIENT, __uuidof(IAccessible),
                                    reinterpret_cast<void **>(&proxy))) ||
            !proxy)
            return false;
        object = new TAccessible(control, proxy, *api);
    }
    result =
        api->resultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible *>(object));
    return true;
}

void TAccessibility::Forget(TAccessible *&object) {
    if (TAccessible *accessible = std::exchange(object, nullptr)) {
        accessible->Forget();
        accessible->Release();
    }
}

void NotifyValueChange(HWND window) {
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}
