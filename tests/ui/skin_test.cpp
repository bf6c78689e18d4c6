// The login screen's looks, pixel by pixel: the off-screen context, the
// image button, the coloured edit, the drawn check box and drop-down list,
// and the view's backgrounds and notice. Everything is rendered into 32-bit
// memory bitmaps (WM_PRINTCLIENT, an owner-draw request, or a copy of a
// window shown on the virtual display) and read back.
#include "classlib/classlib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/memory_dc.h"
#include "tests/support/canvas.h"
#include "zmx/app/resource.h"
#include "zmx/ui/bit_button.h"
#include "zmx/ui/child_view.h"
#include "zmx/ui/zm_checkbox.h"
#include "zmx/ui/zm_combobox.h"
#include "zmx/ui/zm_edit.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

using zmtest::Rgb;

// Pictures start magenta, a colour no control paints, so that pixels left
// unpainted show.
class Canvas : public zmtest::Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = kMagenta) : zmtest::Canvas(width, height, fill) {}
  bool IsWhite(int x, int y) const { return At(x, y) == kWhite; }
};

// Pixels of a and b that differ inside rc; the first few described in *why.
int Differences(const Canvas& a, const Canvas& b, const RECT& rc, std::string* why) {
  int count = 0;
  std::ostringstream out;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        if (count++ < 5)
          out << " (" << x << "," << y << ") " << Rgb(a.At(x, y)) << " vs " << Rgb(b.At(x, y));
      }
  *why = out.str();
  return count;
}

RECT Whole(const Canvas& c) { return RECT{0, 0, c.Width(), c.Height()}; }

// The picture of a bitmap resource as the controls load it.
void DrawResource(Canvas& canvas, UINT id, UINT flags, int x = 0, int y = 0) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.LoadImage(id, flags)) << id;
  CDC src;
  ASSERT_TRUE(src.CreateCompatibleDC(&canvas.dc));
  const HGDIOBJ old = src.SelectObject(&bmp);
  const CSize size = bmp.GetSize();
  ::BitBlt(canvas.dc, x, y, size.cx, size.cy, src, 0, 0, SRCCOPY);
  src.SelectObject(old);
}

void PrintClient(HWND wnd, Canvas& canvas) {
  ::SendMessage(wnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc.GetSafeHdc()), PRF_CLIENT);
}

CRect RectInParent(HWND wnd) {
  CRect rc;
  ::GetWindowRect(wnd, &rc);
  ::MapWindowPoints(nullptr, ::GetParent(wnd), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// The window the controls live in; it hands their colour and owner-draw
// requests back to them.
class Host : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  }
  CWnd host;
};

// ---- CMemoryDC

// A little scene in logical units: fills, an outlined rectangle, a line, text.
void DrawScene(CDC& dc) {
  dc.FillSolidRect(0, 10, 20, 8, RGB(200, 30, 30));
  CPen pen(PS_SOLID, 1, RGB(20, 20, 160));
  const HPEN oldPen = dc.SelectObject(&pen);
  CBrush brush(RGB(30, 160, 60));
  const HBRUSH oldBrush = dc.SelectObject(&brush);
  dc.Rectangle(4, 6, 25, 30);
  dc.MoveTo(-3, 33);
  dc.LineTo(27, 9);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(2, 12, "가A");
}

struct Mapping {
  const char* name;
  int mode;
  SIZE windowExt, viewportExt;
  POINT windowOrg, viewportOrg;
  RECT rect;  // logical; empty: the clip box
};

void Apply(CDC& dc, const Mapping& m) {
  dc.SetMapMode(m.mode);
  if (m.mode == MM_ANISOTROPIC) {
    dc.SetWindowExt(m.windowExt);
    dc.SetViewportExt(m.viewportExt);
  }
  dc.SetWindowOrg(m.windowOrg);
  dc.SetViewportOrg(m.viewportOrg);
}

TEST(MemoryDC, GivesTheSamePictureAsDrawingDirectlyWhateverTheMapping) {
  const Mapping cases[] = {
      {"plain pixels, whole clip box", MM_TEXT, {}, {}, {0, 0}, {0, 0}, {}},
      {"plain pixels, part", MM_TEXT, {}, {}, {0, 0}, {0, 0}, {3, 5, 61, 47}},
      // Window extents 3 × 5 to 9 × 10 pixels, both origins moved: the
      // rectangle starts at device (14, 7).
      {"anisotropic", MM_ANISOTROPIC, {3, 5}, {9, 10}, {-7, 4}, {5, 3}, {-4, 6, 29, 40}},
      {"anisotropic, whole clip box", MM_ANISOTROPIC, {3, 5}, {9, 10}, {-7, 4}, {5, 3}, {}},
      // y grows upwards: the rectangle covers device rows 23 to 91.
      {"anisotropic, y flipped",
       MM_ANISOTROPIC,
       {3, 5},
       {9, -10},
       {-7, 4},
       {5, 95},
       {-4, 6, 29, 40}},
  };
  for (const Mapping& m : cases) {
    SCOPED_TRACE(m.name);
    constexpr COLORREF kBack = RGB(10, 200, 30);
    Canvas direct(120, 100), buffered(120, 100);
    for (Canvas* c : {&direct, &buffered}) {
      Apply(c->dc, m);
      c->dc.SetBkColor(kBack);
    }
    CRect rect = m.rect;
    if (rect.IsRectEmpty()) direct.dc.GetClipBox(&rect);
    // What the off-screen context does by hand: fill with the background
    // colour, then draw, all straight on the target.
    direct.dc.FillSolidRect(&rect, kBack);
    DrawScene(direct.dc);
    {
      CMemoryDC mem(&buffered.dc, CRect(m.rect).IsRectEmpty() ? nullptr : &m.rect);
      EXPECT_TRUE(mem.IsOffscreen());
      DrawScene(mem);
      EXPECT_EQ(buffered.At(60, 50), kMagenta) << "nothing reaches the target before the end";
    }
    // Inside the rectangle the same picture; outside it the target is
    // untouched.
    CRect device = rect;
    ::LPtoDP(direct.dc, reinterpret_cast<POINT*>(&device), 2);
    device.NormalizeRect();
    device.IntersectRect(device, CRect(0, 0, 120, 100));
    std::string why;
    EXPECT_EQ(Differences(direct, buffered, device, &why), 0) << why;
    int touched = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 120; ++x)
        if (!device.PtInRect({x, y}) && buffered.At(x, y) != kMagenta) ++touched;
    EXPECT_EQ(touched, 0);
  }
}

TEST(MemoryDC, OverAPrintingContextDrawsStraightOnItAndDeliversNothing) {
  Canvas target(40, 40, kWhite);
  target.dc.m_bPrinting = TRUE;
  const HDC handle = target.dc.GetSafeHdc();
  {
    CMemoryDC mem(&target.dc, CRect(0, 0, 40, 40));
    EXPECT_FALSE(mem.IsOffscreen());
    EXPECT_EQ(mem.GetSafeHdc(), handle);
    mem.SetPixel(5, 5, kBlack);
    EXPECT_EQ(target.At(5, 5), kBlack) << "drawn at once";
    // Whatever the target gets now stays: nothing is copied over it.
    ::SetPixel(handle, 7, 7, RGB(1, 2, 3));
  }
  EXPECT_EQ(target.At(7, 7), RGB(1, 2, 3));
  // The target's context was given back, not deleted.
  EXPECT_NE(::GetDeviceCaps(handle, BITSPIXEL), 0);
  EXPECT_EQ(::SetPixel(handle, 1, 1, kBlack), kBlack);
}

// ---- CBitButton

TEST_F(Host, BitButtonTakesTheSizeOfItsFaceWithoutMoving) {
  struct Case {
    UINT image;
    CSize size;
  };
  for (const Case& c : {Case{IDB_LOGIN_BUTTON, {82, 80}}, Case{IDB_REGISTER_BUTTON, {83, 52}}}) {
    SCOPED_TRACE(c.image);
    CBitButton button;
    ASSERT_TRUE(button.Create("LOGIN", WS_VISIBLE, CRect(31, 17, 40, 25), &host, 104));
    ASSERT_TRUE(button.SetImage(c.image));
    EXPECT_EQ(RectInParent(button), CRect(CPoint(31, 17), c.size));
  }
  CBitButton missing;
  ASSERT_TRUE(missing.Create("x", WS_VISIBLE, CRect(5, 6, 25, 26), &host, 105));
  EXPECT_FALSE(missing.SetImage(9999));
  EXPECT_EQ(RectInParent(missing), CRect(5, 6, 25, 26));
}

TEST_F(Host, BitButtonLooksTheSameInEveryState) {
  CBitButton button;
  ASSERT_TRUE(button.Create("LOGIN", WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), &host, 104));
  ASSERT_TRUE(button.SetImage(IDB_LOGIN_BUTTON));
  Canvas face(82, 80);
  DrawResource(face, IDB_LOGIN_BUTTON, LR_LOADMAP3DCOLORS);

  // Owner-draw requests in every state.
  struct Request {
    const char* name;
    UINT action, state;
  };
  for (const Request& r :
       {Request{"normal", ODA_DRAWENTIRE, 0}, Request{"pressed", ODA_SELECT, ODS_SELECTED},
        Request{"focused", ODA_FOCUS, ODS_FOCUS}, Request{"disabled", ODA_DRAWENTIRE, ODS_DISABLED},
        Request{"pressed and focused", ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}) {
    SCOPED_TRACE(r.name);
    Canvas canvas(82, 80);
    DRAWITEMSTRUCT dis{ODT_BUTTON, 104, 0, r.action, r.state, button, canvas.dc, {0, 0, 82, 80}, 0};
    button.DrawItem(&dis);
    std::string why;
    EXPECT_EQ(Differences(face, canvas, Whole(face), &why), 0) << why;
  }
  // The window itself, pressed and then disabled, painted by the platform.
  button.SetState(TRUE);
  Canvas pressed(82, 80);
  PrintClient(button, pressed);
  button.SetState(FALSE);
  button.EnableWindow(FALSE);
  Canvas disabled(82, 80);
  PrintClient(button, disabled);
  std::string why;
  EXPECT_EQ(Differences(face, pressed, Whole(face), &why), 0) << why;
  EXPECT_EQ(Differences(face, disabled, Whole(face), &why), 0) << why;

  // No background erase, and the cursor is left alone.
  Canvas erased(82, 80);
  EXPECT_NE(button.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(erased.dc.GetSafeHdc())), 0);
  EXPECT_EQ(erased.At(40, 40), kMagenta);
  const HCURSOR wait = ::LoadCursor(nullptr, IDC_WAIT);
  ::SetCursor(wait);
  EXPECT_EQ(button.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(button.GetSafeHwnd()),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  EXPECT_EQ(::GetCursor(), wait);
}

// ---- CZMEdit

TEST_F(Host, EditHasItsMarginsAndPaintsItsBackgroundThroughTheReflectedRequest) {
  struct Case {
    const char* name;
    bool setColour;
    COLORREF back;
  };
  for (const Case& c :
       {Case{"light grey", true, RGB(238, 238, 238)}, Case{"default", false, kWhite}}) {
    SCOPED_TRACE(c.name);
    CZMEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(10, 10, 153, 30), &host, 101));
    EXPECT_EQ(edit.GetStyle() & (WS_TABSTOP | ES_AUTOHSCROLL),
              static_cast<DWORD>(WS_TABSTOP | ES_AUTOHSCROLL));
    const LRESULT margins = edit.SendMessage(EM_GETMARGINS);
    EXPECT_EQ(LOWORD(margins), 5);
    EXPECT_EQ(HIWORD(margins), 5);
    if (c.setColour) edit.SetBackColor(c.back);

    // The colour request as the edit sends it to its parent.
    Canvas canvas(143, 20);
    canvas.dc.SetTextColor(RGB(9, 9, 9));
    const auto brush = reinterpret_cast<HBRUSH>(
        host.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.dc.GetSafeHdc()),
                         reinterpret_cast<LPARAM>(edit.m_hWnd)));
    ASSERT_NE(brush, nullptr);
    LOGBRUSH lb{};
    ::GetObject(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, c.back);
    EXPECT_EQ(canvas.dc.GetBkColor(), c.back);
    EXPECT_EQ(canvas.dc.GetTextColor(), kBlack);

    // And the field as it paints itself, with text in it.
    edit.SetWindowText("user1");
    Canvas painted(143, 20);
    PrintClient(edit, painted);
    EXPECT_EQ(painted.At(1, 1), c.back);
    EXPECT_EQ(painted.At(140, 18), c.back);
    int firstInk = -1;
    for (int x = 0; x < painted.Width() && firstInk < 0; ++x)
      for (int y = 0; y < painted.Height(); ++y)
        if (painted.At(x, y) != c.back) {
          firstInk = x;
          break;
        }
    EXPECT_GE(firstInk, 5) << "text starts after the left margin";
  }
  // A second colour replaces the first brush.
  CZMEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(10, 40, 153, 60), &host, 108));
  edit.SetBackColor(RGB(238, 238, 238));
  edit.SetBackColor(RGB(10, 20, 30));
  Canvas painted(143, 20);
  PrintClient(edit, painted);
  EXPECT_EQ(painted.At(70, 10), RGB(10, 20, 30));
}

// ---- CZMCheckbox

// Whether (x, y) is one of the tick's pixels: three strokes from (6, 8 + k)
// down to (8, 10 + k) and up to (12, 6 + k), end point left out.
bool OnTick(int x, int y) {
  for (int k = 0; k < 3; ++k) {
    if (x >= 6 && x <= 8 && y == 8 + k + (x - 6)) return true;
    if (x >= 8 && x <= 11 && y == 10 + k - (x - 8)) return true;
  }
  return false;
}

TEST_F(Host, CheckboxDrawsItsFramesTheTickWhenSetAndTheCaptionBeside) {
  CZMCheckbox box;
  ASSERT_TRUE(box.Create("아이디저장", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                         CRect(158, 260, 241, 280), &host, 105));
  for (int check : {BST_UNCHECKED, BST_CHECKED}) {
    SCOPED_TRACE(check == BST_CHECKED ? "set" : "clear");
    box.SetCheck(check);
    Canvas c(83, 20);
    PrintClient(box, c);
    // The outer frame (2, 3, 16, 17) and the inner one (3, 4, 15, 16).
    for (int x = 2; x <= 14; ++x) EXPECT_EQ(c.At(x, 3), RGB(160, 160, 160)) << x;
    for (int y = 3; y <= 15; ++y) EXPECT_EQ(c.At(2, y), RGB(160, 160, 160)) << y;
    for (int y = 3; y <= 16; ++y) EXPECT_EQ(c.At(15, y), kWhite) << y;
    for (int x = 2; x <= 15; ++x) EXPECT_EQ(c.At(x, 16), kWhite) << x;
    for (int x = 3; x <= 13; ++x) EXPECT_EQ(c.At(x, 4), RGB(105, 105, 105)) << x;
    for (int y = 4; y <= 14; ++y) EXPECT_EQ(c.At(3, y), RGB(105, 105, 105)) << y;
    for (int y = 4; y <= 15; ++y) EXPECT_EQ(c.At(14, y), RGB(227, 227, 227)) << y;
    for (int x = 3; x <= 14; ++x) EXPECT_EQ(c.At(x, 15), RGB(227, 227, 227)) << x;
    // Inside: the tick in black when set, white everywhere else.
    for (int y = 5; y <= 14; ++y)
      for (int x = 4; x <= 13; ++x) {
        const COLORREF want = check == BST_CHECKED && OnTick(x, y) ? kBlack : kWhite;
        EXPECT_EQ(c.At(x, y), want) << x << "," << y;
      }
    // Around the box the background is white; the caption starts 21 in.
    int firstInk = c.Width();
    for (int y = 0; y < c.Height(); ++y) {
      EXPECT_TRUE(c.IsWhite(0, y) && c.IsWhite(1, y)) << y;
      for (int x = 17; x < c.Width(); ++x)
        if (!c.IsWhite(x, y) && x < firstInk) firstInk = x;
    }
    EXPECT_GE(firstInk, 21);
    EXPECT_LT(firstInk, 30) << "the caption is there";
  }
}

// ---- CZMComboBox

TEST_F(Host, ComboDropDownIsAtLeastAHundredPixelsHigh) {
  // The dropped control rectangle spans the box and its list on Windows;
  // Wine's counts the list alone. Either way a box created 23 high drops
  // down as one created 100 high, and one created 150 high 50 pixels lower.
  auto droppedHeight = [&](int created) {
    CZMComboBox combo;
    EXPECT_TRUE(combo.Create(0, CRect(191, 198, 318, 198 + created), &host, 107));
    const DWORD style = combo.GetStyle();
    EXPECT_EQ(style & 3, static_cast<DWORD>(CBS_DROPDOWNLIST));
    EXPECT_TRUE(style & WS_TABSTOP);
    CRect dropped, box;
    combo.GetDroppedControlRect(&dropped);
    combo.GetWindowRect(&box);
    EXPECT_EQ(dropped.top, box.top);
    return dropped.Height();
  };
  const int hundred = droppedHeight(100);
  EXPECT_GT(hundred, 60);
  EXPECT_EQ(droppedHeight(23), hundred);
  EXPECT_EQ(droppedHeight(150), hundred + 50);
}

class ComboFace : public Host {
 protected:
  void SetUp() override {
    Host::SetUp();
    ASSERT_TRUE(combo.Create(WS_VISIBLE, CRect(191, 198, 318, 221), &host, 107));
    combo.GetClientRect(&client);
    arrow = std::make_unique<Canvas>(18, 18);
    DrawResource(*arrow, IDB_COMBO_ARROW, 0);
  }

  std::unique_ptr<Canvas> Render() {
    auto c = std::make_unique<Canvas>(client.Width(), client.Height());
    PrintClient(combo, *c);
    return c;
  }

  // The frame in the border colour, the arrow at (right - 20, top + 2).
  void ExpectFrameAndArrow(const Canvas& c) {
    const COLORREF border = RGB(131, 131, 131);
    const int w = c.Width(), h = c.Height();
    for (int x = 0; x < w; ++x) {
      EXPECT_EQ(c.At(x, 0), border) << x;
      EXPECT_EQ(c.At(x, h - 1), border) << x;
    }
    for (int y = 0; y < h; ++y) {
      EXPECT_EQ(c.At(0, y), border) << y;
      EXPECT_EQ(c.At(w - 1, y), border) << y;
    }
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 18; ++x)
        EXPECT_EQ(c.At(w - 20 + x, 2 + y), arrow->At(x, y)) << x << "," << y;
  }

  // Columns [from, to) of the text rows that hold anything but white.
  std::vector<int> InkColumns(const Canvas& c, int from, int to) {
    std::vector<int> cols;
    for (int x = from; x < to; ++x)
      for (int y = 1; y < c.Height() - 1; ++y)
        if (!c.IsWhite(x, y)) {
          cols.push_back(x);
          break;
        }
    return cols;
  }

  CZMComboBox combo;
  CRect client;
  std::unique_ptr<Canvas> arrow;
};

TEST_F(ComboFace, HasNoBorderOfItsOwnAndShowsFrameAndArrowOnlyWithoutSelection) {
  CRect window;
  combo.GetWindowRect(&window);
  EXPECT_EQ(client.Width(), window.Width());
  EXPECT_EQ(client.Height(), window.Height() + 2) << "a pixel more above and below";
  combo.AddString("000001111");
  ASSERT_EQ(combo.GetCurSel(), CB_ERR);
  auto c = Render();
  ExpectFrameAndArrow(*c);
  EXPECT_TRUE(InkColumns(*c, 1, c->Width() - 20).empty());
}

TEST_F(ComboFace, SelectedTextIsCutWithAnEllipsisBeforeTheArrow) {
  combo.AddString("000001111");
  combo.AddString("000002222 가나다라마바사아자차카타파하 000002222");
  EXPECT_EQ(combo.SelectItem(5), CB_ERR);
  EXPECT_EQ(combo.SelectItem(0), 0);
  auto shortText = Render();
  ExpectFrameAndArrow(*shortText);
  std::vector<int> ink = InkColumns(*shortText, 1, shortText->Width() - 20);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.front(), 4);

  EXPECT_EQ(combo.SelectItem(1), 1);
  auto longText = Render();
  ExpectFrameAndArrow(*longText);
  const int w = longText->Width();
  ink = InkColumns(*longText, 1, w - 20);
  ASSERT_FALSE(ink.empty());
  EXPECT_LT(ink.back(), w - 20);
  EXPECT_GT(ink.back(), w - 40) << "the text runs up to the arrow";
  // The last ink is the ellipsis: dots on one or two rows, not letters.
  int top = longText->Height(), bottom = -1;
  for (int x = ink.back() - 8; x <= ink.back(); ++x)
    for (int y = 1; y < longText->Height() - 1; ++y)
      if (!longText->IsWhite(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_LE(bottom - top, 2) << "rows " << top << " to " << bottom;
}

// ---- the view

class ViewLooks : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shown, as the steps tell themselves apart by what is visible.
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 520, 360, nullptr,
                               nullptr));
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER,
                            CRect(0, 0, 520, 360), &frame, IDW_PANE_FIRST));
    view.KillTimer(CChildView::kAutoLoginTimer);  // each test picks its step itself
  }

  std::unique_ptr<Canvas> Render() {
    auto c = std::make_unique<Canvas>(520, 360);
    PrintClient(view, *c);
    return c;
  }
  std::unique_ptr<Canvas> Background(UINT id) {
    auto c = std::make_unique<Canvas>(520, 360);
    DrawResource(*c, id, 0);
    return c;
  }

  CFrameWnd frame;
  CChildView view;
};

TEST_F(ViewLooks, WindowClassAndSteps) {
  EXPECT_EQ(::GetClassLongPtrA(view, GCL_STYLE),
            static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
  EXPECT_EQ(reinterpret_cast<HCURSOR>(::GetClassLongPtrA(view, GCLP_HCURSOR)),
            ::LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(::GetClassLongPtrA(view, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
  EXPECT_EQ(view.GetStyle() & WS_BORDER, 0u);

  std::string why;
  // The login step: its background alone.
  EXPECT_EQ(Differences(*Background(IDB_LOGIN_BG), *Render(), {0, 0, 520, 360}, &why), 0) << why;

  // The auto-login presentation: the grey notice over the login background.
  view.m_chkAutoLogin.SetCheck(BST_CHECKED);
  view.m_editId.ShowWindow(SW_HIDE);
  auto notice = Render();
  auto login = Background(IDB_LOGIN_BG);
  const CRect rc(170, 156, 415, 241);
  for (POINT p :
       {POINT{170, 156}, POINT{414, 156}, POINT{170, 240}, POINT{414, 240}, POINT{200, 198}})
    EXPECT_EQ(notice->At(p.x, p.y), RGB(216, 216, 216)) << p.x << "," << p.y;
  int changedOutside = 0, ink = 0;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 520; ++x) {
      const bool in = rc.PtInRect({x, y});
      if (!in && notice->At(x, y) != login->At(x, y)) ++changedOutside;
      if (in && notice->At(x, y) != RGB(216, 216, 216)) {
        ++ink;
        // The text sits around the middle of the rectangle.
        EXPECT_NEAR(y, 198, 12);
        EXPECT_NEAR(x, 292, 80);
      }
    }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_GT(ink, 20) << "자동로그인 중... is written";

  // The account step: its background alone, no notice although the box is set.
  view.ShowAccountStep();
  EXPECT_EQ(Differences(*Background(IDB_ACCOUNT_BG), *Render(), {0, 0, 520, 360}, &why), 0) << why;
}

TEST_F(ViewLooks, ShownOnTheDisplayItPaintsItsBackgroundUnderTheControls) {
  view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Canvas screen(520, 360);
  screen.CopyClient(frame);
  auto login = Background(IDB_LOGIN_BG);
  // Away from the controls the screen shows the background as it is.
  std::string why;
  EXPECT_EQ(Differences(*login, screen, {0, 0, 520, 150}, &why), 0) << why;
  EXPECT_EQ(Differences(*login, screen, {0, 290, 520, 360}, &why), 0) << why;
  // The LOGIN face sits at (327, 157) and the light grey ID field at (172, 159).
  Canvas face(82, 80);
  DrawResource(face, IDB_LOGIN_BUTTON, LR_LOADMAP3DCOLORS);
  EXPECT_EQ(screen.At(327 + 41, 157 + 5), face.At(41, 5));
  EXPECT_EQ(screen.At(314, 177), RGB(238, 238, 238));
}

}  // namespace
