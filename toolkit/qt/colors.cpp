#include "colors.h"

#include <array>

namespace {

// The system color indexes, in their native order, and the palette role that
// plays the same part here.
constexpr std::array<QPalette::ColorRole, 31> kSystemColorRoles = {
    QPalette::Mid,             // scroll bar
    QPalette::Window,          // desktop
    QPalette::Highlight,       // active caption
    QPalette::Mid,             // inactive caption
    QPalette::Base,            // menu
    QPalette::Base,            // window
    QPalette::Shadow,          // window frame
    QPalette::Text,            // menu text
    QPalette::WindowText,      // window text
    QPalette::HighlightedText, // caption text
    QPalette::Mid,             // active border
    QPalette::Mid,             // inactive border
    QPalette::Dark,            // application workspace
    QPalette::Highlight,       // highlight
    QPalette::HighlightedText, // highlighted text
    QPalette::Button,          // button face
    QPalette::Dark,            // button shadow
    QPalette::PlaceholderText, // gray text
    QPalette::ButtonText,      // button text
    QPalette::WindowText,      // inactive caption text
    QPalette::Light,           // button highlight
    QPalette::Shadow,          // 3-D dark shadow
    QPalette::Midlight,        // 3-D light
    QPalette::ToolTipText,     // info text
    QPalette::ToolTipBase,     // info background
    QPalette::Button,          // (unused index)
    QPalette::Link,            // hot light
    QPalette::Highlight,       // gradient active caption
    QPalette::Mid,             // gradient inactive caption
    QPalette::Highlight,       // menu highlight
    QPalette::Button,          // menu bar
};

} // namespace

QColor ToQColor(TColor color, const QPalette &palette) {
    if (IsSystemColor(color)) {
        const auto index = static_cast<std::size_t>(SystemColorIndex(color));
        if (index < kSystemColorRoles.size())
            return palette.color(kSystemColorRoles[index]);
        return palette.color(QPalette::WindowText);
    }
    const std::uint32_t value = PlainColor(color);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TColor FromQColor(const QColor &color) {
    const QColor rgb = color.toRgb();
    return static_cast<TColor>(static_cast<std::uint32_t>(rgb.red()) |
                               static_cast<std::uint32_t>(rgb.green()) << 8 |
                               static_cast<std::uint32_t>(rgb.blue()) << 16);
}
