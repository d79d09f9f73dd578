// How an error's message is put on screen, the same on every platform.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// `message` (UTF-8) as an error box draws it: each NUL byte, which a box can
// neither draw nor pass through a C string, becomes "␀" (U+2400), so the whole
// message is shown. Every other byte is kept as it is.
std::string DrawableMessage(std::string_view message);

// `message` as the error box shows it: drawable, as above, and with a "." added
// when its last character sorts after ".", as a sentence-ending period would.
std::string ErrorBoxMessage(std::string_view message);

// How much of a message a box can show without growing past the screen: the
// longest run of characters that a line cannot break, which a box keeps on one
// line, and the characters in all. Both platforms' boxes break a line at a
// space and beside a full-width character (kana, kanji, full-width forms).
struct TMessageLimits {
    std::size_t run, total;
};

// The widest characters of a box's font, half-width and full-width: measured
// on each platform, they bound the width of any text of that many characters.
inline constexpr char16_t kWidestNarrow[] = u"W@M%m";
inline constexpr char16_t kWidestWide[] = u"\uFF37\uFF2D\u6F22\u9B31";

// `message` (UTF-8) as is when it keeps within `limits`; else cut to the total,
// or to the smaller limit when a run is too long: its first characters, "…"
// (U+2026), and its last ones, half of that limit, so that a closing sentence
// stays whole. No line break is added.
std::string ShortenedMessage(std::string_view message, TMessageLimits limits);

// `message` as an error box of `limits` shows it: ErrorBoxMessage's form, cut
// as ShortenedMessage cuts it.
std::string ErrorBoxText(std::string_view message, TMessageLimits limits);

// The longest text of `message` an error box shows that `fits` (which measures
// a text as the box lays it out): the whole message when it fits, else a cut
// as ShortenedMessage makes it, from ErrorBoxText's within `estimate` (limits
// from the widest characters) up to four times as long, since most characters
// are narrower, or down to 32 characters, since long words can leave lines
// short.
std::string FittedErrorBoxText(std::string_view message, TMessageLimits estimate,
                               const std::function<bool(std::string_view text)> &fits);

// The limits of a box that keeps an unbroken run on one line up to `width`
// pixels and wraps the rest at `wrapWidth` (or wider) into lines `lineHeight`
// apart, up to `height`, for characters at most `narrow` (half-width) or `wide`
// pixels wide.
// Never below 32 characters, so that a cut keeps a closing sentence whole.
TMessageLimits BoxLimits(int width, int wrapWidth, int height, int narrow, int wide,
                         int lineHeight);
