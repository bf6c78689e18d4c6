// Tab zones in a real host window on the virtual display: the strip's
// growth and the pages' rectangles, presses on tabs, SetTab, the messages
// the pages get and how the strip is drawn.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "tests/zones/button_family_support.h"
#include "zmzone/tab_obj.h"

namespace {

using namespace zone_test;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kNormal = RGB(220, 220, 220);
constexpr COLORREF kGrey = RGB(128, 128, 128);

static_assert(sizeof(ZBtn_) == 10 * 2 + 1 + 4 + 4 + sizeof(void*));
static_assert(offsetof(ZBtn_, nWidth) == 21);

// A page that fills its rectangle with a colour and notes what it is told.
class Page : public CZoneObj {
 public:
  explicit Page(COLORREF colour = RGB(0, 160, 0)) : m_colour(colour) {}
  void Draw(CDC* pDC, const CRect& rc) override {
    ++draws;
    drawnAt = rc;
    pDC->FillSolidRect(rc, m_colour);
  }
  void SetZone(CRect rc) override {
    ++zoneSets;
    CZoneObj::SetZone(rc);
  }
  void SetVisible(bool bVisible) override {
    visibilityCalls.push_back(bVisible);
    CZoneObj::SetVisible(bVisible);
  }
  LRESULT DefWindowProcW(UINT message, WPARAM, LPARAM) override {
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) messages.push_back(message);
    return 0;
  }

  int draws = 0;
  CRect drawnAt;
  int zoneSets = 0;
  std::vector<bool> visibilityCalls;
  std::vector<UINT> messages;

 private:
  COLORREF m_colour;
};

// Host at scale 1: 400 × 300 pixels, one design unit a pixel.
class TabZones : public zone_test::HostTest<400, 300> {
 protected:
  // Adds and paints the zone, then forgets the messages sent so far.
  void Add(CZoneObj& zone) {
    HostTest::Add(zone);
    host->received.clear();
  }
};

TEST_F(TabZones, StripGrowsWithTallerTabsAndOnlyThenLaysPagesOut) {
  for (int position : {0, 1}) {
    SCOPED_TRACE(position);
    CTabObj tabs;
    tabs.Create(CRect(10, 10, 390, 290), host, 5, position);
    Page p1, p2, p3;
    const CRect given(1, 2, 3, 4);
    p3.CZoneObj::SetZone(given);

    tabs.AddTab(L"하나", &p1, 60, 20);
    EXPECT_EQ(tabs.m_nTabHeight, 20);
    EXPECT_EQ(p1.m_rcZone, position == 1 ? CRect(10, 10, 390, 270) : CRect(10, 30, 390, 290));
    EXPECT_EQ(p1.visibilityCalls, std::vector<bool>{true});

    tabs.AddTab(L"둘", &p2, 60, 25);
    EXPECT_EQ(tabs.m_nTabHeight, 25);
    const CRect page = position == 1 ? CRect(10, 10, 390, 265) : CRect(10, 35, 390, 290);
    EXPECT_EQ(p1.m_rcZone, page);
    EXPECT_EQ(p2.m_rcZone, page);
    EXPECT_EQ(p2.visibilityCalls, std::vector<bool>{false});

    tabs.AddTab(L"셋", &p3, 60, 25);
    EXPECT_EQ(tabs.m_nTabHeight, 25);
    EXPECT_EQ(p1.zoneSets, 2);
    EXPECT_EQ(p2.zoneSets, 1);
    EXPECT_EQ(p3.zoneSets, 0) << "not taller: the pages are left alone";
    EXPECT_EQ(p3.m_rcZone, given);
    EXPECT_TRUE(p3.visibilityCalls.empty());

    // A new zone rectangle moves every page with it.
    tabs.SetZone(CRect(0, 0, 200, 100));
    const CRect moved = position == 1 ? CRect(0, 0, 200, 75) : CRect(0, 25, 200, 100);
    for (Page* p : {&p1, &p2, &p3}) EXPECT_EQ(p->m_rcZone, moved);
  }
}

TEST_F(TabZones, SetTabChangesOnlyToAnotherValidTabAndDoesNotRepaint) {
  CTabObj tabs;
  tabs.Create(CRect(10, 10, 390, 290), host, 77, 0);
  Page p0, p1, p2;
  tabs.AddTab(L"하나", &p0, 60, 20);
  tabs.AddTab(L"둘", &p1, 60, 20);
  tabs.AddTab(L"셋", &p2, 60, 20);
  Add(tabs);

  for (int index : {0, -1, 3, 100}) {
    tabs.SetTab(index);
    EXPECT_TRUE(host->received.empty()) << index;
    EXPECT_EQ(tabs.m_nCurTab, 0) << index;
  }
  p0.visibilityCalls.clear();
  tabs.SetTab(2);
  EXPECT_EQ(host->received, (std::vector<Received>{{UM_TAB_CHANGE, 77, 2}}));
  EXPECT_EQ(tabs.m_nCurTab, 2);
  EXPECT_EQ(p0.visibilityCalls, std::vector<bool>{false});
  EXPECT_TRUE(UpdateRect(*host).IsRectEmpty()) << "SetTab leaves the repaint to the host";

  // The next paint shows the new page and hides the others.
  const int drawsBefore = p0.draws;
  host->Invalidate();
  PaintNow(*host);
  EXPECT_EQ(p2.draws, 1);
  EXPECT_EQ(p0.draws, drawsBefore);
  EXPECT_TRUE(p2.IsVisible());
  EXPECT_FALSE(p0.IsVisible());
  EXPECT_FALSE(p1.IsVisible());
  EXPECT_EQ(p2.drawnAt, CRect(10, 30, 390, 290));
}

TEST_F(TabZones, PressesHitFromTheZoneLeftPlusFiveWhateverThePadding) {
  for (int position : {0, 1}) {
    SCOPED_TRACE(position);
    CTabObj tabs;
    tabs.Create(CRect(10, 10, 390, 290), host, 9, position);
    Page p0, p1;
    tabs.AddTab(L"하나", &p0, 60, 20);
    tabs.AddTab(L"둘", &p1, 80, 24);
    Add(tabs);
    // Drawn at x 10..69 and 70..149; hit at 15..74 and 75..154.
    const int yIn = position == 1 ? 289 - 10 : 11 + 10;
    struct Case {
      int x, y, tab;  // -1: no tab hit
    } cases[] = {
        {12, yIn, -1},  // the drawn first tab's first 5 units
        {15, yIn, 0},   {74, yIn, 0},
        {75, yIn, 1},   {152, yIn, 1},                       // right of the last tab's drawn edge
        {155, yIn, -1}, {20, position == 1 ? 289 : 10, -1},  // the strip's outer row
    };
    for (const Case& c : cases) {
      host->received.clear();
      tabs.m_nCurTab = c.tab == 0 ? 1 : 0;
      Mouse(*host, c.x, c.y);
      if (c.tab < 0) {
        EXPECT_TRUE(host->received.empty()) << c.x << "," << c.y;
      } else {
        EXPECT_EQ(host->received, (std::vector<Received>{{UM_TAB_CHANGE, 9, LPARAM(c.tab)}}))
            << c.x << "," << c.y;
        EXPECT_EQ(tabs.m_nCurTab, c.tab);
      }
    }
    host->m_listZone.clear();
  }
}

TEST_F(TabZones, PressOnAnotherTabSwapsPagesAndRepaintsOnTheCurrentDoesNothing) {
  CTabObj tabs;
  tabs.Create(CRect(10, 10, 390, 290), host, 3, 0);
  Page p0, p1;
  tabs.AddTab(L"하나", &p0, 60, 20);
  tabs.AddTab(L"둘", &p1, 60, 20);
  Add(tabs);
  p0.visibilityCalls.clear();
  p1.visibilityCalls.clear();

  Mouse(*host, 30, 20);  // the current tab
  EXPECT_TRUE(host->received.empty());
  EXPECT_TRUE(p0.visibilityCalls.empty() && p1.visibilityCalls.empty());
  EXPECT_TRUE(UpdateRect(*host).IsRectEmpty());
  EXPECT_TRUE(p0.messages.empty()) << "a hit is not passed to the page";

  Mouse(*host, 90, 20);
  EXPECT_EQ(host->received, (std::vector<Received>{{UM_TAB_CHANGE, 3, 1}}));
  EXPECT_EQ(p0.visibilityCalls, std::vector<bool>{false});
  EXPECT_EQ(p1.visibilityCalls, std::vector<bool>{true});
  EXPECT_EQ(UpdateRect(*host), CRect(10, 10, 390, 290));
  EXPECT_TRUE(p1.messages.empty());
}

TEST_F(TabZones, OtherMessagesAndMissedPressesGoToTheCurrentPageOnly) {
  CTabObj tabs;
  tabs.Create(CRect(10, 10, 390, 290), host, 3, 0);
  Page p0, p1;
  Add(tabs);
  Mouse(*host, 200, 200, WM_MOUSEMOVE);  // no tabs yet: nothing to pass to
  tabs.AddTab(L"하나", &p0, 60, 20);
  tabs.AddTab(L"둘", &p1, 60, 20);
  tabs.AddTab(L"빈", nullptr, 60, 20);

  Mouse(*host, 200, 200, WM_MOUSEMOVE);
  Mouse(*host, 200, 200);  // on the page, not a tab
  Mouse(*host, 200, 200, WM_LBUTTONUP);
  EXPECT_EQ(p0.messages, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_TRUE(p1.messages.empty());
  EXPECT_TRUE(host->received.empty());

  tabs.SetTab(2);  // a tab without a page takes the messages nowhere
  Mouse(*host, 200, 200, WM_MOUSEMOVE);
  EXPECT_EQ(p0.messages.size(), 3u);
  EXPECT_TRUE(p1.messages.empty());
}

TEST_F(TabZones, PressBeyondTheZoneDoesNotSwitch) {
  // The second tab's hit rectangle runs 5 units past the zone's right edge,
  // over the neighbouring zone.
  CTabObj tabs;
  tabs.Create(CRect(10, 10, 130, 200), host, 3, 0);
  Page p0, p1;
  tabs.AddTab(L"하나", &p0, 60, 20);
  tabs.AddTab(L"둘", &p1, 60, 20);
  Add(tabs);
  Mouse(*host, 132, 20);
  EXPECT_TRUE(host->received.empty());
  EXPECT_EQ(tabs.m_nCurTab, 0);
  Mouse(*host, 128, 20);
  EXPECT_EQ(host->received, (std::vector<Received>{{UM_TAB_CHANGE, 3, 1}}));
}

TEST_F(TabZones, StripDrawnGreyCurrentTabBlueWithWhiteTitle) {
  for (int position : {0, 1}) {
    SCOPED_TRACE(position);
    CTabObj tabs;
    tabs.Create(CRect(10, 10, 390, 290), host, 3, position);
    tabs.SetPadding(4);
    Page p0(RGB(0, 160, 0)), p1(RGB(160, 0, 160));
    tabs.AddTab(L"현재가", &p0, 80, 24);
    tabs.AddTab(L"호가", &p1, 80, 20);
    Add(tabs);
    const Canvas s(*host);

    // Strip rows 10..33 (position 0) or 266..289 (position 1); tabs drawn
    // from x 14, one row inside the strip.
    const int stripTop = position == 1 ? 266 : 10;
    const int tabTop = stripTop + 1;
    const CRect cur(14, tabTop, 94, tabTop + 24), other(94, tabTop, 174, tabTop + 20);
    EXPECT_EQ(Rgb(s.At(12, stripTop + 12)), Rgb(kGrey)) << "the padding shows the strip";
    EXPECT_EQ(Rgb(s.At(300, stripTop + 12)), Rgb(kGrey)) << "right of the tabs";
    const int lineY = position == 1 ? stripTop : stripTop + 23;
    EXPECT_EQ(Rgb(s.At(50, lineY)), Rgb(kGrey)) << "the line towards the page";
    EXPECT_EQ(Rgb(s.At(300, lineY)), Rgb(kGrey));

    EXPECT_EQ(Rgb(s.At(cur.left + 4, cur.top + 8)), Rgb(kBlue));
    EXPECT_GT(s.Count(cur, kWhite), 10) << "white title on the current tab";
    EXPECT_EQ(s.Count(cur, kBlack) > 0, true) << "its outline in the current pen";
    EXPECT_EQ(Rgb(s.At(other.left + 4, other.top + 8)), Rgb(kNormal));
    EXPECT_GT(
        s.Count(CRect(other.left + 3, other.top + 3, other.right - 3, other.bottom - 3), kBlack),
        10)
        << "black title on the others";

    // Only the current page is drawn, in the page area.
    const CRect page = position == 1 ? CRect(10, 10, 390, 266) : CRect(10, 34, 390, 290);
    EXPECT_EQ(p0.drawnAt, page);
    EXPECT_EQ(s.Count(page, RGB(0, 160, 0)), page.Width() * page.Height());
    EXPECT_EQ(p1.draws, 0);
    host->m_listZone.clear();
  }
}

}  // namespace
