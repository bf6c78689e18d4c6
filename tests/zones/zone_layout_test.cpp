// Layout of button groups and tabs, and the splitter's drag range, without
// any window.
#include "zmzone/zone_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace zone_layout {
// Readable rectangles and points in failure messages.
void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << "," << p.y << ")"; }
}  // namespace zone_layout

namespace {

using zone_layout::Point;
using zone_layout::Rect;
using zone_layout::Size;

TEST(ButtonRow, GapBeforeEachButtonSharedTopOverflowKept) {
  const Rect zone{10, 20, 100, 60};
  const std::vector<Size> sizes{{30, 20}, {40, 25}, {50, 10}};
  const std::vector<Rect> rects = zone_layout::ButtonRow(zone, 3, 4, sizes);
  const std::vector<Rect> expected{{13, 24, 43, 44}, {46, 24, 86, 49}, {89, 24, 139, 34}};
  EXPECT_EQ(rects, expected) << "the third overflows the zone and is still laid out";
  EXPECT_TRUE(zone_layout::ButtonRow(zone, 3, 3, {}).empty());
}

TEST(ButtonRow, HitsOnlyButtonsNeverGapsOrMargins) {
  // Zone at the origin, gap 3, top margin 3, two buttons of 20 × 10.
  const std::vector<Size> sizes{{20, 10}, {20, 10}};
  const std::vector<Rect> rects = zone_layout::ButtonRow({0, 0, 100, 30}, 3, 3, sizes);
  struct Case {
    int x, y, hit;
  } cases[] = {
      {0, 5, -1},    // the first gap
      {2, 5, -1},    // its last unit
      {3, 5, 0},     // the first button's left edge
      {22, 12, 0},   // its bottom-right unit
      {23, 5, -1},   // its right edge is outside: the second gap
      {25, 5, -1},   // the second gap's last unit
      {26, 5, 1},    // the second button
      {10, 2, -1},   // the top margin
      {10, 13, -1},  // below the buttons
      {50, 5, -1},   // beside the last button
  };
  for (const Case& c : cases)
    EXPECT_EQ(zone_layout::HitFirst(rects, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(ButtonRow, OverlappingRectsHitTheFirst) {
  // A negative gap makes neighbours overlap; the earlier button wins.
  const std::vector<Size> sizes{{20, 10}, {20, 10}};
  const std::vector<Rect> rects = zone_layout::ButtonRow({0, 0, 100, 30}, -5, 0, sizes);
  EXPECT_EQ(zone_layout::HitFirst(rects, 12, 5), 0);
  EXPECT_EQ(zone_layout::HitFirst(rects, 16, 5), 1);
}

TEST(Tabs, StripAndPageAreaPerPosition) {
  const Rect zone{10, 20, 210, 220};
  struct Case {
    int position;
    Rect strip, page;
  } cases[] = {
      {0, {10, 20, 210, 45}, {10, 45, 210, 220}},
      {1, {10, 195, 210, 220}, {10, 20, 210, 195}},
      {2, {10, 20, 210, 45}, {10, 45, 210, 220}},  // any other position: as the top
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zone_layout::TabStrip(zone, 25, c.position), c.strip) << c.position;
    EXPECT_EQ(zone_layout::TabPageArea(zone, 25, c.position), c.page) << c.position;
  }
}

TEST(Tabs, DrawnTouchingFromPaddingOneBelowTheStripTop) {
  const std::vector<Size> sizes{{50, 20}, {60, 25}};
  const Rect strip{10, 20, 210, 45};
  EXPECT_EQ(zone_layout::TabDrawRects(strip, 0, sizes),
            (std::vector<Rect>{{10, 21, 60, 41}, {60, 21, 120, 46}}));
  EXPECT_EQ(zone_layout::TabDrawRects(strip, 7, sizes),
            (std::vector<Rect>{{17, 21, 67, 41}, {67, 21, 127, 46}}));

  const Rect tab{10, 21, 60, 41};
  EXPECT_EQ(zone_layout::TabOutline(tab, 0), (Rect{10, 21, 60, 46}));
  EXPECT_EQ(zone_layout::TabOutline(tab, 1), (Rect{10, 16, 60, 41}));
  EXPECT_EQ(zone_layout::TabOutline(tab, 3), tab);
}

TEST(Tabs, HitRectanglesStartFiveRightOfTheZoneWhateverThePadding) {
  // Drawn with padding 0 the first tab covers x 0..49; clicks count from 5.
  const Rect zone{0, 0, 300, 200};
  const std::vector<Size> sizes{{50, 20}, {60, 25}};
  const std::vector<Rect> top = zone_layout::TabHitRects(zone, 0, sizes);
  EXPECT_EQ(top, (std::vector<Rect>{{5, 1, 55, 21}, {55, 1, 115, 26}}));
  const std::vector<Rect> bottom = zone_layout::TabHitRects(zone, 1, sizes);
  EXPECT_EQ(bottom, (std::vector<Rect>{{5, 179, 55, 199}, {55, 174, 115, 199}}));

  struct Case {
    int x, y, hit;
  } cases[] = {
      {0, 10, -1},                               // drawn first tab, its first 5 units
      {4, 10, -1},   {5, 10, 0},   {54, 10, 0},  // drawn second tab already, still hits the first
      {55, 10, 1},   {114, 10, 1},               // 5 units right of the last tab's drawn edge
      {115, 10, -1}, {10, 0, -1},                // the strip's top row
      {10, 21, -1},                              // below the short first tab
      {60, 25, 1},                               // the taller second tab
  };
  for (const Case& c : cases)
    EXPECT_EQ(zone_layout::HitFirst(top, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(Splitter, RangeRunsFromZone1ToZone2sFarEdge) {
  const Rect zone1{0, 0, 200, 100}, zone2{0, 100, 200, 300};
  EXPECT_EQ(zone_layout::SplitterRange(zone1, zone2, false), (Rect{0, 0, 200, 300}));
  const Rect left{0, 0, 100, 300}, right{100, 0, 400, 300};
  EXPECT_EQ(zone_layout::SplitterRange(left, right, true), (Rect{0, 0, 400, 300}));
}

TEST(Splitter, ClampKeepsTheBarInsideTheRangeAndOnItsLine) {
  const Rect range{10, 20, 410, 320};
  struct Case {
    bool vertical;
    Point wanted, got;
  } cases[] = {
      // Horizontal: x pinned to the range's left, y between top+4 and bottom-4.
      {false, {90, 150}, {10, 150}},
      {false, {0, 500}, {10, 316}},  // past zone2's bottom
      {false, {0, 318}, {10, 316}},  // inside the last bar width
      {false, {0, 316}, {10, 316}},
      {false, {0, -40}, {10, 24}},  // above zone1's top
      {false, {0, 21}, {10, 24}},
      {false, {0, 24}, {10, 24}},
      // Vertical: y pinned to the range's top, x between left+4 and right-4.
      {true, {200, 99}, {200, 20}},
      {true, {900, 0}, {406, 20}},
      {true, {-5, 0}, {14, 20}},
  };
  for (const Case& c : cases) {
    const Point p = zone_layout::ClampSplitter(range, c.vertical, 4, c.wanted);
    EXPECT_EQ(p, c.got) << (c.vertical ? "vertical " : "horizontal ") << c.wanted.x << ","
                        << c.wanted.y;
  }
}

TEST(Splitter, ClampIsMonotonic) {
  // Dragging further down never ends higher up.
  const Rect range{0, 0, 100, 200};
  int last = -1000;
  for (int y = -50; y <= 260; ++y) {
    const int got = zone_layout::ClampSplitter(range, false, 6, {0, y}).y;
    EXPECT_GE(got, last) << y;
    last = got;
  }
}

}  // namespace
