// Layout arithmetic of the button groups, the tab zone and the splitter: where
// each button and tab lies, which one a point hits, where a tab zone's pages
// go and how far a splitter may be dragged. Plain integers, no platform
// headers, so the rules are tested natively as well.
//
// Rectangles hold left and top, exclude right and bottom, as the platform's.
#pragma once

#include <span>
#include <vector>

namespace zone_layout {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int cx = 0, cy = 0;
};

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Index of the first rectangle holding (x, y), or -1.
int HitFirst(std::span<const Rect> rects, int x, int y);

// ---- button group

// A row of buttons left to right: the first starts gap units right of the
// zone's left and topMargin below its top, each next one gap units right of
// the one before. Buttons that do not fit are laid out all the same (the
// zone's clip cuts them).
std::vector<Rect> ButtonRow(const Rect& zone, int gap, int topMargin, std::span<const Size> sizes);

// ---- tab zone. Position 1 puts the strip along the bottom edge; every other
// position along the top.

// The strip of tabs: the zone's top (or bottom) tabHeight units.
Rect TabStrip(const Rect& zone, int tabHeight, int position);
// The rest of the zone, where the pages go.
Rect TabPageArea(const Rect& zone, int tabHeight, int position);
// Where the tabs are drawn: touching each other, from the strip's left plus
// padding, one unit below the strip's top, each as large as its size.
std::vector<Rect> TabDrawRects(const Rect& strip, int padding, std::span<const Size> sizes);
// The outline drawn for a tab: stretched 5 units past its edge that faces the
// page area, so only the outer corners show rounded (position 0 down, 1 up).
Rect TabOutline(const Rect& tab, int position);
// Where a click selects a tab: from the zone's left plus 5 whatever the
// padding, each tab its width wide; from the zone's top + 1 down (position 1:
// from its bottom − 1 up) by the tab's height.
std::vector<Rect> TabHitRects(const Rect& zone, int position, std::span<const Size> sizes);

// ---- splitter

// How far a splitter may go: zone1 extended to zone2's far edge (its bottom
// for a horizontal bar, its right for a vertical one).
Rect SplitterRange(const Rect& zone1, const Rect& zone2, bool vertical);
// The bar's top-left corner as the range allows it, all in device pixels. A
// horizontal bar keeps the range's left, and its top stays between the
// range's top + barWidth and bottom − barWidth; a vertical bar likewise
// across (top pinned, left limited). In a range too small for both margins
// the top margin wins.
Point ClampSplitter(const Rect& range, bool vertical, int barWidth, Point wanted);

}  // namespace zone_layout
