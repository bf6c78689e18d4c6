// Buttons and button groups in a real host window on the virtual display:
// the ids a press sends, selection, what is drawn and when it is repainted.
#include <gtest/gtest.h>

#include <cstddef>
#include <cwchar>
#include <memory>

#include "tests/zones/button_family_support.h"
#include "zmzone/button_group_obj.h"
#include "zmzone/button_obj.h"

namespace {

using namespace zone_test;

constexpr COLORREF kSelFill = RGB(217, 198, 158);
constexpr COLORREF kFill = RGB(238, 227, 197);

// The fixed records keep their members without gaps: hosts read them as laid out.
static_assert(sizeof(BT_INFO_) == 4 + 21 * 2 + 4 + 4 + 4);
static_assert(offsetof(BT_INFO_, nWidth) == 4 + 21 * 2);

// Host at scale 2: 400 × 300 pixels over a 200 × 150 design, so every press
// is converted before it is tested.
class ButtonZones : public zone_test::HostTest<200, 150> {
 protected:
  // A design point in device pixels.
  static int D(int design) { return design * 2; }
};

TEST_F(ButtonZones, GroupPressSendsBasePlusPositionPlusOneAndSelects) {
  // Buttons at design x 13..53, 56..86, 89..149; top 13, heights 20.
  CButtonGroupObj group;
  ASSERT_TRUE(group.Create(CRect(10, 10, 190, 40), host, 100));
  group.AddButton(L"매수", 40, 20, 0);
  group.AddButton(L"매도", 30, 20, 1);
  group.AddButton(L"정정", 60, 20, 2);
  Add(group);
  int selSeen = -1;
  host->onMessage = [&] { selSeen = group.m_nSel; };

  struct Case {
    int x, y;
    int id;   // 0: nothing sent
    int sel;  // selection afterwards
  } cases[] = {
      {20, 20, 101, 0},  {60, 30, 102, 1},
      {140, 14, 103, 2}, {140, 14, 103, 2},  // pressed again while selected: sent again
      {11, 20, 0, 2},                        // the first gap
      {54, 20, 0, 2},                        // between the first two
      {30, 11, 0, 2},                        // the top margin
      {30, 34, 0, 2},                        // below the buttons
      {180, 20, 0, 2},                       // beside the last button, inside the zone
  };
  for (const Case& c : cases) {
    host->received.clear();
    selSeen = -1;
    Mouse(*host, D(c.x), D(c.y));
    if (c.id) {
      EXPECT_EQ(host->received, (std::vector<Received>{{UM_ZONE_COMMAND, WPARAM(c.id), 0}}))
          << c.x << "," << c.y;
      EXPECT_EQ(selSeen, c.sel) << "selected before the host hears of it";
    } else {
      EXPECT_TRUE(host->received.empty()) << c.x << "," << c.y;
    }
    EXPECT_EQ(group.m_nSel, c.sel) << c.x << "," << c.y;
  }

  // Releases, moves and right presses on a button do nothing.
  host->received.clear();
  for (UINT m : {WM_LBUTTONUP, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK})
    Mouse(*host, D(20), D(20), m);
  EXPECT_TRUE(host->received.empty());
  EXPECT_EQ(group.m_nSel, 2);
}

TEST_F(ButtonZones, GroupPressRepaintsTheGroupAndMovesTheSelectedFill) {
  CButtonGroupObj group;
  ASSERT_TRUE(group.Create(CRect(10, 10, 190, 40), host, 7));
  group.AddButton(L"가", 40, 20, 0);
  group.AddButton(L"나", 40, 20, 0);
  Add(group);

  // The first button starts selected. Sample near the left edges, clear of
  // the captions.
  const int y = D(15);
  {
    Canvas s(*host);
    EXPECT_EQ(Rgb(s.At(D(13) + 4, y)), Rgb(kSelFill));
    EXPECT_EQ(Rgb(s.At(D(56) + 4, y)), Rgb(kFill));
  }

  Mouse(*host, D(60), D(20));
  CRect zone(10, 10, 190, 40);
  host->LPtoDP(static_cast<RECT*>(&zone));
  EXPECT_EQ(UpdateRect(*host), zone) << "the group's rectangle is repainted";
  PaintNow(*host);
  Canvas s(*host);
  EXPECT_EQ(Rgb(s.At(D(13) + 4, y)), Rgb(kFill));
  EXPECT_EQ(Rgb(s.At(D(56) + 4, y)), Rgb(kSelFill));
}

TEST_F(ButtonZones, GroupCaptionsAreCutTo20AndIdsCountFromTheBase) {
  CButtonGroupObj group;
  group.Create(CRect(0, 0, 100, 30), host, -5);
  group.AddButton(L"가나다라마바사아자차카타파하가나다라마바사아자", 30, 20, 0);
  group.AddButton(nullptr, 30, 20, 0);
  ASSERT_EQ(group.m_arrBtn.size(), 2u);
  EXPECT_EQ(std::wstring(group.m_arrBtn[0].szText), L"가나다라마바사아자차카타파하가나다라마바");
  EXPECT_EQ(group.m_arrBtn[0].szText[20], L'\0');
  EXPECT_EQ(std::wstring(group.m_arrBtn[1].szText), L"");
  EXPECT_EQ(group.m_arrBtn[0].nID, -4);
  EXPECT_EQ(group.m_arrBtn[1].nID, -3);
}

// A button whose colours stand out from the white host.
struct Colours {
  COLORREF fill = RGB(10, 200, 10), border = RGB(200, 10, 10), caption = RGB(0, 0, 255);
};

void Paint(CButtonObj& button, const Colours& c, int shape) {
  button.SetBgColor(c.fill);
  button.SetBorderColor(c.border);
  button.SetTextColor(c.caption);
  button.SetShape(shape);
}

TEST_F(ButtonZones, ButtonPressInsideSendsItsIdOnlyWhileEnabled) {
  CButtonObj button;
  ASSERT_TRUE(button.Create(CRect(20, 20, 80, 50), host, 4711, L"주문"));
  Add(button);
  struct Case {
    int x, y;
    bool enabled;
    bool sent;
  } cases[] = {
      {20, 20, true, true},                           // the top-left corner is inside
      {79, 49, true, true},                           // the last unit
      {80, 30, true, false},                          // the right edge is outside
      {50, 19, true, false}, {50, 35, false, false},  // disabled
  };
  for (const Case& c : cases) {
    button.SetEnable(c.enabled);
    host->received.clear();
    Mouse(*host, D(c.x), D(c.y));
    if (c.sent)
      EXPECT_EQ(host->received, (std::vector<Received>{{UM_ZONE_COMMAND, 4711, 0}}))
          << c.x << "," << c.y;
    else
      EXPECT_TRUE(host->received.empty()) << c.x << "," << c.y;
  }
  button.SetEnable(true);
  host->received.clear();
  Mouse(*host, D(50), D(35), WM_LBUTTONUP);
  EXPECT_TRUE(host->received.empty()) << "the release sends nothing";
}

TEST_F(ButtonZones, ShapesFrameAndFillOrLeaveTheCaptionAlone) {
  const Colours c;
  CButtonObj button;
  button.Create(CRect(20, 20, 120, 60), host, 1, L"가");
  Add(button);
  // r = the zone shrunk by 1: (21, 21)-(119, 59) in design, doubled on screen.
  const int left = D(21), top = D(21);
  struct Case {
    int shape;
    COLORREF corner, inside;
  } cases[] = {
      {0, c.border, c.fill},
      {1, RGB(255, 255, 255), c.fill},  // the rounded corner leaves the host's white
      {2, RGB(255, 255, 255), RGB(255, 255, 255)},
      {7, RGB(255, 255, 255), RGB(255, 255, 255)},
  };
  for (const Case& k : cases) {
    Paint(button, c, k.shape);
    host->Invalidate();
    PaintNow(*host);
    Canvas s(*host);
    EXPECT_EQ(Rgb(s.At(left, top)), Rgb(k.corner)) << "shape " << k.shape;
    EXPECT_EQ(Rgb(s.At(left + 6, top + 6)), Rgb(k.inside)) << "shape " << k.shape;
    EXPECT_GT(s.Count(CRect(D(21), D(21), D(119), D(59)), c.caption), 10)
        << "the caption is drawn, shape " << k.shape;
    EXPECT_EQ(Rgb(s.At(D(20), D(40))), Rgb(RGB(255, 255, 255))) << "the zone's own edge is left";
  }
}

TEST_F(ButtonZones, DisabledButtonLooksTheSame) {
  CButtonObj button;
  button.Create(CRect(20, 20, 120, 60), host, 1, L"매수");
  Paint(button, Colours{}, 1);
  Add(button);
  const Canvas enabled(*host);
  button.SetEnable(false);
  host->Invalidate();
  PaintNow(*host);
  EXPECT_TRUE(Canvas(*host) == enabled);
}

TEST_F(ButtonZones, SetTextRepaintsAtOnceOtherSettersAtTheNextPaint) {
  CButtonObj button;
  button.Create(CRect(20, 20, 120, 60), host, 1, L"매수");
  Add(button);
  const Canvas before(*host);
  const int x = D(21) + 6, y = D(21) + 6;

  button.SetBgColor(RGB(10, 200, 10));
  button.SetTextColor(RGB(0, 0, 255));
  button.SetBorderColor(RGB(200, 10, 10));
  button.SetShape(1);
  button.SetEnable(false);
  EXPECT_TRUE(UpdateRect(*host).IsRectEmpty()) << "no setter but SetText repaints";
  zmtest::PumpPending();
  EXPECT_TRUE(Canvas(*host) == before);

  button.SetText(L"매도");
  CRect zone(20, 20, 120, 60);
  host->LPtoDP(static_cast<RECT*>(&zone));
  EXPECT_EQ(UpdateRect(*host), zone);
  PaintNow(*host);
  EXPECT_EQ(Rgb(Canvas(*host).At(x, y)), Rgb(RGB(10, 200, 10))) << "the new fill shows with it";
}

TEST_F(ButtonZones, LentFontDrawsTheCaptionAndNullGivesTheOwnBack) {
  CButtonObj button;
  button.Create(CRect(20, 20, 180, 60), host, 1, L"가나다라");
  button.SetTextColor(RGB(0, 0, 255));
  Add(button);
  const CRect face(D(21), D(21), D(179), D(59));
  const int own = Canvas(*host).Count(face, RGB(0, 0, 255));

  CFont big;
  big.CreatePointFont(200, L"굴림");
  button.SetFont(&big);
  host->Invalidate();
  PaintNow(*host);
  EXPECT_GT(Canvas(*host).Count(face, RGB(0, 0, 255)), own * 2) << "the lent 20 pt font";

  button.SetFont(nullptr);
  EXPECT_EQ(button.m_pFont, &button.m_font);
  host->Invalidate();
  PaintNow(*host);
  EXPECT_EQ(Canvas(*host).Count(face, RGB(0, 0, 255)), own);
}

}  // namespace
