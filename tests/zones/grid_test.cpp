// The grid zone in a real host window under Wine: sorting through header
// clicks, the scroll bar and its range, selection, column resizing, the
// wheel, and what it paints, read back pixel by pixel. The last group drives
// the real pointer of the display with xdotool.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/zones/mouse_input.h"
#include "zmzone/grid_obj.h"
#include "zmzone/zmzone.h"

namespace {

using zmtest::PumpPending;
using zmtest::PumpUntil;
using zmtest::Xdo;
using zmtest::XdoPoint;

// A frameless host at a known place on the screen, painting its children
// around them. Hidden until a test needs the screen.
class CHost : public CBaseWnd {
 public:
  // Creates the host as a parentless popup at the screen origin without WS_VISIBLE, so it stays
  // hidden; WS_CLIPCHILDREN keeps the host's own painting off child windows such as the grid's
  // scroll bar.
  bool Open(int w, int h) {
    return CreateEx(0, nullptr, L"grid host", WS_POPUP | WS_CLIPCHILDREN, 0, 0, w, h, nullptr,
                    nullptr);
  }
};

// Pixels of the host's zones as the host draws them, in client pixels.
class Picture {
 public:
  // Draws into an off-screen bitmap, so the host can stay hidden. The host's mapping mode is set
  // before OnDraw so zones draw in design units, and DPtoLP turns the client rectangle into that
  // design rectangle; afterwards the DC returns to MM_TEXT at origin 0 so At and Count read plain
  // client pixels.
  explicit Picture(CHost& host) {
    CRect client;
    host.GetClientRect(&client);
    CClientDC screen(&host);
    dc_.CreateCompatibleDC(&screen);
    bitmap_.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    old_ = dc_.SelectObject(&bitmap_);
    // Every pixel the host leaves undrawn reads as pure white, which the tests compare against
    // kWhite.
    dc_.FillSolidRect(&client, RGB(255, 255, 255));
    host.SetMapMode(&dc_);
    CRect design = client;
    dc_.DPtoLP(&design);
    host.OnDraw(&dc_, design);
    dc_.SetMapMode(MM_TEXT);
    dc_.SetWindowOrg(0, 0);
  }
  // Members are destroyed in reverse order, bitmap_ before dc_, so the original object is selected
  // back first and the bitmap is out of the DC when it is deleted.
  ~Picture() { dc_.SelectObject(old_); }
  COLORREF At(int x, int y) const { return dc_.GetPixel(x, y); }
  // Counts pixels exactly equal to c; rc's right and bottom edges are excluded.
  int Count(const RECT& rc, COLORREF c) const {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += At(x, y) == c;
    return n;
  }

 private:
  CDC dc_;
  CBitmap bitmap_;
  HGDIOBJ old_ = nullptr;
};

// QTY is stored as text even where the grid sorts it as a number.
WPacket Row(const wchar_t* name, const wchar_t* qty = L"0") {
  WPacket p(1003);
  p.AddString(L"NAME", name);
  p.AddString(L"QTY", qty);
  return p;
}

// Reads m_arrRow, the grid's display rows in shown order; a row without the field shows "?".
std::vector<std::wstring> Shown(const CGridObj& grid, const wchar_t* field = L"NAME") {
  std::vector<std::wstring> out;
  for (const WPacket& p : grid.m_arrRow) out.push_back(p.GetString(field, L"?"));
  return out;
}

constexpr int kNumeric = 1;  // this host's column type for numbers

// A grid of this host program: columns of its numeric type sort by number.
class CStockGrid : public CGridObj {
 public:
  // Header clicks sort through this method with a column's field name; a kNumeric column with that
  // field turns it into the number sort, so QTY sorts by value while NAME, and any field no column
  // carries, get the base text sort.
  void SortByString(const wchar_t* pszField) override {
    for (const ZCol_& col : m_arrCol)
      if (col.nType == kNumeric && wcscmp(col.szField, pszField) == 0)
        return SortByNumber(pszField);
    CGridObj::SortByString(pszField);
  }
};

// MAKELPARAM keeps 16 bits per coordinate, enough for this host's 640 × 240.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// A host of 640 × 240 pixels (its design size) with a grid at (10, 10,
// 310, 210): header 25, rows 22, the columns NAME (100) and QTY (80).
class GridTest : public ::testing::Test {
 protected:
  // In client pixels NAME spans x 10–110, QTY 110–190, and no column lies past 190; the header
  // takes y 10–35, so row r covers y 35 + 22r to 57 + 22r. Pushing the grid into m_listZone lets
  // the host route mouse messages and painting to it.
  void SetUp() override {
    ASSERT_TRUE(host.Open(640, 240));
    grid.Create(CRect(10, 10, 310, 210), &host);
    grid.AddCol(L"NAME", 100, L"", 0);
    grid.AddCol(L"수량", 80, L"QTY", kNumeric);
    host.m_listZone.push_back(&grid);
  }
  // The host holds bare zone pointers; emptying its list here, before the members are destroyed,
  // leaves it none to a destroyed grid.
  void TearDown() override { host.m_listZone.clear(); }

  // NAME and QTY carry the same text, so one table serves both sorts. GBN is a field no column
  // has, so it gets the base text sort, which keeps list order for names beginning with G: the
  // display starts as the list itself.
  void Fill(const std::vector<std::wstring>& names) {
    list.clear();
    for (const auto& n : names) list.push_back(Row(n.c_str(), n.c_str()));
    grid.SetList(&list);
    grid.SortByString(L"GBN");
  }
  // SendMessage runs the host's handler before returning, so checks right after a Send see its
  // effect without pumping.
  void Send(UINT m, WPARAM w, LPARAM l) { host.SendMessage(m, w, l); }
  // A y of 20 lies in the header, any y from 35 down in the rows.
  void Click(int x, int y) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    Send(WM_LBUTTONUP, 0, At(x, y));
  }
  // A second grid at (320, 10, 620, 210) with the column NAME and its own
  // list, after the first; 20 rows in each.
  void AddOtherGrid(CStockGrid& other, CPacketArray& otherList) {
    // With 20 rows each, both grids have a scroll range of 0–13, so a wheel step has room to move
    // either.
    other.Create(CRect(320, 10, 620, 210), &host);
    other.AddCol(L"NAME", 100, L"", 0);
    other.SetList(&otherList);
    host.m_listZone.push_back(&other);
    // The fixture's grid gets its list here, before its rows are added.
    grid.SetList(&list);
    for (int i = 0; i < 20; ++i) {
      grid.AddRow(Row(L"x"));
      other.AddRow(Row(L"y"));
    }
  }
  // The position is the display index of the top row in view.
  int Pos() { return grid.m_wndVScroll.GetScrollPos(); }
  // Mimics a scroll bar control: the code in the low word, the thumb position in the high word,
  // the bar's window in lParam.
  void Scroll(UINT code, int pos = 0) {
    Send(WM_VSCROLL, MAKEWPARAM(code, pos),
         reinterpret_cast<LPARAM>(grid.m_wndVScroll.GetSafeHwnd()));
  }

  // Declared first, so it outlives grid and list.
  CHost host;
  CStockGrid grid;
  CPacketArray list;
};

TEST_F(GridTest, ColumnsAndTheScrollBarAtCreation) {
  EXPECT_EQ(grid.m_arrCol[0].nIndex, 0);
  EXPECT_STREQ(grid.m_arrCol[0].szField, L"NAME") << "an empty field name is the title";
  EXPECT_EQ(grid.m_arrCol[1].nIndex, 1);
  EXPECT_STREQ(grid.m_arrCol[1].szField, L"QTY");
  // AddCol returns the new column's index; the 25-character title and 21-character field come back
  // cut to 20 characters.
  EXPECT_EQ(grid.AddCol(L"ABCDEFGHIJKLMNOPQRSTUVWXY", 40,
                        L"가나다라마바사아자차카타파하가나다라마바사", 0),
            2);
  EXPECT_STREQ(grid.m_arrCol[2].szTitle, L"ABCDEFGHIJKLMNOPQRST");
  EXPECT_STREQ(grid.m_arrCol[2].szField, L"가나다라마바사아자차카타파하가나다라마바");

  // The grid is a zone, not a window: its bar is a child of the host, with control id 2101.
  HWND bar = grid.m_wndVScroll.GetSafeHwnd();
  ASSERT_TRUE(bar);
  EXPECT_EQ(::GetParent(bar), host.GetSafeHwnd());
  EXPECT_EQ(::GetDlgCtrlID(bar), 2101);
  EXPECT_TRUE(::GetWindowLongW(bar, GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(grid.m_wndVScroll.GetStyle() & SBS_VERT);
  int lo = -1, hi = -1;
  grid.m_wndVScroll.GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  // Nothing to scroll: the bar stays, disabled.
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(::GetScrollBarInfo(bar, OBJID_CLIENT, &sbi));
  // rgstate[0] describes the whole bar; STATE_SYSTEM_UNAVAILABLE means it is disabled.
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  CRect rc;
  grid.m_wndVScroll.GetWindowRect(&rc);
  host.ScreenToClient(&rc);
  // The bar fills the grid's right strip, one system scroll bar width wide, over the full height,
  // header included.
  EXPECT_EQ(rc, CRect(310 - ::GetSystemMetrics(SM_CXVSCROLL), 10, 310, 210));
}

TEST_F(GridTest, HeaderClicksCycleTheSortOfTextsAndNumbers) {
  Fill({L"30", L"4", L"100"});
  struct Step {
    int x;  // header click
    int order;
    std::vector<std::wstring> shown;
  };
  // Per column the order cycles 1, -1, 0. As text "4" > "30" > "100" since '4' > '3' > '1', so
  // order 1 shows 4, 30, 100; QTY is kNumeric and sorts by value.
  const Step steps[] = {
      {50, 1, {L"4", L"30", L"100"}},   // NAME: text, descending
      {50, -1, {L"100", L"30", L"4"}},  // ascending
      {50, 0, {L"30", L"4", L"100"}},   // list order
      {150, 1, {L"100", L"30", L"4"}},  // QTY: numbers, descending
      {150, -1, {L"4", L"30", L"100"}}, {150, 0, {L"30", L"4", L"100"}},
  };
  for (const Step& s : steps) {
    Click(s.x, 20);
    EXPECT_EQ(grid.m_nSortOrder, s.order);
    EXPECT_EQ(grid.m_nSortCol, s.x < 110 ? 0 : 1);
    EXPECT_EQ(Shown(grid), s.shown) << "click at " << s.x << " order " << s.order;
  }
  // Another column continues the cycle where it stands.
  Click(50, 20);
  Click(150, 20);
  EXPECT_EQ(grid.m_nSortCol, 1);
  EXPECT_EQ(grid.m_nSortOrder, -1);
  // Right of the last column, and outside the zone, nothing happens.
  Click(250, 20);
  Click(400, 20);
  EXPECT_EQ(grid.m_nSortCol, 1);
  EXPECT_EQ(grid.m_nSortOrder, -1);
}

TEST_F(GridTest, CommasCountInNumbersAndGColumnsKeepListOrder) {
  list = {Row(L"a", L"1,200"), Row(L"b", L"300"), Row(L"c", L"-5")};
  grid.SetList(&list);
  // The order is set directly; SortByNumber sorts in it without cycling, so 1 puts 1,200, read as
  // 1200, first.
  grid.m_nSortOrder = 1;
  grid.SortByNumber(L"QTY");
  EXPECT_EQ(Shown(grid, L"QTY"), (std::vector<std::wstring>{L"1,200", L"300", L"-5"}));
  // The base class avoids CStockGrid's redirect of the kNumeric field; as text '3' > '1' > '-', so
  // 300 leads.
  grid.CGridObj::SortByString(L"QTY");  // as text: digit by digit
  EXPECT_EQ(Shown(grid, L"QTY"), (std::vector<std::wstring>{L"300", L"1,200", L"-5"}));

  // An empty field name makes the field GRADE; the column takes x 190–240, and every row gets a
  // GRADE equal to its NAME.
  grid.AddCol(L"GRADE", 50, L"", 0);
  for (auto& p : list) p.AddString(L"GRADE", p.GetString(L"NAME", L""));
  for (int i = 0; i < 3; ++i) {
    Click(200, 20);  // GRADE's header
    EXPECT_EQ(Shown(grid), (std::vector<std::wstring>{L"a", L"b", L"c"})) << grid.m_nSortOrder;
  }
}

TEST_F(GridTest, SelectionStaysOnItsRowThroughSortsAndAddedRows) {
  Fill({L"A", L"B", L"C"});
  Click(50, 40);  // the first row: A
  ASSERT_EQ(grid.m_nSelRow, 0);
  // Descending C B A puts A at 2, ascending and list order both at 0: the selection follows the
  // row, not the position.
  for (int expected : {2, 0, 0}) {  // descending, ascending, list order
    Click(50, 20);
    EXPECT_EQ(grid.m_nSelRow, expected) << "order " << grid.m_nSortOrder;
    EXPECT_EQ(grid.m_arrRow[grid.m_nSelRow].GetString(L"NAME", L""), L"A");
  }
  Click(50, 20);  // descending: C B A, A selected
  // New rows take their sorted place: D above C, "0" below A since '0' < 'A'. A moves from 2 to 3,
  // and the selection with it.
  grid.AddRow(Row(L"D"));
  grid.AddRow(Row(L"0"));
  EXPECT_EQ(Shown(grid), (std::vector<std::wstring>{L"D", L"C", L"B", L"A", L"0"}));
  EXPECT_EQ(grid.m_nSelRow, 3);
  // The host's own change to its list moves nothing until the next rebuild.
  list.erase(list.begin());
  EXPECT_EQ(grid.m_nSelRow, 3);
}

TEST_F(GridTest, RebuildsShowWhatTheHostChangedInItsList) {
  Fill({L"B", L"A"});
  Click(50, 20);                     // descending: B A
  list[0].SetString(L"NAME", L"0");  // the host edits B in place
  grid.AddRow(Row(L"C"));
  // C is not just inserted into B A: the display is rebuilt from the list, so B's new text "0"
  // sorts last.
  EXPECT_EQ(Shown(grid), (std::vector<std::wstring>{L"C", L"A", L"0"}));
  list.push_back(Row(L"Z"));  // and appends rows itself
  list.push_back(Row(L"D"));
  // Re-sorts in the current order (still 1) without cycling, taking in Z and D.
  grid.SortByString(L"NAME");
  EXPECT_EQ(Shown(grid), (std::vector<std::wstring>{L"Z", L"D", L"C", L"A", L"0"}));
  list.erase(list.begin() + 1);  // A
  grid.AddRow(Row(L"E"));
  EXPECT_EQ(Shown(grid), (std::vector<std::wstring>{L"Z", L"E", L"D", L"C", L"0"}));
}

TEST_F(GridTest, RowClicksSelectAndEmptyRowsClear) {
  Fill({L"A", L"B", L"C"});
  struct Case {
    int y;
    int sel;
  };
  // y 80 is in row 2 (79–101), y 60 in row 1; y 110 would be row 3, which three rows lack, so the
  // selection clears to -1.
  for (const Case& c : {Case{40, 0}, Case{80, 2}, Case{60, 1}, Case{110, -1}, Case{60, 1}}) {
    Click(200, c.y);
    EXPECT_EQ(grid.m_nSelRow, c.sel) << "y " << c.y;
  }
  Click(320, 60);  // another part of the host
  EXPECT_EQ(grid.m_nSelRow, 1);
  grid.SetList(nullptr);
  Click(200, 40);
  EXPECT_EQ(grid.m_nSelRow, 1) << "no list: clicks do nothing";
}

TEST_F(GridTest, ScrollRangeFollowsRowsAndEveryCodeMovesWithinIt) {
  grid.SetList(&list);
  for (int i = 0; i < 20; ++i) grid.AddRow(Row(std::to_wstring(i).c_str()));
  int lo = -1, hi = -1;
  grid.m_wndVScroll.GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  // Rows start at y 35 and the zone ends at 210: 175 pixels hold 7 whole rows of 22, so the top
  // row reaches 20 - 7 = 13.
  EXPECT_EQ(hi, 13) << "20 rows, 7 wholly in view";
  EXPECT_EQ(Pos(), 0) << "adding rows leaves the position";
  // The page of 9 rows asked for at creation could not exceed the range of
  // that moment (0 .. 0); the bar keeps a page of 1, so its position reaches
  // the range maximum and the last rows can be scrolled into view.
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_PAGE;
  ASSERT_TRUE(grid.m_wndVScroll.GetScrollInfo(&si));
  EXPECT_EQ(si.nPage, 1u);

  struct Case {
    int from;
    UINT code;
    int pos;
    int to;
  };
  // A page is 5 rows (7 → 2, 2 → 7); line and page steps clamp to 0–13; thumb codes take the high
  // word; SB_ENDSCROLL leaves the position.
  const Case cases[] = {
      {5, SB_LINEUP, 0, 4},          {0, SB_LINEUP, 0, 0},     {5, SB_LINEDOWN, 0, 6},
      {13, SB_LINEDOWN, 0, 13},      {3, SB_PAGEUP, 0, 0},     {7, SB_PAGEUP, 0, 2},
      {2, SB_PAGEDOWN, 0, 7},        {10, SB_PAGEDOWN, 0, 13}, {2, SB_THUMBTRACK, 9, 9},
      {2, SB_THUMBPOSITION, 11, 11}, {5, SB_TOP, 0, 0},        {5, SB_BOTTOM, 0, 13},
      {5, SB_ENDSCROLL, 0, 5},
  };
  for (const Case& c : cases) {
    grid.m_wndVScroll.SetScrollPos(c.from);
    Scroll(c.code, c.pos);
    EXPECT_EQ(Pos(), c.to) << "code " << c.code << " from " << c.from;
  }
  // A scroll bar that is not the grid's own does not move it.
  CStockGrid other;
  other.Create(CRect(320, 10, 620, 210), &host);
  grid.m_wndVScroll.SetScrollPos(4);
  Send(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(other.m_wndVScroll.GetSafeHwnd()));
  EXPECT_EQ(Pos(), 4);

  grid.m_wndVScroll.SetScrollPos(0);
  grid.ScrollEnd();
  EXPECT_EQ(Pos(), 13);
  // The click walk covers 8 rows, the last one partly shown.
  Click(200, 205);
  Click(200, 60);
  ASSERT_EQ(grid.m_nSelRow, 14);
  Click(200, 205);
  EXPECT_EQ(grid.m_nSelRow, -1) << "the eighth row in view is past the last row";
  grid.m_wndVScroll.SetScrollPos(0);
  Click(200, 205);
  EXPECT_EQ(grid.m_nSelRow, 7);
}

TEST_F(GridTest, ColumnEdgeHoverThenPressResizesInsteadOfSorting) {
  Fill({L"B", L"A"});
  Send(WM_MOUSEMOVE, 0, At(110, 20));  // on NAME's right edge
  EXPECT_TRUE(grid.m_bOverSep);
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEWE));
  // A press on the edge starts resizing column 0 instead of sorting; Fill set no sort column,
  // hence -1.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(110, 20));
  EXPECT_TRUE(grid.m_bResizing);
  EXPECT_EQ(grid.m_nResizeCol, 0);
  EXPECT_EQ(grid.m_nSortOrder, 0) << "no sort";
  EXPECT_EQ(grid.m_nSortCol, -1);

  struct Move {
    int x;
    int width;
  };
  // The width is pointer x minus the column's left edge 10, never below 3: 160 gives 150, 14 gives
  // 4, 12 and 2 give 3, 60 gives 50.
  for (const Move& m : {Move{160, 150}, Move{14, 4}, Move{12, 3}, Move{2, 3}, Move{60, 50}}) {
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(m.x, 20));
    EXPECT_EQ(grid.m_arrCol[0].nWidth, m.width) << "pointer at " << m.x;
  }
  Send(WM_LBUTTONUP, 0, At(60, 20));
  EXPECT_FALSE(grid.m_bResizing);
  EXPECT_FALSE(grid.m_bOverSep);
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(90, 20));
  EXPECT_EQ(grid.m_arrCol[0].nWidth, 50) << "the drag has ended";

  // Leaving the edge gives the arrow back; a click is then a sort again.
  Send(WM_MOUSEMOVE, 0, At(60, 20));
  EXPECT_TRUE(grid.m_bOverSep) << "60 is the edge now";
  Send(WM_MOUSEMOVE, 0, At(30, 20));
  EXPECT_FALSE(grid.m_bOverSep);
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
  Click(30, 20);
  EXPECT_EQ(grid.m_nSortOrder, 1);
  // Below the header an edge is no edge.
  Send(WM_MOUSEMOVE, 0, At(60, 50));
  EXPECT_FALSE(grid.m_bOverSep);
}

TEST_F(GridTest, WheelScrollsOnlyTheGridUnderThePointer) {
  CStockGrid other;
  CPacketArray otherList;
  AddOtherGrid(other, otherList);
  POINT overGrid{100, 100}, overOther{400, 100};
  host.ClientToScreen(&overGrid);
  host.ClientToScreen(&overOther);
  // WM_MOUSEWHEEL carries screen coordinates, hence ClientToScreen; -WHEEL_DELTA is one row down,
  // +WHEEL_DELTA one row up.
  const auto wheel = [&](POINT p, int delta) {
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(p.x, p.y));
  };
  wheel(overGrid, -WHEEL_DELTA);
  wheel(overGrid, -WHEEL_DELTA);
  EXPECT_EQ(Pos(), 2);
  wheel(overGrid, WHEEL_DELTA);
  EXPECT_EQ(Pos(), 1);
  wheel(overOther, -WHEEL_DELTA);
  EXPECT_EQ(Pos(), 1) << "over another zone";
  EXPECT_EQ(other.m_wndVScroll.GetScrollPos(), 1);
  // The local grid dies at the end of this body, before TearDown, so it leaves the zone list
  // first.
  host.m_listZone.pop_back();
}

TEST_F(GridTest, HiddenGridHidesItsScrollBarAndLayoutFollowsTheScale) {
  const auto shown = [&] { return (grid.m_wndVScroll.GetStyle() & WS_VISIBLE) != 0; };
  grid.SetVisible(false);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(grid.IsVisible());
  grid.SetVisible(true);
  EXPECT_TRUE(shown());

  // Design 640 × 240 shown at 960 × 360: scale 1.5.
  host.MoveWindow(0, 0, 960, 360, TRUE);
  PumpPending();
  ASSERT_FLOAT_EQ(host.m_fScaleX, 1.5f);
  // Layout rescales the bar: right 310 × 1.5 = 465, top 15, bottom 315, and the left is the design
  // left times 1.5, so the strip widens too.
  grid.Layout();
  CRect rc;
  grid.m_wndVScroll.GetWindowRect(&rc);
  host.ScreenToClient(&rc);
  const int strip = ::GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(rc, CRect(::MulDiv(310 - strip, 150, 100), 15, 465, 315));
}

// Text pixels blend with their background, so thresholds stand in for exact colours: Dark sums
// under 300 of 765, Light has every channel above 200.
bool Dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 300; }
bool Light(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200; }

int CountIf(const Picture& pic, const RECT& rc, bool (*pred)(COLORREF)) {
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) n += pred(pic.At(x, y));
  return n;
}

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGrey = RGB(220, 220, 220);

TEST_F(GridTest, HeaderFramesSortMarkAndSelectedRowPixels) {
  Fill({L"A", L"B", L"C"});
  Click(200, 60);  // B
  Click(50, 20);   // descending: C B A, B still selected, in the second row
  ASSERT_EQ(grid.m_nSelRow, 1);
  {
    Picture pic(host);
    EXPECT_EQ(pic.At(14, 22), kGrey) << "header background";
    EXPECT_EQ(pic.At(10, 20), RGB(200, 200, 200)) << "frame: light left edge";
    EXPECT_EQ(pic.At(60, 10), RGB(200, 200, 200)) << "light top edge";
    // x 109 and y 34 are the last pixels inside NAME's header (x 10–110, y 10–35); x 200 at 749 is
    // past the last column, where the frame still runs.
    EXPECT_EQ(pic.At(109, 20), RGB(125, 125, 125)) << "dark right edge";
    EXPECT_EQ(pic.At(60, 34), RGB(125, 125, 125)) << "dark bottom edge";
    EXPECT_EQ(pic.At(200, 34), RGB(125, 125, 125)) << "the frame after the last column";
    EXPECT_GT(CountIf(pic, CRect(30, 12, 90, 33), Dark), 5) << "the title";
    // The mark sits near the header's right edge: descending is dark at y 20, ascending at y 25.
    EXPECT_TRUE(Dark(pic.At(102, 20))) << "descending mark: its top edge";
    EXPECT_FALSE(Dark(pic.At(102, 25)));

    // Row 1 spans y 57–79; its fill runs across the columns to x 250.
    EXPECT_EQ(pic.At(12, 60), RGB(0, 0, 255)) << "selected row filled";
    EXPECT_EQ(pic.At(250, 75), RGB(0, 0, 255));
    EXPECT_GT(CountIf(pic, CRect(13, 58, 100, 78), Light), 5) << "its text in white";
    EXPECT_EQ(pic.At(12, 40), kWhite) << "other rows are not filled";
    EXPECT_GT(CountIf(pic, CRect(13, 36, 100, 56), Dark), 5) << "their text in black";
    EXPECT_EQ(pic.At(50, 101), kGrey) << "row line";
    EXPECT_EQ(pic.At(110, 90), kGrey) << "column line";
  }
  Click(50, 20);  // ascending
  Picture pic(host);
  EXPECT_TRUE(Dark(pic.At(102, 25))) << "ascending mark: its bottom edge";
  EXPECT_FALSE(Dark(pic.At(102, 20)));
}

// A grid of this host that draws its footer as a band.
class CFooterGrid : public CStockGrid {
 public:
  // Fills the bottom m_nFootHeight pixels of the zone, stopping 20 short of its right edge.
  void DrawSmry(CDC* pDC) override {
    ++calls;
    pDC->FillSolidRect(
        CRect(m_rcZone.left, m_rcZone.bottom - m_nFootHeight, m_rcZone.right - 20, m_rcZone.bottom),
        RGB(0, 128, 0));
  }
  int calls = 0;
};

TEST_F(GridTest, AnEmptyListDrawsEmptyRowsWithLinesNoListOnlyTheHeader) {
  CFooterGrid bare;
  bare.Create(CRect(320, 10, 620, 210), &host);
  bare.AddCol(L"NAME", 100, L"", 0);
  host.m_listZone.push_back(&bare);
  grid.SetList(&list);  // set, and empty
  {
    Picture pic(host);
    // With an empty list the column line runs the zone's height and row lines still appear, the
    // first at 57, row 0's bottom.
    for (int y : {40, 120, 205}) EXPECT_EQ(pic.At(110, y), kGrey) << "column line at y " << y;
    EXPECT_EQ(pic.At(50, 57), kGrey) << "the first row's line";
    EXPECT_EQ(pic.At(324, 22), kGrey) << "the bare grid's header";
    EXPECT_EQ(CountIf(pic, CRect(320, 36, 600, 210), [](COLORREF c) { return c != kWhite; }), 0)
        << "and nothing under it";
  }
  EXPECT_EQ(bare.calls, 0) << "no footer";
  // At height 0 DrawSmry was never called; at 30 one picture calls it once and the band covers y
  // 180–210.
  bare.SetFootHeight(30);
  {
    Picture pic(host);
    EXPECT_EQ(bare.calls, 1);
    EXPECT_EQ(pic.At(330, 200), RGB(0, 128, 0));
  }
  host.m_listZone.pop_back();
}

// ---- the real pointer on the virtual display

class GridMouseTest : public GridTest {
 protected:
  // The real pointer needs a shown window: it is shown, brought forward, focused and painted
  // before any xdotool command.
  void SetUp() override {
    GridTest::SetUp();
    host.ShowWindow(SW_SHOW);
    host.SetForegroundWindow();
    host.SetFocus();
    host.UpdateWindow();
  }
};

TEST_F(GridMouseTest, HeaderClicksCycleTheSort) {
  Fill({L"30", L"4", L"100"});
  struct Step {
    int x;
    int order;
    std::vector<std::wstring> shown;
  };
  // Each click a few pixels from the last, so no two make a double-click.
  const Step steps[] = {{130, 1, {L"100", L"30", L"4"}},
                        {140, -1, {L"4", L"30", L"100"}},
                        {150, 0, {L"30", L"4", L"100"}},
                        {40, 1, {L"4", L"30", L"100"}}};
  for (const Step& s : steps) {
    // The events arrive through the message queue, so the check waits in PumpUntil for the order
    // and rows.
    ASSERT_TRUE(Xdo("mousemove " + XdoPoint(host, s.x, 20) + " click 1"));
    EXPECT_TRUE(PumpUntil([&] { return grid.m_nSortOrder == s.order && Shown(grid) == s.shown; }))
        << "click at " << s.x << ": order " << grid.m_nSortOrder;
  }
}

TEST_F(GridMouseTest, DraggingAColumnEdgeWithTheSizingCursor) {
  Fill({L"B", L"A"});
  ASSERT_TRUE(Xdo("mousemove " + XdoPoint(host, 110, 20)));
  EXPECT_TRUE(PumpUntil([&] { return grid.m_bOverSep; }));
  CURSORINFO ci{};
  ci.cbSize = sizeof ci;
  ASSERT_TRUE(::GetCursorInfo(&ci));
  EXPECT_EQ(ci.hCursor, ::LoadCursor(nullptr, IDC_SIZEWE)) << "east-west cursor over the edge";

  // Pressing the edge at 110 and releasing at 60 leaves 60 - 10 = 50.
  ASSERT_TRUE(Xdo("mousedown 1 mousemove " + XdoPoint(host, 70, 22) + " mousemove " +
                  XdoPoint(host, 60, 20) + " mouseup 1"));
  EXPECT_TRUE(PumpUntil([&] { return grid.m_arrCol[0].nWidth == 50 && !grid.m_bResizing; }))
      << "width " << grid.m_arrCol[0].nWidth;
  EXPECT_EQ(grid.m_nSortOrder, 0) << "the press was no sort";

  ASSERT_TRUE(Xdo("mousemove " + XdoPoint(host, 30, 20)));
  EXPECT_TRUE(PumpUntil([&] { return !grid.m_bOverSep; }));
  ASSERT_TRUE(::GetCursorInfo(&ci));
  EXPECT_EQ(ci.hCursor, ::LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(GridMouseTest, WheelOverTheGridAndOverAnotherZone) {
  CStockGrid other;
  CPacketArray otherList;
  AddOtherGrid(other, otherList);
  // Under X, buttons 5 and 4 are wheel down and up: two steps down reach 2, one up returns to 1.
  ASSERT_TRUE(Xdo("mousemove " + XdoPoint(host, 200, 100) + " click 1 click 5 click 5"));
  EXPECT_TRUE(PumpUntil([&] { return Pos() == 2; })) << Pos();
  ASSERT_TRUE(Xdo("click 4"));
  EXPECT_TRUE(PumpUntil([&] { return Pos() == 1; })) << Pos();
  ASSERT_TRUE(Xdo("mousemove " + XdoPoint(host, 500, 100) + " click 5"));
  EXPECT_TRUE(PumpUntil([&] { return other.m_wndVScroll.GetScrollPos() == 1; }));
  EXPECT_EQ(Pos(), 1) << "the wheel over another zone leaves the grid";
  host.m_listZone.pop_back();
}

TEST_F(GridMouseTest, ScrollBarRepaintsAfterRowsAndScrollsARowOnItsArrow) {
  grid.SetList(&list);
  // Pending paints finish first, so the update region checked next comes only from the added rows.
  PumpPending();
  HWND bar = grid.m_wndVScroll.GetSafeHwnd();
  for (int i = 0; i < 20; ++i) grid.AddRow(Row(std::to_wstring(i).c_str()));
  EXPECT_TRUE(::GetUpdateRect(bar, nullptr, FALSE)) << "the bar repaints with the next paint";
  PumpPending();
  EXPECT_FALSE(::GetUpdateRect(bar, nullptr, FALSE));

  CRect rc;
  grid.m_wndVScroll.GetWindowRect(&rc);
  const int arrow = ::GetSystemMetrics(SM_CYVSCROLL);
  // The down arrow is the bar's bottom SM_CYVSCROLL pixels; its middle is clicked in screen
  // coordinates, as GetWindowRect gives.
  const std::string down = XdoPoint(POINT{rc.CenterPoint().x, rc.bottom - arrow / 2});
  ASSERT_TRUE(Xdo("mousemove " + down + " click 1"));
  EXPECT_TRUE(PumpUntil([&] { return Pos() == 1; })) << Pos();
  EXPECT_EQ(grid.m_arrRow[Pos()].GetString(L"NAME", L""), L"1") << "row 1 shows first";

  // ScrollEnd moves the thumb and marks the bar for repaint again.
  grid.ScrollEnd();
  EXPECT_EQ(Pos(), 13);
  EXPECT_TRUE(::GetUpdateRect(bar, nullptr, FALSE)) << "no thumb left at the old place";
}

}  // namespace
