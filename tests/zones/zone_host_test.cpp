// The zone host window with real windows under Wine: scaling and its
// conversions against a real drawing context, the resize rules, what zones
// are offered (messages, packets, pre-translation), painting read back from
// the window, the zone window's child, and zone objects made in the DLL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/canvas.h"
#include "tests/zones/mouse_input.h"
#include "zmzone/zmzone.h"
#include "zmzone/zone_math.h"

// Readable rectangles, points and sizes in failure messages.
void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
void PrintTo(const CSize& s, std::ostream* os) { *os << s.cx << "x" << s.cy; }

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kNoFill = 0xFFFFFFFF;

using zmtest::Canvas;
using zmtest::PumpPending;

// A zone that tells what it was given and paints what it is told.
class RecordingZone : public CZoneObj {
 public:
  struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };

  void Draw(CDC* pDC, const CRect& rcZone) override {
    ++nDraws;
    rcDrawn = rcZone;
    nBkModeInDraw = pDC->GetBkMode();
    hdcType = ::GetObjectType(pDC->GetSafeHdc());
    ::GetObject(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT), sizeof lfInDraw, &lfInDraw);
    if (crFill != kNoFill) {
      CBrush brush(crFill);
      pDC->FillRect(&rcZone, &brush);
    }
    if (!strText.empty()) pDC->TextOut(nTextX, rcZone.top, strText);
  }
  void SetPacket(WPacket* pPacket) override {
    packets.push_back(static_cast<int>(pPacket->GetInt64(L"GBN", -1)));
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    ++nPreTranslates;
    return pMsg->message == nConsume ? -1 : 0;
  }
  LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) override {
    seen.push_back({message, wParam, lParam});
    if (onMessage) onMessage(message);
    return 12345;  // the host ignores what zones answer
  }
  // How often this zone saw the message.
  int Count(UINT message) const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                          [&](const Seen& s) { return s.message == message; }));
  }

  COLORREF crFill = kNoFill;
  std::wstring strText;
  int nTextX = 0;
  UINT nConsume = 0;
  std::function<void(UINT)> onMessage;

  int nDraws = 0;
  CRect rcDrawn;
  int nBkModeInDraw = 0;
  DWORD hdcType = 0;
  LOGFONTW lfInDraw{};
  std::vector<int> packets;
  std::vector<Seen> seen;
  int nPreTranslates = 0;
};

// A host program's window; it can keep left clicks to itself as a host
// that handles a message without default processing does.
class TestHost : public CBaseWnd {
 public:
  bool bSwallowClicks = false;
  void OnLButtonDown(UINT nFlags, CPoint point) override {
    if (!bSwallowClicks) CBaseWnd::OnLButtonDown(nFlags, point);
  }
};

// One shown top-level window for the whole run, the hosts are children of
// it: the platform takes its time to take a top-level window off the
// display, a child goes at once.
CWnd& Stage() {
  static CWnd stage;
  if (!stage.m_hWnd)
    stage.CreateEx(WS_EX_TOPMOST, nullptr, L"zone stage", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800,
                   nullptr, nullptr);
  return stage;
}

// A host without frame, so its client area is its size.
std::unique_ptr<TestHost> MakeHost(int cx, int cy) {
  auto host = std::make_unique<TestHost>();
  if (!host->Create(nullptr, L"zone host", WS_VISIBLE, CRect(0, 0, cx, cy), &Stage(), 1))
    return nullptr;
  PumpPending();
  return host;
}

void Resize(CWnd& wnd, int cx, int cy) {
  wnd.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RecordingZone& AddZone(CBaseWnd& host, std::vector<std::unique_ptr<RecordingZone>>& owner,
                       CRect rc) {
  owner.push_back(std::make_unique<RecordingZone>());
  owner.back()->Create(rc, &host);
  host.m_listZone.push_back(owner.back().get());
  return *owner.back();
}

// The window's client area as the display shows it after a full repaint.
std::unique_ptr<Canvas> Snapshot(CWnd& wnd) {
  wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return std::make_unique<Canvas>(wnd);
}

// ---- scale and conversions ----

TEST(ZoneHost, CreationSizeIsTheDesignAndResizesScaleIt) {
  auto host = MakeHost(400, 300);
  ASSERT_TRUE(host);
  EXPECT_EQ(host->m_rcDesign, CRect(0, 0, 400, 300));
  EXPECT_EQ(host->m_fScaleX, 1.0f);
  EXPECT_EQ(host->m_fScaleY, 1.0f);

  const struct {
    int cx, cy;
    float sx, sy;
    int vx, vy, font;
  } cases[] = {
      {600, 600, 1.5f, 2.0f, 150, 200, 120},  // 135 capped at 12 points
      {200, 240, 0.5f, 0.8f, 50, 80, 45},
      {400, 300, 1.0f, 1.0f, 100, 100, 90},
      {480, 390, 1.2f, 1.3f, 120, 130, 108},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
    Resize(*host, c.cx, c.cy);
    EXPECT_EQ(host->m_fScaleX, c.sx);
    EXPECT_EQ(host->m_fScaleY, c.sy);
    EXPECT_EQ(host->m_rcDesign, CRect(0, 0, 400, 300));
    EXPECT_EQ(host->GetFontHeight(90, 120), c.font);
    RecordingZone zone;
    zone.Create(CRect(0, 0, 10, 10), host.get());
    EXPECT_EQ(zone.GetFontSz(), c.font);
    CClientDC dc(host.get());
    host->SetMapMode(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetWindowExt(), CSize(100, 100));
    EXPECT_EQ(dc.GetViewportExt(), CSize(c.vx, c.vy));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0));
  }
}

TEST(ZoneHost, ScaleModeZeroLeavesEverythingInPixels) {
  auto host = MakeHost(400, 300);
  ASSERT_TRUE(host);
  Resize(*host, 800, 450);
  ASSERT_EQ(host->m_fScaleX, 2.0f);
  host->SetScaleMode(0);

  CPoint pt(-33, 77);
  host->LPtoDP(&pt);
  EXPECT_EQ(pt, CPoint(-33, 77));
  host->DPtoLP(&pt);
  EXPECT_EQ(pt, CPoint(-33, 77));
  CRect rc(1, 2, 3, 4);
  host->LPtoDP(&rc);
  host->DPtoLP(&rc);
  EXPECT_EQ(rc, CRect(1, 2, 3, 4));
  CSize sz(5, -6);
  host->LPtoDP(&sz);
  host->DPtoLP(&sz);
  EXPECT_EQ(sz, CSize(5, -6));
  EXPECT_EQ(host->GetFontHeight(90, 120), 90);
  RecordingZone probe;
  probe.Create(CRect(0, 0, 1, 1), host.get());
  EXPECT_EQ(probe.GetFontSz(), 90);
  {
    CClientDC dc(host.get());
    host->SetMapMode(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  }
  // VScale scales whatever the mode.
  CRect v(10, 10, 21, 33);
  host->VScale(&v);
  EXPECT_EQ(v, CRect(20, 15, 42, 49));

  // A zone draws in pixels: its red fills exactly its rectangle.
  std::vector<std::unique_ptr<RecordingZone>> zones;
  AddZone(*host, zones, CRect(10, 20, 60, 50)).crFill = kRed;
  auto shot = Snapshot(*host);
  EXPECT_EQ(shot->CountNot(CRect(10, 20, 60, 50), kRed), 0);
  EXPECT_EQ(shot->CountNot(CRect(60, 0, 200, 120), kWhite), 0);
  EXPECT_EQ(shot->CountNot(CRect(0, 50, 200, 120), kWhite), 0);
  EXPECT_EQ(zones[0]->lfInDraw.lfHeight, -MulDiv(9, ::GetDeviceCaps(shot->dc, LOGPIXELSY), 72));
  host->m_listZone.clear();
}

// The host's conversions are worked out without a context; they must be
// exactly what the platform does under the same mapping.
TEST(ZoneHost, ConversionsEqualThePlatformsOnARealContext) {
  auto host = MakeHost(400, 300);
  ASSERT_TRUE(host);
  const struct {
    float sx, sy;
  } scales[] = {{0.5f, 0.5f}, {1.0f, 1.0f},  {1.5f, 1.5f}, {2.0f, 2.0f},    {1.5f, 2.0f},
                {0.5f, 0.8f}, {0.45f, 1.3f}, {0.8f, 0.8f}, {1.337f, 0.66f}, {0.001f, 1.0f}};
  for (const auto& s : scales) {
    SCOPED_TRACE(std::to_string(s.sx) + "x" + std::to_string(s.sy));
    host->m_fScaleX = s.sx;
    host->m_fScaleY = s.sy;
    CClientDC dc(host.get());
    host->SetMapMode(&dc);
    int mismatches = 0;
    for (int v = -300; v <= 300; ++v) {
      const int w = v * 7 / 5 + 3;  // a different value on the other axis
      CPoint mine(v, w), theirs(v, w);
      host->LPtoDP(&mine);
      dc.LPtoDP(&theirs);
      mismatches += mine != theirs;
      mine = theirs = CPoint(v, w);
      host->DPtoLP(&mine);
      dc.DPtoLP(&theirs);
      mismatches += mine != theirs;

      CRect rMine(-v, v, w, -w), rTheirs = rMine;
      host->LPtoDP(&rMine);
      dc.LPtoDP(&rTheirs);
      mismatches += rMine != rTheirs;
      rMine = rTheirs = CRect(-v, v, w, -w);
      host->DPtoLP(&rMine);
      dc.DPtoLP(&rTheirs);
      mismatches += rMine != rTheirs;

      CSize zMine(v, -w), zTheirs(v, -w);
      host->LPtoDP(&zMine);
      dc.LPtoDP(&zTheirs);
      mismatches += zMine != zTheirs;
      zMine = zTheirs = CSize(v, -w);
      host->DPtoLP(&zMine);
      dc.DPtoLP(&zTheirs);
      mismatches += zMine != zTheirs;
      if (mismatches) {
        ADD_FAILURE() << "first difference at " << v << ", " << w;
        break;
      }
    }
  }
}

TEST(ZoneHost, ZeroSizeChangesNothingAndResetZoneRescales) {
  auto host = MakeHost(400, 300);
  ASSERT_TRUE(host);
  Resize(*host, 600, 450);
  for (LPARAM lParam : {MAKELPARAM(0, 300), MAKELPARAM(300, 0), MAKELPARAM(0, 0)}) {
    host->SendMessage(WM_SIZE, SIZE_MINIMIZED, lParam);
    EXPECT_EQ(host->m_fScaleX, 1.5f);
    EXPECT_EQ(host->m_fScaleY, 1.5f);
    EXPECT_EQ(host->m_rcDesign, CRect(0, 0, 400, 300));
  }
  host->ResetZone(CRect(0, 0, 300, 900));
  EXPECT_EQ(host->m_rcDesign, CRect(0, 0, 300, 900));
  EXPECT_EQ(host->m_fScaleX, 2.0f);
  EXPECT_EQ(host->m_fScaleY, 0.5f);
  // An empty design cannot give a scale: the factors stay.
  host->ResetZone(CRect(0, 0, 0, 0));
  EXPECT_EQ(host->m_fScaleX, 2.0f);
  EXPECT_EQ(host->m_fScaleY, 0.5f);
}

TEST(ZoneHost, HostMadeWithoutASizeTakesItsParentsClientAsTheDesign) {
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, L"parent", WS_VISIBLE, CRect(0, 0, 640, 480), &Stage(), 2));
  TestHost host;
  ASSERT_TRUE(host.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 0, 0), &parent, 1));
  EXPECT_TRUE(host.m_rcDesign.IsRectNull());
  Resize(host, 320, 240);
  EXPECT_EQ(host.m_rcDesign, CRect(0, 0, 640, 480));
  EXPECT_EQ(host.m_fScaleX, 1.0f);
  EXPECT_EQ(host.m_fScaleY, 1.0f);
  Resize(host, 320, 120);
  EXPECT_EQ(host.m_fScaleX, 0.5f);
  EXPECT_EQ(host.m_fScaleY, 0.25f);
}

// ---- what the zones are offered ----

TEST(ZoneHost, DefaultProcessedMessagesReachEveryVisibleZoneInOrder) {
  auto host = MakeHost(400, 300);
  ASSERT_TRUE(host);
  std::vector<std::unique_ptr<RecordingZone>> zones;
  RecordingZone& a = AddZone(*host, zones, CRect(0, 0, 100, 100));
  RecordingZone& hidden = AddZone(*host, zones, CRect(100, 0, 200, 100));
  RecordingZone& b = AddZone(*host, zones, CRect(200, 0, 300, 100));
  hidden.SetVisible(false);
  // Which zone saw the message under test, in order (default processing
  // may send others meanwhile, such as WM_CONTEXTMENU).
  UINT watched = 0;
  std::vector<RecordingZone*> order;
  for (RecordingZone* z : {&a, &hidden, &b})
    z->onMessage = [&, z](UINT message) {
      if (message == watched) order.push_back(z);
    };

  const struct {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } messages[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 50)},
      {WM_MOUSEMOVE, 0, MAKELPARAM(7, 8)},
      {WM_RBUTTONUP, 0, MAKELPARAM(250, 9)},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(10, 10)},
      {WM_VSCROLL, SB_LINEDOWN, 0},
      {WM_APP + 7, 1, 2},
  };
  for (const auto& m : messages) {
    SCOPED_TRACE(m.message);
    for (RecordingZone* z : {&a, &hidden, &b}) z->seen.clear();
    order.clear();
    watched = m.message;
    EXPECT_EQ(host->SendMessage(m.message, m.wParam, m.lParam),
              ::DefWindowProcW(*host, m.message, m.wParam, m.lParam));
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], &a);
    EXPECT_EQ(order[1], &b);
    for (RecordingZone* z : {&a, &b}) {
      ASSERT_EQ(z->Count(m.message), 1);
      auto it = std::find_if(z->seen.begin(), z->seen.end(),
                             [&](const RecordingZone::Seen& s) { return s.message == m.message; });
      EXPECT_EQ(it->wParam, m.wParam);
      EXPECT_EQ(it->lParam, m.lParam);
    }
    EXPECT_TRUE(hidden.seen.empty());
  }

  // A timer reaches them through the message loop; painting never does.
  a.seen.clear();
  host->SetTimer(5, 1);
  for (int i = 0; i < 200 && a.Count(WM_TIMER) == 0; ++i) {
    ::Sleep(5);
    PumpPending();
  }
  host->KillTimer(5);
  EXPECT_GE(a.Count(WM_TIMER), 1);
  host->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_GE(a.nDraws, 1);
  EXPECT_EQ(a.Count(WM_PAINT) + a.Count(WM_ERASEBKGND), 0);
  EXPECT_EQ(host->SendMessage(WM_ERASEBKGND, 0, 0), 0);

  // A host that handles a message without default processing hides it.
  a.seen.clear();
  host->bSwallowClicks = true;
  host->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(a.Count(WM_LBUTTONDOWN), 0);
  host->m_listZone.clear();
}

TEST(ZoneHost, ZoneTakenOutOfTheListDuringAWalkIsNotCalledAgain) {
  auto host = MakeHost(200, 100);
  ASSERT_TRUE(host);
  std::vector<std::unique_ptr<RecordingZone>> zones;
  RecordingZone& first = AddZone(*host, zones, CRect(0, 0, 10, 10));
  RecordingZone& second = AddZone(*host, zones, CRect(0, 0, 10, 10));
  RecordingZone& third = AddZone(*host, zones, CRect(0, 0, 10, 10));
  // As a host would from a command the first zone sends it: the second zone
  // is removed and deleted.
  first.onMessage = [&](UINT message) {
    if (message != WM_APP + 1) return;
    host->m_listZone.remove(&second);
    zones[1].reset();
  };
  host->SendMessage(WM_APP + 1);
  EXPECT_EQ(first.Count(WM_APP + 1), 1);
  EXPECT_EQ(third.Count(WM_APP + 1), 1);
  EXPECT_EQ(host->m_listZone.size(), 2u);
  host->m_listZone.clear();
}

TEST(ZoneHost, PacketsReachEveryZoneAndInvisibleZonesAreNotDrawn) {
  auto host = MakeHost(300, 100);
  ASSERT_TRUE(host);
  std::vector<std::unique_ptr<RecordingZone>> zones;
  RecordingZone& shown = AddZone(*host, zones, CRect(0, 0, 100, 100));
  RecordingZone& hidden = AddZone(*host, zones, CRect(100, 0, 200, 100));
  shown.crFill = hidden.crFill = kRed;
  hidden.SetVisible(false);
  EXPECT_FALSE(hidden.IsVisible());

  host->SetPacket(WPacket(8003));
  host->SetPacket(WPacket(L"<PKT><GBN>1006</GBN><IDX>1</IDX></PKT>"));
  const std::vector<int> expected{8003, 1006};
  EXPECT_EQ(shown.packets, expected);
  EXPECT_EQ(hidden.packets, expected);

  auto shot = Snapshot(*host);
  EXPECT_GE(shown.nDraws, 1);
  EXPECT_EQ(hidden.nDraws, 0);
  EXPECT_EQ(shot->CountNot(CRect(0, 0, 100, 100), kRed), 0);
  EXPECT_EQ(shot->CountNot(CRect(100, 0, 300, 100), kWhite), 0);
  host->m_listZone.clear();
}

TEST(ZoneHost, ZoneReturningMinusOneConsumesTheMessage) {
  auto host = MakeHost(200, 100);
  ASSERT_TRUE(host);
  std::vector<std::unique_ptr<RecordingZone>> zones;
  RecordingZone& first = AddZone(*host, zones, CRect(0, 0, 10, 10));
  RecordingZone& hiddenEater = AddZone(*host, zones, CRect(0, 0, 10, 10));
  RecordingZone& eater = AddZone(*host, zones, CRect(0, 0, 10, 10));
  RecordingZone& last = AddZone(*host, zones, CRect(0, 0, 10, 10));
  hiddenEater.SetVisible(false);
  hiddenEater.nConsume = eater.nConsume = WM_KEYDOWN;

  MSG key{*host, WM_KEYDOWN, VK_DOWN, 0, 0, {}};
  EXPECT_TRUE(host->PreTranslateMessage(&key));
  EXPECT_EQ(first.nPreTranslates, 1);
  EXPECT_EQ(hiddenEater.nPreTranslates, 0);
  EXPECT_EQ(eater.nPreTranslates, 1);
  EXPECT_EQ(last.nPreTranslates, 0);

  MSG other{*host, WM_KEYUP, VK_DOWN, 0, 0, {}};
  EXPECT_FALSE(host->PreTranslateMessage(&other));
  EXPECT_EQ(last.nPreTranslates, 1);
  host->m_listZone.clear();
}

// ---- painting ----

// Each zone draws under a clip region of its rectangle with the scaled font,
// so a long text of one zone never reaches its neighbour; in both paint
// modes whatever no zone covers is white.
TEST(ZoneHost, ZoneTextStaysInsideItsOwnRectangle) {
  const struct {
    int cx, cy, buffered;
  } cases[] = {{400, 200, 1}, {400, 200, 0}, {600, 300, 1}, {200, 100, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy) + " buffered " +
                 std::to_string(c.buffered));
    auto host = MakeHost(400, 200);
    ASSERT_TRUE(host);
    Resize(*host, c.cx, c.cy);
    host->SetDubleBufferMode(c.buffered);
    std::vector<std::unique_ptr<RecordingZone>> zones;
    RecordingZone& talker = AddZone(*host, zones, CRect(20, 20, 200, 80));
    talker.strText = L"WWWWWWWWWWWW 가나다라마바사 WWWWWWWWWWWW";
    talker.nTextX = 150;
    RecordingZone& neighbour = AddZone(*host, zones, CRect(200, 20, 380, 80));
    // Something under the window that the paint has to cover.
    {
      CClientDC dc(host.get());
      dc.FillSolidRect(0, 0, c.cx, c.cy, kBlack);
    }
    auto shot = Snapshot(*host);
    CRect left(20, 20, 200, 80), right(200, 20, 380, 80);
    host->LPtoDP(&left);
    host->LPtoDP(&right);
    EXPECT_GT(shot->CountNot(left, kWhite), 10) << "the text is drawn";
    EXPECT_EQ(shot->CountNot(right, kWhite), 0) << "and cut at the neighbour";
    EXPECT_EQ(shot->CountNot(CRect(0, 0, c.cx, left.top), kWhite), 0);

    EXPECT_EQ(talker.rcDrawn, CRect(20, 20, 200, 80));
    EXPECT_EQ(neighbour.nDraws, talker.nDraws);
    EXPECT_EQ(talker.nBkModeInDraw, TRANSPARENT);
    EXPECT_STREQ(talker.lfInDraw.lfFaceName, L"굴림");
    // The point size holds in device pixels whatever the mapping.
    const int points10 = host->GetFontHeight(90, 120);
    const int pixels = -MulDiv(points10, ::GetDeviceCaps(shot->dc, LOGPIXELSY), 720);
    CSize height(0, talker.lfInDraw.lfHeight);
    host->LPtoDP(&height);
    EXPECT_NEAR(height.cy, pixels, 1);
    EXPECT_EQ(talker.hdcType,
              c.buffered ? static_cast<DWORD>(OBJ_MEMDC) : static_cast<DWORD>(OBJ_DC));
    host->m_listZone.clear();
  }
}

// The paint covers every pixel of the client area, also at sizes where the
// client's last column and row convert to a design unit whose own image
// falls a pixel short (502 over a design of 400: 401.6 units back to 501).
TEST(ZoneHost, PaintCoversTheWholeClientArea) {
  const struct {
    int cx, cy, buffered;
  } cases[] = {{502, 502, 1}, {502, 502, 0}, {603, 510, 1}, {400, 400, 1}, {257, 311, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy) + " buffered " +
                 std::to_string(c.buffered));
    auto host = MakeHost(400, 400);
    ASSERT_TRUE(host);
    Resize(*host, c.cx, c.cy);
    host->SetDubleBufferMode(c.buffered);
    {
      CClientDC dc(host.get());
      dc.FillSolidRect(0, 0, c.cx, c.cy, kBlack);
    }
    auto shot = Snapshot(*host);
    EXPECT_EQ(shot->CountNot(CRect(0, 0, c.cx, c.cy), kWhite), 0);
  }
}

TEST(ZoneHost, OnDrawGivesTheContextBackAsItWas) {
  auto host = MakeHost(200, 100);
  ASSERT_TRUE(host);
  std::vector<std::unique_ptr<RecordingZone>> zones;
  AddZone(*host, zones, CRect(0, 0, 50, 50)).crFill = kRed;
  AddZone(*host, zones, CRect(50, 0, 100, 50)).strText = L"가";
  Canvas canvas(200, 100);
  const HGDIOBJ fontBefore = ::GetCurrentObject(canvas.dc, OBJ_FONT);
  host->OnDraw(&canvas.dc, CRect(0, 0, 200, 100));
  EXPECT_EQ(::GetCurrentObject(canvas.dc, OBJ_FONT), fontBefore);
  CRgn probe;
  probe.CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(::GetClipRgn(canvas.dc, probe), 0) << "no clip region left behind";
  EXPECT_EQ(canvas.At(25, 25), kRed);
  host->m_listZone.clear();
}

TEST(ZoneHost, ZoneUtilitiesUseTheHostsScale) {
  auto host = MakeHost(400, 300);
  ASSERT_TRUE(host);
  Resize(*host, 600, 600);  // 1.5 × 2.0
  RecordingZone zone;
  zone.Create(CRect(10, 10, 50, 40), host.get());
  EXPECT_EQ(zone.m_pParent, host.get());

  CRect rc(10, 10, 50, 40);
  zone.LPtoDP(&rc);
  EXPECT_EQ(rc, CRect(15, 20, 75, 80));
  zone.DPtoLP(&rc);
  EXPECT_EQ(rc, CRect(10, 10, 50, 40));
  CPoint pt(-3, 3);
  zone.LPtoDP(&pt);
  EXPECT_EQ(pt, CPoint(-4, 6));

  for (bool scaled : {true, false}) {
    CDC* pDC = zone.GetDC(scaled);
    ASSERT_NE(pDC, nullptr);
    EXPECT_EQ(::WindowFromDC(*pDC), host->m_hWnd);
    EXPECT_EQ(pDC->GetMapMode(), scaled ? MM_ANISOTROPIC : MM_TEXT);
    if (scaled) {
      EXPECT_EQ(pDC->GetViewportExt(), CSize(150, 200));
    }
    zone.ReleaseDC(pDC);
  }

  // InvalidateObj marks the zone's device rectangle.
  host->UpdateWindow();
  zone.InvalidateObj();
  CRect update;
  EXPECT_TRUE(::GetUpdateRect(*host, &update, FALSE));
  EXPECT_EQ(update, CRect(15, 20, 75, 80));
  host->ValidateRect(nullptr);

  // DrawBox outlines with the current pen.
  Canvas canvas(100, 100);
  canvas.dc.FillSolidRect(0, 0, 100, 100, kWhite);
  CPen pen(PS_SOLID, 1, kRed);
  {
    CSelection sel(canvas.dc, pen);
    zone.DrawBox(&canvas.dc, CRect(10, 10, 30, 20));
  }
  for (POINT p :
       {POINT{10, 10}, POINT{29, 10}, POINT{30, 15}, POINT{30, 20}, POINT{10, 20}, POINT{10, 15}})
    EXPECT_EQ(canvas.At(p.x, p.y), kRed) << p.x << "," << p.y;
  EXPECT_EQ(canvas.At(20, 15), kWhite);

  // Base behaviour of the rest.
  CRect got;
  zone.SetZone(CRect(1, 2, 3, 4));
  zone.GetZone(got);
  EXPECT_EQ(got, CRect(1, 2, 3, 4));
  EXPECT_EQ(zone.m_packet.GetText(), L"<PKT><GBN>0</GBN></PKT>");
  EXPECT_EQ(zone.m_bCreated, 0);
  CZoneObj plain;
  EXPECT_EQ(plain.GetFontSz(), 90);
  EXPECT_EQ(plain.GetDC(true), nullptr);
  EXPECT_TRUE(plain.IsVisible());
  EXPECT_EQ(plain.Create(CRect(5, 6, 7, 8), host.get()), TRUE);
  EXPECT_EQ(plain.m_rcZone, CRect(5, 6, 7, 8));
  EXPECT_EQ(plain.m_pParent, host.get());
  // A window that is no zone host is no host: nothing to scale or draw on.
  CZoneObj stray;
  stray.Create(CRect(5, 6, 7, 8), &Stage());
  EXPECT_EQ(stray.m_pParent, nullptr);
  CPoint p(3, 4);
  stray.LPtoDP(&p);
  EXPECT_EQ(p, CPoint(3, 4));
  EXPECT_EQ(stray.GetDC(false), nullptr);
  stray.InvalidateObj();
}

// ---- the zone window ----

class CountedEdit : public CWnd {
 public:
  explicit CountedEdit(int* pDeleted) : m_pDeleted(pDeleted) {}
  ~CountedEdit() override { ++*m_pDeleted; }

 private:
  int* m_pDeleted;
};

TEST(ZoneHost, ZoneWindowKeepsItsChildOverTheZone) {
  auto host = MakeHost(400, 300);
  ASSERT_TRUE(host);
  int deleted = 0;
  auto zone = std::make_unique<CZoneWndObj>();
  zone->Create(CRect(40, 30, 240, 60), host.get());
  auto* edit = new CountedEdit(&deleted);
  ASSERT_TRUE(edit->Create(L"EDIT", L"가나다", WS_VISIBLE | WS_BORDER, CRect(40, 30, 240, 60),
                           host.get(), 10));
  const HWND hEdit = *edit;
  zone->SetWnd(edit);
  host->m_listZone.push_back(zone.get());

  auto childRect = [&] {
    CRect rc;
    ::GetWindowRect(hEdit, &rc);
    host->ScreenToClient(&rc);
    return rc;
  };
  // Placed at the new size, not the previous one.
  for (CSize size : {CSize(600, 600), CSize(200, 240), CSize(400, 300)}) {
    Resize(*host, size.cx, size.cy);
    CRect expected = zone->m_rcZone;
    host->LPtoDP(&expected);
    EXPECT_EQ(childRect(), expected) << size.cx << "x" << size.cy;
  }
  // A zero word in the size leaves it where it is, even with a scale that
  // would move it; a full size moves it.
  const CRect before = childRect();
  host->m_fScaleX = host->m_fScaleY = 2.0f;
  host->SendMessage(WM_SIZE, 0, MAKELPARAM(0, 600));
  host->SendMessage(WM_SIZE, 0, MAKELPARAM(800, 0));
  EXPECT_EQ(childRect(), before);
  host->SendMessage(WM_SIZE, 0, MAKELPARAM(800, 600));
  EXPECT_EQ(childRect(), CRect(80, 60, 480, 120));
  EXPECT_EQ(zone->DefWindowProcW(WM_SIZE, 0, MAKELPARAM(100, 100)), 0);

  // The child goes with the zone, window and object.
  host->m_listZone.clear();
  zone.reset();
  EXPECT_FALSE(::IsWindow(hEdit));
  EXPECT_EQ(deleted, 1);

  // Without a child a resize is nothing to it.
  CZoneWndObj bare;
  bare.Create(CRect(0, 0, 10, 10), host.get());
  host->m_listZone.push_back(&bare);
  Resize(*host, 300, 300);
  host->m_listZone.clear();
}

// ---- across modules ----

TEST(ZoneHost, ZonesMadeInTheLibraryKnowTheirClassHere) {
  auto zone = std::make_unique<CZoneObj>();
  auto wndZone = std::make_unique<CZoneWndObj>();
  RecordingZone mine;
  for (const CObject* p :
       {static_cast<const CObject*>(zone.get()), static_cast<const CObject*>(wndZone.get()),
        static_cast<const CObject*>(&mine)}) {
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CZoneObj)));
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CObject)));
  }
  EXPECT_STREQ(zone->GetRuntimeClass()->m_lpszClassName, "CZoneObj");
  EXPECT_FALSE(CBaseWnd().IsKindOf(RUNTIME_CLASS(CZoneObj)));
}

TEST(ZoneHost, LibraryCarriesItsVersion) {
  HMODULE dll = nullptr;
  ASSERT_TRUE(::GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&CBaseWnd::FloatToInt), &dll));
  wchar_t path[MAX_PATH] = {};
  const std::wstring file(path, ::GetModuleFileNameW(dll, path, MAX_PATH));
  EXPECT_EQ(file.substr(file.find_last_of(L"\\/") + 1), L"ZMZone.dll");
  std::vector<char> data(::GetFileVersionInfoSizeW(file.c_str(), nullptr));
  ASSERT_FALSE(data.empty());
  ASSERT_TRUE(::GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  for (const auto& [key, value] :
       {std::pair{L"ProductName", L"ZMZone"}, {L"FileVersion", L"1.0.0.0"}}) {
    wchar_t* text = nullptr;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\041204b0\\") + key;
    ASSERT_TRUE(
        ::VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &len));
    EXPECT_STREQ(text, value);
  }
  wchar_t* description = nullptr;
  EXPECT_TRUE(::VerQueryValueW(data.data(), L"\\StringFileInfo\\041204b0\\FileDescription",
                               reinterpret_cast<void**>(&description), &len));
  EXPECT_EQ(std::wstring(description ? description : L"").rfind(L"ZMZone", 0), 0u);
}

}  // namespace
