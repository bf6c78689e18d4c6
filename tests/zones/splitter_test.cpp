// The splitter between two zones, dragged for real: xdotool presses, moves
// and releases the mouse on the virtual display while the platform's move
// loop drags the bar; the drag timer then moves the zones' boundary.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/canvas.h"
#include "tests/zones/button_family_support.h"
#include "zmzone/resource.h"
#include "zmzone/zone_splitter.h"

namespace {

using zmtest::PumpPending;
using zmtest::PumpUntil;
using zmtest::Rgb;
using zmtest::XdoPoint;
using zmtest::Xdotool;

constexpr COLORREF kBar = RGB(200, 0, 0);
constexpr int kBarWidth = 6;

CRect RectInParent(CWnd& wnd) {
  CRect rc;
  wnd.GetWindowRect(rc);
  ::MapWindowPoints(nullptr, ::GetParent(wnd.GetSafeHwnd()), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

class Splitter : public ::testing::Test {
 protected:
  // Design size = client size unless a scale is given.
  // Top right, away from the other zone tests' hosts, which may be on the
  // same display at the same time.
  void MakeHost(int scale = 1) { host = zone_test::MakeHost(400 / scale, 300 / scale, {860, 20}); }
  void TearDown() override {
    split.reset();
    if (host) host->m_listZone.clear();
  }
  // Zones one above the other, 20..140 and 140..280, across x 20..380; the
  // bar on their boundary.
  void MakeHorizontal() {
    MakeHost();
    zone1.SetZone(CRect(20, 20, 380, 140));
    zone2.SetZone(CRect(20, 140, 380, 280));
    split = std::make_unique<CZoneSplitter>();
    ASSERT_TRUE(split->Create(host, 0, &zone1, &zone2, kBarWidth, kBar));
    split->MoveWindow(20, 140, 360, kBarWidth);
  }
  CPoint OnScreen(int x, int y) {
    CPoint p(x, y);
    host->ClientToScreen(&p);
    return p;
  }
  // Presses on the bar at client (x, y), moves in steps to (toX, toY) and
  // releases, with the queue running; then lets the drag timer see it.
  void Drag(int x, int y, int toX, int toY) {
    const CPoint from = OnScreen(x, y), to = OnScreen(toX, toY);
    const CPoint mid((from.x + to.x) / 2, (from.y + to.y) / 2);
    ASSERT_EQ(::WindowFromPoint(from), split->GetSafeHwnd()) << "another window covers the bar";
    Xdotool run("mousemove " + XdoPoint(from) + " sleep 0.2 mousedown 1 sleep 0.3 mousemove " +
                XdoPoint(mid) + " sleep 0.2 mousemove " + XdoPoint(to) + " sleep 0.2 mouseup 1");
    ASSERT_TRUE(run.RunWithMessages()) << "xdotool did not finish";
    ASSERT_TRUE(PumpUntil([&] { return !split->m_bDragging; }, 3000));
    PumpUntil(nullptr, 100);
  }

  zone_test::RecordingHost* host = nullptr;
  CZoneObj zone1, zone2;
  std::unique_ptr<CZoneSplitter> split;
};

TEST_F(Splitter, CreatedAsAVisibleChildSizedFromZone1) {
  MakeHost(2);
  zone1.SetZone(CRect(10, 10, 100, 140));
  zone2.SetZone(CRect(100, 10, 190, 140));
  struct Case {
    int vertical;
    CSize size;
  } cases[] = {{0, CSize(90, kBarWidth)}, {1, CSize(kBarWidth, 130)}};
  for (const Case& c : cases) {
    CZoneSplitter s;
    ASSERT_TRUE(s.Create(host, c.vertical, &zone1, &zone2, kBarWidth, kBar));
    EXPECT_EQ(RectInParent(s), CRect(CPoint(0, 0), c.size)) << c.vertical;
    EXPECT_EQ(::GetParent(s.GetSafeHwnd()), host->GetSafeHwnd());
    EXPECT_TRUE(s.IsWindowVisible());
    EXPECT_EQ(s.GetDlgCtrlID(), 0);
    EXPECT_TRUE(s.GetStyle() & WS_CHILD);
    EXPECT_EQ(s.m_crBar, kBar);
    EXPECT_EQ(s.m_nBarWidth, kBarWidth);
    EXPECT_EQ(s.m_bDragging, 0);
    EXPECT_STREQ(s.GetRuntimeClass()->m_lpszClassName, "CZoneSplitter");
    EXPECT_TRUE(s.IsKindOf(RUNTIME_CLASS(CZoneSplitter)));
  }
  CZoneSplitter none;
  EXPECT_FALSE(none.Create(host, 0, &zone1, nullptr, kBarWidth, kBar));
  EXPECT_FALSE(none.Create(host, 0, nullptr, &zone2, kBarWidth, kBar));
  CWnd plain;  // not a zone host
  ASSERT_TRUE(plain.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_FALSE(none.Create(&plain, 0, &zone1, &zone2, kBarWidth, kBar));
}

TEST_F(Splitter, CursorOverTheBarFollowsItsOrientation) {
  MakeHost();
  zone1.SetZone(CRect(20, 20, 200, 280));
  zone2.SetZone(CRect(200, 20, 380, 280));
  const HMODULE library = ::GetModuleHandleW(L"ZMZone.dll");
  ASSERT_TRUE(library);
  const HCURSOR own = ::LoadCursorW(library, MAKEINTRESOURCEW(IDC_SPLIT_HORZ));
  for (int vertical : {0, 1}) {
    CZoneSplitter s;
    ASSERT_TRUE(s.Create(host, vertical, &zone1, &zone2, kBarWidth, kBar));
    EXPECT_EQ(s.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(1, 1)), HTCLIENT);
    EXPECT_TRUE(
        s.SendMessage(WM_SETCURSOR, WPARAM(s.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), s.m_hCursor) << vertical;
    if (vertical) {
      EXPECT_EQ(s.m_hCursor, ::LoadCursor(nullptr, IDC_SIZEWE));
    } else {
      ASSERT_TRUE(own);
      EXPECT_EQ(s.m_hCursor, own);
      ICONINFO info{};
      ASSERT_TRUE(::GetIconInfo(s.m_hCursor, &info));
      if (info.hbmMask) ::DeleteObject(info.hbmMask);
      if (info.hbmColor) ::DeleteObject(info.hbmColor);
      EXPECT_EQ(info.xHotspot, 16u);
      EXPECT_EQ(info.yHotspot, 15u);
    }
  }
}

TEST_F(Splitter, PaintsInItsColourAndTimer1010RepaintsOnce) {
  ASSERT_NO_FATAL_FAILURE(MakeHorizontal());
  split->UpdateWindow();
  {
    CClientDC dc(split.get());
    EXPECT_EQ(Rgb(dc.GetPixel(100, 3)), Rgb(kBar));
    dc.FillSolidRect(0, 0, 360, kBarWidth, RGB(0, 0, 0));
    ASSERT_EQ(Rgb(dc.GetPixel(100, 3)), Rgb(RGB(0, 0, 0)));
  }
  split->SetTimer(CZoneSplitter::kRepaintTimer, 10);
  PumpUntil(nullptr, 200);
  CClientDC dc(split.get());
  EXPECT_EQ(Rgb(dc.GetPixel(100, 3)), Rgb(kBar));
  EXPECT_EQ(Rgb(dc.GetPixel(359, 5)), Rgb(kBar));
  EXPECT_FALSE(split->KillTimer(CZoneSplitter::kRepaintTimer)) << "the timer stopped itself";
}

// The zones and bar of MakeHorizontal, shown.
class HorizontalSplitter : public Splitter {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeHorizontal());
    host->UpdateWindow();
    PumpPending();
  }
  void ExpectBoundary(int y) {
    CRect r1, r2;
    zone1.GetZone(r1);
    zone2.GetZone(r2);
    EXPECT_EQ(r1, CRect(20, 20, 380, y)) << "zone1";
    EXPECT_EQ(r2, CRect(20, y, 380, 280)) << "zone2";
  }
};

TEST_F(HorizontalSplitter, DragMovesTheBoundaryToTheBarsTopWithinTheRange) {
  struct Case {
    const char* what;
    CPoint to;   // where the mouse goes, having pressed at (200, 143)
    int barTop;  // where the bar and the boundary end up
  } cases[] = {
      {"down and sideways", {300, 203}, 200},
      {"past zone2's bottom", {200, 298}, 280 - kBarWidth},
      {"above zone1's top", {100, 5}, 20 + kBarWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zone1.SetZone(CRect(20, 20, 380, 140));
    zone2.SetZone(CRect(20, 140, 380, 280));
    split->MoveWindow(20, 140, 360, kBarWidth);
    PumpPending();
    Drag(200, 143, c.to.x, c.to.y);
    EXPECT_EQ(RectInParent(*split), CRect(20, c.barTop, 380, c.barTop + kBarWidth));
    ExpectBoundary(c.barTop);
    EXPECT_EQ(split->m_bDragging, 0);
  }
}

TEST_F(HorizontalSplitter, ReleaseBeforeTheFirstTickStillMovesTheBoundary) {
  // The host put the bar at 100, off the boundary at 140. Press and release
  // pile up before any message is taken, so the first tick comes after the
  // release.
  split->MoveWindow(20, 100, 360, kBarWidth);
  PumpPending();
  const CPoint at = OnScreen(200, 103);
  ASSERT_EQ(::WindowFromPoint(at), split->GetSafeHwnd()) << "another window covers the bar";
  Xdotool run("mousemove " + XdoPoint(at) + " sleep 0.2 mousedown 1 mouseup 1");
  ASSERT_TRUE(run.RunWithoutMessages());
  ::Sleep(200);
  PumpUntil(
      [&] {
        CRect r1;
        zone1.GetZone(r1);
        return r1.bottom == 100;
      },
      5000);
  ExpectBoundary(100);
  EXPECT_EQ(split->m_bDragging, 0);
  EXPECT_EQ(RectInParent(*split).top, 100);
}

TEST_F(HorizontalSplitter, OutsideADragTheHostPlacesTheBarAnywhere) {
  split->MoveWindow(20, 290, 360, kBarWidth);
  EXPECT_EQ(RectInParent(*split), CRect(20, 290, 380, 290 + kBarWidth));
  split->MoveWindow(0, 0, 360, kBarWidth);
  EXPECT_EQ(RectInParent(*split).TopLeft(), CPoint(0, 0));
}

TEST_F(Splitter, VerticalDragAtScaleTwoStopsShortOfZone2sRight) {
  // 400 × 300 pixels over a 200 × 150 design: zones left 10..100 and right
  // 100..190 are pixels 20..200 and 200..380.
  MakeHost(2);
  zone1.SetZone(CRect(10, 10, 100, 140));
  zone2.SetZone(CRect(100, 10, 190, 140));
  split = std::make_unique<CZoneSplitter>();
  ASSERT_TRUE(split->Create(host, 1, &zone1, &zone2, kBarWidth, kBar));
  split->MoveWindow(200, 20, kBarWidth, 260);
  PumpPending();

  Drag(203, 150, 395, 200);
  // 380 − 6 pixels is design 187; y stays on the range's top.
  EXPECT_EQ(RectInParent(*split), CRect(374, 20, 374 + kBarWidth, 280));
  CRect r1, r2;
  zone1.GetZone(r1);
  zone2.GetZone(r2);
  EXPECT_EQ(r1, CRect(10, 10, 187, 140));
  EXPECT_EQ(r2, CRect(187, 10, 190, 140));
}

}  // namespace
