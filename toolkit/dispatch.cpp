#include "application.h"
#include "colorcode.h"
#include "events.h"

#include <exception>

bool Dispatch(const std::function<void()> &handler) noexcept {
    try {
        handler();
        return true;
    } catch (const EConvertError &error) {
        // The whole message: an entry may hold NUL, where what() would stop.
        Application->HandleException(error.Message());
    } catch (const std::exception &error) {
        Application->HandleException(error.what());
    } catch (...) {
        Application->HandleException("不明なエラーが発生しました");
    }
    return false;
}
