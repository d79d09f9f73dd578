#include "errorbox.h"

#include "message.h"
#include "text.h"

#include <windows.h>

#include <vector>

namespace {

constexpr std::size_t kLineLength = 64;   // characters a line before a forced break
constexpr std::size_t kShownLength = 640; // characters shown of a longer message

bool IsLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Where each character starts, so that a cut never splits a surrogate pair.
std::vector<std::size_t> Characters(const std::wstring &text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (at == 0 || !IsLowSurrogate(text[at]))
            starts.push_back(at);
    starts.push_back(text.size());
    return starts;
}

// A message with no break opportunity (one long entry) would make the box
// wider than the screen; break it into lines and keep its two ends.
std::wstring Shown(const std::wstring &message) {
    const std::vector<std::size_t> bounds = Characters(message);
    const std::size_t count = bounds.size() - 1;
    if (count <= kLineLength)
        return message;
    const auto slice = [&](std::size_t from, std::size_t to) {
        std::wstring lines;
        for (std::size_t i = from; i < to; i += kLineLength) {
            if (!lines.empty())
                lines += L'\n';
            const std::size_t end = std::min(i + kLineLength, to);
            lines += message.substr(bounds[i], bounds[end] - bounds[i]);
        }
        return lines;
    };
    if (count <= kShownLength)
        return slice(0, count);
    const std::size_t head = kShownLength / 2, tail = kShownLength / 4;
    return slice(0, head) + L"\n\u2026\n" + slice(count - tail, count);
}

} // namespace

std::wstring ErrorBoxText(std::string_view message) {
    return Shown(Widen(ErrorBoxMessage(message)));
}

void ShowErrorBox(TWindowHandle owner, const std::wstring &title, std::string_view message) {
    const std::wstring text = ErrorBoxText(message);
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_ICONSTOP | MB_OK);
}
