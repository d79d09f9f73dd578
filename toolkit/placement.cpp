#include "placement.h"

#include <algorithm>

namespace {

// The room left before a window: one part in `parts` of what is free, none
// when nothing is.
int Offset(int free, int parts) {
    return std::max(0, free / parts);
}

} // namespace

TPlacement PlaceCentred(int areaLeft, int areaTop, int areaWidth, int areaHeight, int width,
                        int height) {
    return {areaLeft + Offset(areaWidth - width, 2), areaTop + Offset(areaHeight - height, 2)};
}

TPlacement PlaceDialog(int areaLeft, int areaTop, int areaWidth, int areaHeight, int width,
                       int height) {
    return {areaLeft + Offset(areaWidth - width, 2), areaTop + Offset(areaHeight - height, 3)};
}

bool FrameFits(const TFrame &frame, int width, int height, int right, int bottom) {
    return width - frame.left - frame.right >= right && height - frame.top - frame.bottom >= bottom;
}
