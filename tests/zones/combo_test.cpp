// The combo zone in a real host window under real input: items and values,
// the selection's limits, opening and closing by clicks (on the zone, on the
// list, elsewhere, on another program's window), the list's place at scale
// 1.5, the arrow from its file or from the library, and pixels of the zone
// and of the list's highlighted row.
#include "zmzone/combo_obj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/canvas.h"
#include "tests/zones/mouse_input.h"
#include "zmzone/base_wnd.h"
#include "zmzone/resource.h"

namespace {

using zmtest::BinDir;
using zmtest::Canvas;
using zmtest::Click;
using zmtest::Pump;
using zmtest::PumpUntil;

constexpr CPoint kHostAt{100, 100};  // the host's client origin on the screen
constexpr CRect kCombo{20, 20, 180, 40};

// A zone that writes down the presses on it, in design coordinates: what
// lies under an open list (a grid's rows, a button, in a real screen).
class ProbeZone : public CZoneObj {
 public:
  LRESULT DefWindowProcW(UINT message, WPARAM, LPARAM lParam) override {
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP) return 0;
    CPoint pt(lParam);
    DPtoLP(&pt);
    if (m_rcZone.PtInRect(pt)) (message == WM_LBUTTONDOWN ? presses : releases).push_back(pt);
    return 0;
  }
  std::vector<CPoint> presses, releases;
};

class Host : public CBaseWnd {};

std::unique_ptr<Host> g_pHost;

CPoint OnScreen(CPoint device) { return device + CSize(kHostAt.x, kHostAt.y); }

class ComboTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The programs run from bin, so the arrow file is ../images/buttons.
    ::SetCurrentDirectoryW(BinDir().c_str());
    g_pHost = std::make_unique<Host>();
    // Topmost, so that windows of tests running beside this one do not
    // come between the pointer and the host.
    g_pHost->CreateEx(WS_EX_TOPMOST, nullptr, L"combo host", WS_POPUP | WS_VISIBLE, kHostAt.x,
                      kHostAt.y, 600, 450, nullptr, nullptr);
  }
  static void TearDownTestSuite() { g_pHost.reset(); }

  void SetUp() override {
    ASSERT_TRUE(g_pHost->IsWindow());
    g_pHost->ResetZone(CRect(0, 0, 600, 450));
    combo = std::make_unique<CComboObj>();
    probe = std::make_unique<ProbeZone>();
    probe->Create(CRect(0, 40, 600, 450), g_pHost.get());
    ASSERT_TRUE(combo->Create(kCombo, g_pHost.get()));
    for (const wchar_t* s : {L"삼성전자", L"SK하이닉스", L"카카오"}) combo->AddString(s, L"");
    g_pHost->m_listZone.push_back(probe.get());
    g_pHost->m_listZone.push_back(combo.get());
    g_pHost->RedrawWindow();
  }
  void TearDown() override {
    g_pHost->m_listZone.clear();
    combo.reset();
    EXPECT_TRUE(CMsgHook::m_mapHookedWindows.empty());
    g_pHost->RedrawWindow();
  }

  CComboListCtrl& List() { return combo->m_list; }
  bool Open() { return List().IsWindowVisible(); }
  CRect ListInHost() {
    CRect rc;
    List().GetWindowRect(&rc);
    g_pHost->ScreenToClient(&rc);
    return rc;
  }
  // A screen point in the list's item i, at scale 1.
  CPoint OnItem(int i) {
    CRect rc;
    List().GetWindowRect(&rc);
    return CPoint(rc.left + 30, rc.top + 1 + i * 20 + 9);
  }

  std::unique_ptr<CComboObj> combo;
  std::unique_ptr<ProbeZone> probe;
};

TEST_F(ComboTest, ItemsKeepTheirTextAndValueWithinLimits) {
  const std::wstring k150(150, L'가');
  struct Case {
    const wchar_t *text, *value;
    std::wstring wantText, wantValue;
  } const cases[] = {
      {L"삼성전자", L"", L"삼성전자", L"삼성전자"},
      {L"NAVER", nullptr, L"NAVER", L"NAVER"},
      {L"LG에너지솔루션", L"001", L"LG에너지솔루션", L"001"},
      {k150.c_str(), k150.c_str(), std::wstring(119, L'가'), std::wstring(119, L'가')},
      {L"S&P 500", L"", L"S&P 500", L"S&P 500"},
  };
  CComboObj fresh;  // no window needed to collect items
  for (const Case& c : cases) fresh.AddString(c.text, c.value);
  ASSERT_EQ(fresh.m_list.GetItemCount(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const CBO_ITEM_& item = fresh.m_list.m_arrItem[i];
    EXPECT_EQ(std::wstring(item.szText), cases[i].wantText);
    EXPECT_EQ(std::wstring(item.szValue), cases[i].wantValue);
  }
}

TEST_F(ComboTest, SelectionIsLimitedToTheItems) {
  struct Case {
    int index, want;
  } const cases[] = {{1, 1}, {7, 2}, {-5, -1}, {2, 2}, {-1, -1}, {0, 0}};
  List().m_nHover = 1;
  for (const Case& c : cases) {
    combo->SetSelectedIndex(c.index);
    EXPECT_EQ(List().GetSelectedIndex(), c.want) << c.index;
  }
  EXPECT_EQ(List().m_nHover, 1) << "the highlight stays";

  CBO_ITEM_ item{};
  List().GetSelectedItem(item);
  EXPECT_EQ(std::wstring(item.szText), L"삼성전자");
  // After the items go, the old index names nothing: no text, no item.
  List().DeleteAllItems();
  CBO_ITEM_ untouched{};
  untouched.szText[0] = L'x';
  List().GetSelectedItem(untouched);
  EXPECT_EQ(std::wstring(untouched.szText), L"x");
  List().SetSelectedIndex(3, true);
  EXPECT_EQ(List().GetSelectedIndex(), -1);
  EXPECT_EQ(List().m_nHover, -1) << "with redraw the highlight follows";
}

TEST_F(ComboTest, ClicksOpenAndCloseTheList) {
  EXPECT_STREQ(List().GetRuntimeClass()->m_lpszClassName, "CComboListCtrl");
  EXPECT_EQ(List().GetDlgCtrlID(), 1245);
  EXPECT_EQ(List().GetParentHwnd(), g_pHost->GetSafeHwnd());
  EXPECT_FALSE(Open());

  const CPoint zone = OnScreen({100, 30});
  Click(zone.x, zone.y);
  ASSERT_TRUE(Open());
  EXPECT_EQ(ListInHost(), CRect(20, 40, 180, 100)) << "under the zone, 20 pixels per item";
  EXPECT_TRUE(List().m_hook.IsAttached());
  EXPECT_EQ(List().m_hook.m_hWndParent, g_pHost->GetSafeHwnd());
  EXPECT_NE(::GetActiveWindow(), List().GetSafeHwnd()) << "shown without activation";

  // On the zone again: the report closes it, the zone's own click opens it.
  Click(zone.x + 20, zone.y);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(List().m_hook.IsAttached());

  // Elsewhere on the host: closed, and that click is the host's as usual.
  const CPoint away = OnScreen({400, 300});
  Click(away.x, away.y);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(List().m_hook.IsAttached());
  EXPECT_EQ(probe->presses, (std::vector<CPoint>{{400, 300}}));

  // The right button toggles on the zone and does nothing elsewhere.
  Click(zone.x, zone.y, /*bRight=*/true);
  EXPECT_TRUE(Open());
  Click(away.x, away.y, /*bRight=*/true);
  EXPECT_TRUE(Open());
  Click(zone.x, zone.y, /*bRight=*/true);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(List().m_hook.IsAttached());
}

TEST_F(ComboTest, ChoosingAnItemClosesTheListAndTheClickEndsThere) {
  const CPoint zone = OnScreen({100, 30});
  Click(zone.x, zone.y);
  ASSERT_TRUE(Open());
  const CPoint item = OnItem(2);
  Click(item.x, item.y);
  EXPECT_FALSE(Open());
  EXPECT_EQ(List().GetSelectedIndex(), 2);
  CBO_ITEM_ chosen{};
  List().GetSelectedItem(chosen);
  EXPECT_EQ(std::wstring(chosen.szText), L"카카오");
  EXPECT_EQ(std::wstring(chosen.szValue), L"카카오");
  // What lay under the list sees neither the press nor its release.
  EXPECT_TRUE(probe->presses.empty());
  EXPECT_TRUE(probe->releases.empty());

  // The next click under where the list was is the host's again.
  Click(item.x, item.y);
  EXPECT_EQ(probe->presses.size(), 1u);
  EXPECT_EQ(probe->releases.size(), 1u);
}

TEST_F(ComboTest, APressOnTheListsScrollBarClosesItAndEndsThere) {
  const CPoint zone = OnScreen({100, 30});
  Click(zone.x, zone.y);
  ASSERT_TRUE(Open());
  CRect rc;
  List().GetWindowRect(&rc);
  Click(rc.right - 4, rc.top + 30);
  EXPECT_FALSE(Open());
  EXPECT_EQ(List().GetSelectedIndex(), -1) << "no item chosen";
  EXPECT_TRUE(probe->presses.empty());
  EXPECT_TRUE(probe->releases.empty());
}

TEST_F(ComboTest, AClosePacketToTheHostClosesTheList) {
  List().Show();
  ASSERT_TRUE(Open());
  WPacket other(999);
  other.SetInt64(L"CMD", 2);
  g_pHost->SetPacket(other);
  EXPECT_TRUE(Open()) << "another command";
  WPacket close(999);
  close.SetInt64(L"CMD", 1);
  g_pHost->SetPacket(close);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(List().m_hook.IsAttached());
}

TEST_F(ComboTest, AtScaleOneAndAHalfTheListOpensUnderTheScaledZoneWithItemsOf20Pixels) {
  g_pHost->ResetZone(CRect(0, 0, 400, 300));
  ASSERT_FLOAT_EQ(g_pHost->m_fScaleX, 1.5f);
  ASSERT_FLOAT_EQ(g_pHost->m_fScaleY, 1.5f);
  const CPoint zone = OnScreen({150, 45});
  Click(zone.x, zone.y);
  ASSERT_TRUE(Open());
  EXPECT_EQ(ListInHost(), CRect(30, 60, 270, 120));
  // The third item's row holds pixels 40 to 59 of the list, unscaled.
  CRect rc;
  List().GetWindowRect(&rc);
  Click(rc.left + 50, rc.top + 1 + 45);
  EXPECT_EQ(List().GetSelectedIndex(), 2);
  EXPECT_FALSE(Open());
}

TEST_F(ComboTest, AClickOnAnotherProgramsWindowClosesTheList) {
  zmtest::ClickTarget other(L"ZmComboTarget", 220, 150, 150, 100);
  ASSERT_TRUE(other.Started());
  HWND target = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (target = other.Find()) != nullptr; }, 20000));
  Pump(300);

  const CPoint zone = OnScreen({100, 30});
  Click(zone.x, zone.y);
  ASSERT_TRUE(Open());
  // The other program's window lies over part of the list: the click is
  // the other program's, and the list closes.
  CRect rc;
  List().GetWindowRect(&rc);
  ASSERT_TRUE(rc.PtInRect({260, 180}));
  Click(260, 180);
  EXPECT_FALSE(Open());
  EXPECT_EQ(List().GetSelectedIndex(), -1);

  ::PostMessageW(target, WM_CLOSE, 0, 0);
  ASSERT_EQ(::WaitForSingleObject(other.process.Get(), 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  ::GetExitCodeProcess(other.process.Get(), &code);
  EXPECT_EQ(code, 1u) << "the other program got its click";
}

// Writes a 24-bit bitmap file of one colour.
void WriteBitmapFile(const std::wstring& path, int cx, int cy, COLORREF c) {
  const int stride = (cx * 3 + 3) & ~3;
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = cx;
  ih.biHeight = cy;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + stride * cy;
  std::string pixels(stride * cy, '\0');
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      pixels[y * stride + x * 3] = char(GetBValue(c));
      pixels[y * stride + x * 3 + 1] = char(GetGValue(c));
      pixels[y * stride + x * 3 + 2] = char(GetRValue(c));
    }
  CKernelHandle file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  ::WriteFile(file.Get(), &fh, sizeof fh, &written, nullptr);
  ::WriteFile(file.Get(), &ih, sizeof ih, &written, nullptr);
  ::WriteFile(file.Get(), pixels.data(), DWORD(pixels.size()), &written, nullptr);
}

TEST_F(ComboTest, TheArrowComesFromItsFileElseFromTheLibrary) {
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"zm_combo_arrow\\";
  for (const wchar_t* d : {L"", L"with", L"with\\images", L"with\\images\\buttons", L"with\\run",
                           L"without", L"without\\run"})
    ::CreateDirectoryW((root + d).c_str(), nullptr);
  WriteBitmapFile(root + L"with\\images\\buttons\\combo.bmp", 24, 12, RGB(200, 30, 40));
  ::DeleteFileW((root + L"without\\images\\buttons\\combo.bmp").c_str());

  struct Case {
    const char* name;
    std::wstring dir;
    LONG cx, cy;
    bool bFromResource;
  } const cases[] = {
      {"the file the programs ship", BinDir(), 16, 16, false},
      {"another picture in its place", root + L"with\\run", 24, 12, false},
      {"no file", root + L"without\\run", 16, 16, true},
  };
  // The library's own picture, from the module that holds the zone's code.
  HMODULE hZone = nullptr;
  ASSERT_TRUE(::GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&CMsgHook::CallMouseProc), &hZone));
  CBitmap library;
  ASSERT_TRUE(library.Attach(
      ::LoadImageW(hZone, MAKEINTRESOURCEW(IDB_COMBO_ARROW), IMAGE_BITMAP, 0, 0, 0)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(::SetCurrentDirectoryW(c.dir.c_str()));
    g_pHost->m_listZone.clear();
    combo = std::make_unique<CComboObj>();
    ASSERT_TRUE(combo->Create(kCombo, g_pHost.get()));
    g_pHost->m_listZone.push_back(combo.get());
    EXPECT_EQ(combo->m_bmArrow.bmWidth, c.cx);
    EXPECT_EQ(combo->m_bmArrow.bmHeight, c.cy);
    g_pHost->RedrawWindow();
    auto screen = std::make_unique<Canvas>(*g_pHost);
    // The arrow sits 2 pixels inside the zone's top right corner.
    const int x0 = kCombo.right - c.cx - 2, y0 = kCombo.top + 2;
    if (c.cx == 24) {
      EXPECT_EQ(screen->Count(CRect(x0, y0, x0 + 24, y0 + 12), RGB(200, 30, 40)), 24 * 12);
    } else {
      Canvas want(16, 16);
      want.dc.DrawBitmap(&library, 0, 0, 16, 16);
      int same = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) same += screen->At(x0 + x, y0 + y) == want.At(x, y);
      EXPECT_EQ(same, 256);
    }
    // The box is as high as the arrow and 4 pixels.
    const int bottom = kCombo.top + c.cy + 4 - 1;
    EXPECT_EQ(screen->At(kCombo.left + 5, bottom), RGB(0, 0, 0));
    EXPECT_EQ(screen->At(kCombo.left + 5, bottom + 1), RGB(255, 255, 255));
  }
  ::SetCurrentDirectoryW(BinDir().c_str());
}

TEST_F(ComboTest, TheZoneShowsTheSelectedTextInItsCaptionColour) {
  constexpr COLORREF kCaption = RGB(200, 0, 0);
  combo->m_crCaption = kCaption;
  const CRect text(kCombo.left + 3, kCombo.top, kCombo.right - 16 - 4, kCombo.top + 20);
  const auto caption = [&](const Canvas& s, const CRect& rc) { return s.Count(rc, kCaption); };
  EXPECT_EQ(caption(*std::make_unique<Canvas>(*g_pHost), kCombo), 0) << "no selection, no text";

  combo->SetSelectedIndex(1);
  g_pHost->RedrawWindow();
  auto screen = std::make_unique<Canvas>(*g_pHost);
  EXPECT_GT(caption(*screen, text), 20) << "SK하이닉스 is written";
  EXPECT_EQ(caption(*screen, CRect(text.right, kCombo.top, kCombo.right, kCombo.bottom)), 0)
      << "nothing over the arrow";
  // The frame of the box.
  EXPECT_EQ(screen->At(kCombo.left, kCombo.top + 10), RGB(0, 0, 0));
  EXPECT_EQ(screen->At(kCombo.right - 1, kCombo.top + 10), RGB(0, 0, 0));
}

TEST_F(ComboTest, TheRowUnderThePointerIsHighlighted) {
  const CPoint zone = OnScreen({100, 30});
  Click(zone.x, zone.y);
  ASSERT_TRUE(Open());
  const CPoint item = OnItem(1);
  zmtest::MoveTo(item.x, item.y);
  ASSERT_EQ(List().m_nHover, 1);
  List().UpdateWindow();
  auto list = std::make_unique<Canvas>(List());
  CRect rc;
  List().GetClientRect(&rc);
  const auto count = [&](int row, COLORREF c) {
    return list->Count(CRect(0, row * 20, rc.right, std::min<int>(row * 20 + 20, rc.bottom)), c);
  };
  const COLORREF kBlue = RGB(30, 40, 235), kWhite = RGB(255, 255, 255), kInk = RGB(50, 50, 50);
  EXPECT_GT(count(1, kBlue), rc.right * 20 / 2) << "the hovered row is blue";
  EXPECT_GT(count(1, kWhite), 10) << "with white text";
  EXPECT_EQ(count(1, kInk), 0);
  for (int row : {0, 2}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(count(row, kBlue), 0);
    EXPECT_GT(count(row, kInk), 10) << "dark text on white";
  }
  // The highlight follows the pointer.
  const CPoint next = OnItem(0);
  zmtest::MoveTo(next.x, next.y);
  EXPECT_EQ(List().m_nHover, 0);
}

}  // namespace

namespace {

TEST(ZoneResources, TheSplitterCursorHasItsHotSpotOnTheLine) {
  HMODULE hZone = nullptr;
  ASSERT_TRUE(::GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&CMsgHook::CallMouseProc), &hZone));
  CIconHandle cursor(static_cast<HICON>(
      ::LoadImageW(hZone, MAKEINTRESOURCEW(IDC_SPLIT_HORZ), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE)));
  ASSERT_TRUE(cursor);
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(cursor.Get(), &info));
  CBitmap mask, colour;
  mask.Attach(info.hbmMask);
  colour.Attach(info.hbmColor);
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 16u);
  EXPECT_EQ(info.yHotspot, 15u);
  EXPECT_EQ(colour.GetSize(), CSize(32, 32));
}

}  // namespace
