/*
 * Integer geometry for the zone classes. Each list function walks a running x from left to right,
 * so output rectangle i belongs to input size i, and an empty size list gives an empty result. The
 * tab functions differ only in whether position 1 takes the bottom edge; the splitter pair first
 * extends a range, then clamps a wanted corner into it.
 */
#include "zmzone/zone_layout.h"

namespace zone_layout {

// A linear scan, so where rectangles overlap the lower index wins.
int HitFirst(std::span<const Rect> rects, int x, int y) {
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(x, y)) return static_cast<int>(i);
  return -1;
}

std::vector<Rect> ButtonRow(const Rect& zone, int gap, int topMargin, std::span<const Size> sizes) {
  std::vector<Rect> rects;
  rects.reserve(sizes.size());
  int x = zone.left;
  const int top = zone.top + topMargin;
  for (const Size& s : sizes) {
    // The gap comes before every button. With a zone left of 0, a gap of 3 and widths 10 and 20,
    // the buttons span 3..13 and 16..36.
    x += gap;
    rects.push_back({x, top, x + s.cx, top + s.cy});
    x += s.cx;
  }
  return rects;
}

Rect TabStrip(const Rect& zone, int tabHeight, int position) {
  Rect strip = zone;
  if (position == 1)
    strip.top = zone.bottom - tabHeight;
  else
    strip.bottom = zone.top + tabHeight;
  return strip;
}

Rect TabPageArea(const Rect& zone, int tabHeight, int position) {
  Rect page = zone;
  if (position == 1)
    page.bottom -= tabHeight;
  else
    page.top += tabHeight;
  return page;
}

std::vector<Rect> TabDrawRects(const Rect& strip, int padding, std::span<const Size> sizes) {
  std::vector<Rect> rects;
  rects.reserve(sizes.size());
  int x = strip.left + padding;
  const int top = strip.top + 1;
  // No gap here, unlike ButtonRow: each tab starts where the previous one ends.
  for (const Size& s : sizes) {
    rects.push_back({x, top, x + s.cx, top + s.cy});
    x += s.cx;
  }
  return rects;
}

Rect TabOutline(const Rect& tab, int position) {
  Rect r = tab;
  if (position == 0)
    r.bottom += 5;
  else if (position == 1)
    r.top -= 5;
  return r;
}

std::vector<Rect> TabHitRects(const Rect& zone, int position, std::span<const Size> sizes) {
  std::vector<Rect> rects;
  rects.reserve(sizes.size());
  int x = zone.left + 5;
  for (const Size& s : sizes) {
    // Position 1 at a zone bottom of 100 with a tab height of 20 gives the rows 79..99.
    if (position == 1)
      rects.push_back({x, zone.bottom - 1 - s.cy, x + s.cx, zone.bottom - 1});
    else
      rects.push_back({x, zone.top + 1, x + s.cx, zone.top + 1 + s.cy});
    x += s.cx;
  }
  return rects;
}

Rect SplitterRange(const Rect& zone1, const Rect& zone2, bool vertical) {
  Rect range = zone1;
  if (vertical)
    range.right = zone2.right;
  else
    range.bottom = zone2.bottom;
  return range;
}

Point ClampSplitter(const Rect& range, bool vertical, int barWidth, Point wanted) {
  Point p = wanted;
  // The bar keeps its thickness clear of both ends, so it never hangs past the
  // far edge and a drag further out never ends nearer the edge.
  auto keepInside = [barWidth](int v, int low, int high) {
    // The high limit is applied before the low one, so the low one wins. With a range of 0..10 and
    // barWidth 8, a wanted 5 becomes 2, then 8.
    if (v > high - barWidth) v = high - barWidth;
    if (v < low + barWidth) v = low + barWidth;
    return v;
  };
  if (vertical) {
    p.y = range.top;
    p.x = keepInside(p.x, range.left, range.right);
  } else {
    p.x = range.left;
    p.y = keepInside(p.y, range.top, range.bottom);
  }
  return p;
}

}  // namespace zone_layout
