// Where the windows go on a screen, in pixels of the screen's area.
#pragma once

struct TPlacement {
    int x, y;
};

// Where a window of outer size `width` x `height` goes when it opens centred on
// the area: in its middle, never before the area's left or top edge.
TPlacement PlaceCentred(int areaLeft, int areaTop, int areaWidth, int areaHeight, int width,
                        int height);

// Where the color dialog goes on a monitor's free area: horizontally centred, a
// third of the height left over above it and two thirds below; never before the
// area's left or top edge.
TPlacement PlaceDialog(int areaLeft, int areaTop, int areaWidth, int areaHeight, int width,
                       int height);

// What a window manager says it puts around a window's client area.
struct TFrame {
    int left, top, right, bottom;
};

// Whether `frame`, taken out of the layout's outer size `width` x `height`,
// leaves the controls, which reach `right` x `bottom`, their room. A frame that
// does not counts more than it draws (a shadow): no window is sized or placed
// by it, as if the frame were unknown.
bool FrameFits(const TFrame &frame, int width, int height, int right, int bottom);
