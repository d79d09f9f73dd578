// The one catch boundary between a form's handlers and the platform's event
// loop, shared by every backend.
#include "events.h"

#include "colorcode.h"

#include <exception>

bool Dispatch(const std::function<void()> &handler) noexcept {
    try {
        handler();
        return true;
    } catch (const EConvertError &error) {
        // what() stops at the first NUL of the entry; Message() names it whole.
        ShowHandlerFailure(error.Message());
    } catch (const std::exception &error) {
        ShowHandlerFailure(error.what());
    } catch (...) {
        ShowHandlerFailure("不明なエラーが発生しました");
    }
    return false;
}

bool KeyPressApplies(const TKeyPressEvent &handler, TObject *field, TKey &key) {
    if (handler && !Dispatch([&] { handler(field, key); }))
        return false;
    return key != 0 && key <= 0x10FFFF;
}
