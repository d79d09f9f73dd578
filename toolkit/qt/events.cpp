#include "events.h"

#include "application.h"

#include <exception>

bool Dispatch(const std::function<void()> &handler) noexcept {
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        Application->HandleException(error.what());
    } catch (...) {
        Application->HandleException("不明なエラーが発生しました");
    }
    return false;
}
