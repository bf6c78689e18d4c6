/*
 * Builds the trading screen from zones placed in a 1000 × 640 design space, then runs it from
 * three inputs: WM_COPYDATA deliveries from ZMX, zone commands from clicks, and a 250 ms timer.
 * Each delivery goes to the Model, whose Effect says which grids and whether the account bar to
 * refresh; the requests it returns are queued on the link and leave on a later UM_FLUSH. Orders
 * and cancels are read from the panel and the orders grid and go out through the same queue. In
 * script mode events, layouts and grid changes are printed as single UTF-8 lines on standard
 * output, a grid only when its text changed. Closing asks ZMX to end, waits for it, then destroys
 * the window and ends the message loop.
 */
#include "tools/trading_client/trader_wnd.h"

#include "packet/codepage.h"

#include <cstdio>
#include <cwchar>

namespace trader {

namespace {

const wchar_t kTitle[] = L"주마로-모의투자";
constexpr UINT_PTR kTickTimer = 1;
// Timer period; OnTimer counts ticks of this length, so 4 ticks make the one-second login poll and
// refresh_ms is divided by it.
constexpr UINT kTickMs = 250;
// How long EndSession lets ZmxLink::Close wait for ZMX to exit before reporting it still running.
constexpr DWORD kCloseWaitMs = 15000;

// The design layout: 1000 × 640 units, scaled to the client area.
const CRect kDesign(0, 0, 1000, 640);
// All rectangles below are in design units; the host maps them to pixels, so each zone keeps its
// share of the client area at any window size.
const CRect kAccountRc(8, 6, 992, 34);
const CRect kHoldingsRc(8, 40, 676, 330);
constexpr int kBarPx = 6;  // splitter thickness in pixels
const CRect kTabsRc(8, 336, 676, 632);
constexpr int kTabHeight = 24;
// The pages under the tab strip; the tab zone lays them out again whenever
// it moves.
const CRect kPageRc(kTabsRc.left, kTabsRc.top + kTabHeight, kTabsRc.right, kTabsRc.bottom);
const CRect kPanelTitleRc(690, 40, 992, 62);
const CRect kStockLabelRc(690, 70, 750, 92);
const CRect kComboRc(756, 70, 984, 92);
const CRect kQtyLabelRc(690, 102, 750, 124);
const CRect kQtyRc(756, 102, 984, 124);
const CRect kSideRc(686, 132, 992, 166);
const CRect kOrderRc(690, 176, 984, 206);
const CRect kCancelRc(690, 216, 984, 246);
const CRect kHintRc(690, 256, 992, 300);

constexpr UINT kSideBase = 200;  // buy 201, sell 202
constexpr UINT kOrderCmd = 301;
constexpr UINT kCancelCmd = 302;
// Control ids: the order and cancel buttons come back as these numbers in UM_ZONE_COMMAND, which
// OnZoneCommand compares against.
constexpr UINT kTabsId = 400;
// Child-control id of the real quantity edit created in CreateZones.
constexpr UINT kQtyEditId = 1201;
// Posted to ourselves: end the screen (and ZMX with it).
constexpr UINT UM_END = WM_APP + 2;

using zm::codepage::AnsiToWide;
using zm::codepage::WideToAnsi;
using zm::codepage::WideToUtf8;

// ANSI reaches UTF-8 by way of UTF-16, since the code page helpers only convert to and from wide
// text.
std::string AnsiToUtf8(std::string_view ansi) { return WideToUtf8(AnsiToWide(ansi)); }
// Grid rows are wide packets: the model's ANSI packet text is converted whole and parsed again as
// a WPacket.
WPacket ToWide(const Packet& p) { return WPacket(AnsiToWide(p.GetText())); }

// Rebuilds a grid's display rows after its list changed, in the order the
// user chose by its header (list order when none).
void ResortAsShown(CGridObj& grid) {
  // An out-of-range sort column, such as -1 before any header click, falls back to sorting by the
  // "GBN" field.
  const int col = grid.m_nSortCol;
  grid.SortByString(col >= 0 && col < static_cast<int>(grid.m_arrCol.size())
                        ? grid.m_arrCol[col].szField
                        : L"GBN");
}

// Formats a handle or pointer for script output, e.g. a window at address 0x1A2B prints as
// "0x1A2B".
std::string Hex(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
  return text;
}

// Space-separated left, top, right, bottom, e.g. kAccountRc gives "8 6 992 34".
std::string Rect(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
         " " + std::to_string(r.bottom);
}

// The grid's displayed rows as "cell|cell ; cell|cell".
std::string GridText(const CGridObj& grid) {
  std::wstring text;
  for (size_t i = 0; i < grid.m_arrRow.size(); ++i) {
    if (i) text += L" ; ";
    for (size_t c = 0; c < grid.m_arrCol.size(); ++c) {
      if (c) text += L"|";
      text += grid.m_arrRow[i].GetString(grid.m_arrCol[c].szField, L"");
    }
  }
  // The row count leads, so an empty grid prints "0: " and two rows of two columns print "2: a|b ;
  // c|d".
  return std::to_string(grid.m_arrRow.size()) + ": " + WideToUtf8(text);
}

// Each tuple is title, width, field name and type; the cast relies on kText and kNumber being the
// grid's own column-type values.
void AddCols(
    CGridObj& grid,
    std::initializer_list<std::tuple<const wchar_t*, int, const wchar_t*, ColumnType>> cols) {
  for (const auto& [title, width, field, type] : cols)
    grid.AddCol(title, width, field, static_cast<GRID_COLTP>(type));
}

}  // namespace

// The first column with this field name decides: a kNumber column sorts numerically, anything
// else, including an unknown field, sorts as text.
void CTraderGrid::SortByString(const wchar_t* field) {
  for (const ZCol_& col : m_arrCol) {
    if (std::wcscmp(col.szField, field) == 0 && col.nType == static_cast<GRID_COLTP>(kNumber)) {
      SortByNumber(field);
      return;
    }
  }
  CGridObj::SortByString(field);
}

// Fills the zone only when a background colour is set, so labels without one draw over whatever
// lies beneath; the text is inset 4 from the left edge.
void CLabelObj::Draw(CDC* pDC, const CRect& rcZone) {
  CRect r = rcZone;
  if (m_crBk != CLR_INVALID) {
    CBrush brush;
    brush.CreateSolidBrush(m_crBk);
    pDC->FillRect(&r, &brush);
  }
  r.left += 4;
  pDC->SetTextColor(m_crText);
  pDC->DrawText(m_text.c_str(), -1, &r,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

CTraderWnd::CTraderWnd(Options options) : m_opt(std::move(options)) {}

// Drops the host's pointers to the member zones.
CTraderWnd::~CTraderWnd() { m_listZone.clear(); }

void CTraderWnd::Emit(const std::string& utf8) {
  // Outside script mode nothing is written; the standard output handle is fetched once, on the
  // first call.
  if (!m_opt.script) return;
  static HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!out || out == INVALID_HANDLE_VALUE) return;
  // One line per event: line feeds in list fields are written out.
  std::string bytes;
  for (char c : utf8) {
    if (c == '\n')
      bytes += "\\n";
    else if (c == '\r')
      bytes += "\\r";
    else
      bytes += c;
  }
  bytes += '\n';
  DWORD written = 0;
  WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void CTraderWnd::EmitAnsi(const std::string& ansi) { Emit(AnsiToUtf8(ansi)); }

// The client area is the design size times scale, e.g. 1.5 gives 1500 × 960; AdjustWindowRectEx
// grows that to the outer frame size passed to CreateEx.
BOOL CTraderWnd::CreateScreen(double scale) {
  CRect frame(0, 0, static_cast<int>(kDesign.Width() * scale),
              static_cast<int>(kDesign.Height() * scale));
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  if (!CreateEx(0, nullptr, kTitle, style, 20, 20, frame.Width(), frame.Height(), nullptr, nullptr))
    return FALSE;
  ShowWindow(SW_SHOW);
  UpdateWindow();
  return TRUE;
}

int CTraderWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CBaseWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The link must know the window before Start and before any Send, since UM_FLUSH is posted to
  // it.
  m_link.SetWindow(m_hWnd);
  Emit("window " + Hex(m_hWnd));
  // The layout is in design units whatever size the window was made.
  ResetZone(kDesign);
  CreateZones();
  if (m_opt.start) {
    std::string error;
    if (m_link.Start(m_opt.zmx, error))
      Emit("started ZMX pid " + std::to_string(m_link.ZmxPid()));
    else
      Emit("error start-zmx " + error);
  }
  // The tick timer starts only after the zones exist, because every tick may send requests and
  // redraw.
  SetTimer(kTickTimer, kTickMs);
  return 0;
}

// Creates every zone in design units and registers them in the host's list; the tab pages are
// handed to the tab zone instead of the list.
void CTraderWnd::CreateZones() {
  m_account.Create(kAccountRc, this);
  m_account.m_crBk = RGB(238, 227, 197);
  ShowAccount();

  m_holdings.Create(kHoldingsRc, this);
  AddCols(m_holdings, {{L"종목코드", 90, L"CODE", kText},
                       {L"종목명", 150, L"NAME", kText},
                       {L"수량", 90, L"QTY", kNumber},
                       {L"현재가", 110, L"PRICE", kNumber},
                       {L"평가금액", 140, L"VALUE", kNumber}});
  m_holdings.SetList(&m_holdRows);

  m_panelTitle.Create(kPanelTitleRc, this);
  m_panelTitle.m_text = L"주문";
  m_panelTitle.m_crBk = RGB(217, 198, 158);
  m_stockLabel.Create(kStockLabelRc, this);
  m_stockLabel.m_text = L"종목";
  m_qtyLabel.Create(kQtyLabelRc, this);
  m_qtyLabel.m_text = L"수량";
  m_hint.Create(kHintRc, this);
  m_hint.m_crText = RGB(90, 90, 90);
  m_hint.m_text = L"주문 탭에서 주문을 골라 취소합니다";

  m_combo.Create(kComboRc, this);
  // Each entry shows "name code" and stores the bare code as its value, which PlaceOrder sends.
  for (const Stock& s : Stocks())
    m_combo.AddString((AnsiToWide(s.name) + L" " + AnsiToWide(s.code)).c_str(),
                      AnsiToWide(s.code).c_str());

  // The quantity: a real edit control, kept over its zone by the zone.
  CRect qty = kQtyRc;
  // The edit is a real child window, so its first position must be given in pixels.
  LPtoDP(&qty);
  auto* edit = new CEdit;  // owned by m_qty from SetWnd on
  edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, qty, this,
               kQtyEditId);
  m_qty.Create(kQtyRc, this);
  m_qty.SetWnd(edit);
  // Called after SetWnd, because ScaleEditFont does nothing while the zone has no window.
  ScaleEditFont();

  // The group's buttons are numbered from kSideBase; m_nSel 0 (the first button) is buy in
  // PlaceOrder.
  m_side.Create(kSideRc, this, kSideBase);
  m_side.AddButton(L"매수", 100, 28, 1);
  m_side.AddButton(L"매도", 100, 28, 1);
  m_order.Create(kOrderRc, this, kOrderCmd, L"주문");
  m_order.SetShape(1);
  m_cancel.Create(kCancelRc, this, kCancelCmd, L"주문취소");
  m_cancel.SetShape(1);

  m_tabs.Create(kTabsRc, this, kTabsId, 0);
  m_fills.Create(kPageRc, this);
  AddCols(m_fills, {{L"구분", 50, L"RES", kText},
                    {L"주문번호", 80, L"ODRNO", kNumber},
                    {L"종목코드", 80, L"CODE", kText},
                    {L"종목명", 130, L"NAME", kText},
                    {L"매매", 60, L"GUBUN", kText},
                    {L"수량", 80, L"QTY", kNumber},
                    {L"체결가", 100, L"PRICE", kNumber}});
  m_fills.SetList(&m_fillRows);
  m_orders.Create(kPageRc, this);
  AddCols(m_orders, {{L"주문번호", 90, L"ODRNO", kNumber},
                     {L"종목코드", 90, L"CODE", kText},
                     {L"종목명", 130, L"NAME", kText},
                     {L"매매", 60, L"GUBUN", kText},
                     {L"수량", 80, L"QTY", kNumber},
                     {L"가격", 100, L"PRICE", kNumber}});
  m_orders.SetList(&m_orderRows);
  m_messages.Create(kPageRc, this);
  AddCols(m_messages, {{L"구분", 100, L"KIND", kText}, {L"내용", 520, L"MSG", kText}});
  m_messages.SetList(&m_msgRows);
  m_tabs.AddTab(L"체결", &m_fills, 90, kTabHeight);
  m_tabs.AddTab(L"주문", &m_orders, 90, kTabHeight);
  m_tabs.AddTab(L"메시지", &m_messages, 90, kTabHeight);

  // Order here is the host's list order, matching the header's member list; the tab pages are
  // reached through m_tabs only.
  for (CZoneObj* zone : std::initializer_list<CZoneObj*>{
           &m_account, &m_holdings, &m_panelTitle, &m_stockLabel, &m_qtyLabel, &m_hint, &m_qty,
           &m_side, &m_order, &m_cancel, &m_tabs, &m_combo})
    m_listZone.push_back(zone);

  // The splitter window must exist before PlaceSplitter, which returns at once without it.
  m_splitter.Create(this, 0, &m_holdings, &m_tabs, kBarPx, RGB(128, 128, 128));
  PlaceSplitter();
}

// The edit's text grows and shrinks with the zones' text.
void CTraderWnd::ScaleEditFont() {
  if (!m_qty.m_pWnd) return;
  // Both the check below and CreatePointFont work in this size, so a resize that keeps the size
  // leaves the current font.
  const int size = GetFontHeight(100, 160);
  if (size == m_nEditFontSize) return;
  CFont font;
  if (!font.CreatePointFont(size, L"굴림")) return;
  m_qty.m_pWnd->SetFont(&font);
  m_editFont = std::move(font);  // the old one goes once the edit uses the new
  m_nEditFontSize = size;
}

// The bar sits under the holdings; the tabs start below it.
void CTraderWnd::PlaceSplitter() {
  // Goes design → pixels → design so the bar is exactly kBarPx pixels tall at any scale; e.g. if
  // design units map to pixels at 1.5, a holdings bottom of 330 puts the bar at 495–501 px and the
  // tabs' top at 334 design units.
  if (!m_splitter.GetSafeHwnd()) return;
  CRect hold;
  m_holdings.GetZone(hold);
  CRect bar(hold.left, hold.bottom, hold.right, hold.bottom);
  LPtoDP(&bar);
  bar.bottom = bar.top + kBarPx;
  // The tabs begin where the bar ends, in design units.
  CRect below(bar.left, bar.bottom, bar.right, bar.bottom);
  DPtoLP(&below);
  CRect tabs;
  m_tabs.GetZone(tabs);
  // The tab zone is moved only when its top really changes, sparing a relayout of its pages on
  // every call.
  if (tabs.top != below.top) {
    tabs.top = below.top;
    m_tabs.SetZone(tabs);
  }
  m_splitter.MoveWindow(bar.left, bar.top, bar.Width(), bar.Height());
  // Remembered so OnPaint can tell when a splitter drag has moved the holdings' bottom.
  m_nSplitY = hold.bottom;
}

void CTraderWnd::EmitLayout() {
  if (!m_opt.script) return;
  // Converts client-pixel rectangles to screen coordinates, so a script can aim clicks at them
  // directly.
  auto screen = [&](CRect r) {
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    return CRect(a.x, a.y, b.x, b.y);
  };
  auto zone = [&](const char* name, CZoneObj& z) {
    CRect r;
    z.GetZone(r);
    LPtoDP(&r);
    Emit(std::string("layout ") + name + " " + Rect(screen(r)));
  };
  CRect client;
  GetClientRect(&client);
  Emit("layout client " + Rect(screen(client)));
  zone("account", m_account);
  zone("holdings", m_holdings);
  zone("combo", m_combo);
  zone("qty", m_qty);
  zone("order", m_order);
  zone("cancel", m_cancel);
  zone("tabs", m_tabs);
  // The buy and sell buttons as the group lays them out.
  CRect side;
  m_side.GetZone(side);
  // Recomputes the group's own layout: m_nGap before each button, m_nTopMargin from the group's
  // top, buttons side by side.
  int x = side.left;
  for (size_t i = 0; i < m_side.m_arrBtn.size(); ++i) {
    const BT_INFO_& b = m_side.m_arrBtn[i];
    x += m_side.m_nGap;
    CRect r(x, side.top + m_side.m_nTopMargin, x + b.nWidth,
            side.top + m_side.m_nTopMargin + b.nHeight);
    x = r.right;
    LPtoDP(&r);
    Emit(std::string("layout ") + (i == 0 ? "buy" : "sell") + " " + Rect(screen(r)));
  }
  // The tabs where a click hits them.
  CRect tabs;
  m_tabs.GetZone(tabs);
  // Tabs are taken to start 5 units in and 1 unit down from the tab zone's corner, each as wide
  // and tall as added.
  x = tabs.left + 5;
  for (size_t i = 0; i < m_tabs.m_arrTab.size(); ++i) {
    const ZBtn_& t = m_tabs.m_arrTab[i];
    CRect r(x, tabs.top + 1, x + t.nWidth, tabs.top + 1 + t.nHeight);
    x = r.right;
    LPtoDP(&r);
    Emit("layout tab" + std::to_string(i) + " " + Rect(screen(r)));
  }
  // Header cells and the first rows of every grid.
  for (auto [name, grid] : {std::pair<const char*, CGridObj*>{"holdings", &m_holdings},
                            {"fills", &m_fills},
                            {"orders", &m_orders},
                            {"messages", &m_messages}}) {
    CRect g;
    grid->GetZone(g);
    int cx = g.left;
    for (const ZCol_& col : grid->m_arrCol) {
      CRect r(cx, g.top, cx + col.nWidth, g.top + grid->m_nHdrHeight);
      cx = r.right;
      LPtoDP(&r);
      Emit(std::string("layout ") + name + "." + WideToUtf8(col.szField) + " " + Rect(screen(r)));
    }
    // Only the first three row slots are printed, whether or not the grid holds that many rows.
    for (int row = 0; row < 3; ++row) {
      const int top = g.top + grid->m_nHdrHeight + row * grid->m_nRowHeight;
      CRect r(g.left, top, g.right, top + grid->m_nRowHeight);
      LPtoDP(&r);
      Emit(std::string("layout ") + name + ".row" + std::to_string(row) + " " + Rect(screen(r)));
    }
  }
  CRect bar;
  // GetWindowRect is already in screen coordinates, so no conversion is needed here.
  m_splitter.GetWindowRect(&bar);
  Emit("layout splitter " + Rect(bar));
}

void CTraderWnd::OnSize(UINT nType, int cx, int cy) {
  CBaseWnd::OnSize(nType, cx, cy);
  // A zero width or height, as when minimised, leaves layout, font and output untouched.
  if (cx <= 0 || cy <= 0) return;
  ScaleEditFont();
  PlaceSplitter();
  Invalidate(FALSE);
  // The new places first: "size" tells a reader they are all out.
  EmitLayout();
  Emit("size " + std::to_string(cx) + " " + std::to_string(cy));
}

void CTraderWnd::OnPaint() {
  // A splitter drag moved the boundary: the tabs start below the bar again.
  if (m_holdings.m_rcZone.bottom != m_nSplitY) {
    PlaceSplitter();
    EmitLayout();
    Emit("split " + std::to_string(m_nSplitY));
  }
  CBaseWnd::OnPaint();
}

// Handles the screen's own messages before the host sees them; only mouse and other window
// messages fall through to CBaseWnd.
LRESULT CTraderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UM_FLUSH:
      m_link.Flush([this](const std::string& text) { EmitAnsi("send " + text); });
      return 0;
    case UM_CLOSE_REQUEST:
      // ZMX waits for this message to be handled: end after it returns.
      Emit("2137");
      PostMessage(UM_END);
      return 0;
    case UM_END:
      EndSession(true);
      return 0;
    case UM_ZONE_COMMAND:
      OnZoneCommand(static_cast<UINT>(wParam));
      return 0;
    case UM_TAB_CHANGE:
      Emit("tab " + std::to_string(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      // The zones act on every press: a second quick press is one more.
      message = WM_LBUTTONDOWN;
      break;
    default:
      break;
  }
  const LRESULT result = CBaseWnd::WindowProc(message, wParam, lParam);
  // Header clicks sort, row clicks select: the grids tell nobody.
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) EmitGrids();
  return result;
}

BOOL CTraderWnd::OnCopyData(HWND /*hFromWnd*/, COPYDATASTRUCT* cds) {
  // Nothing in here sends to ZMX: it waits for us with its lock held.
  ZmxLink::DeliveryScope scope(m_link);
  // A chunk that does not end a delivery yields nothing; only the joined delivery reaches the
  // model.
  if (auto d = m_link.OnCopyData(cds)) OnDelivery(*d);
  return TRUE;
}

void CTraderWnd::OnDelivery(const ZmxLink::Delivery& d) {
  EmitAnsi("recv " + std::to_string(d.data) + " " + d.text);
  // The model decides what changed and what to ask next; this window only shows and forwards it.
  const Model::Effect e = m_model.OnDelivery(d.data, d.text);
  EmitAnsi(e.line);
  // Send only queues and posts UM_FLUSH, so no request leaves while the delivery scope is open.
  for (const std::string& r : e.requests) m_link.Send(r);  // queued, sent after this handler
  ShowModel(e);
}

void CTraderWnd::ShowModel(const Model::Effect& e) {
  if (e.login || e.account) ShowAccount();
  if (e.holdings) {
    // Holdings and orders are rebuilt whole from the model, then put back into the user's sort
    // order.
    m_holdRows.clear();
    for (const Packet& p : m_model.Holdings()) m_holdRows.push_back(ToWide(p));
    ResortAsShown(m_holdings);
    m_holdings.InvalidateObj();
  }
  if (e.orders) {
    m_orderRows.clear();
    for (const Packet& p : m_model.Orders()) m_orderRows.push_back(ToWide(p));
    ResortAsShown(m_orders);
    // The orders grid is a tab page, so the tab zone is the one invalidated.
    m_tabs.InvalidateObj();
  }
  if (e.fills) {
    // Starts at the row count already listed, so only the model's new fills and messages are
    // appended, then scrolled into view.
    for (size_t i = m_fillRows.size(); i < m_model.Fills().size(); ++i)
      m_fills.AddRow(ToWide(m_model.Fills()[i]));
    m_fills.ScrollEnd();
    m_tabs.InvalidateObj();
  }
  if (e.messages) {
    for (size_t i = m_msgRows.size(); i < m_model.Messages().size(); ++i)
      m_messages.AddRow(ToWide(m_model.Messages()[i]));
    m_messages.ScrollEnd();
    m_tabs.InvalidateObj();
  }
  EmitGrids();
}

void CTraderWnd::ShowAccount() {
  const Summary& s = m_model.GetSummary();
  // An empty account shows as "-" both on screen and in the script line.
  const std::string acct = m_model.Account().empty() ? "-" : m_model.Account();
  const std::string text = "계좌 " + acct + "   예수금 " + Grouped(s.cash) + "   평가 " +
                           Grouped(s.value) + "   합계 " + Grouped(s.total) + "   " +
                           (m_model.IsLogin() ? "로그인" : "접속 대기");
  m_account.m_text = AnsiToWide(text);
  if (m_account.m_pParent) m_account.InvalidateObj();
  // The script line carries the raw numbers, not the grouped ones shown on screen.
  EmitAnsi("account " + acct + " " + std::to_string(s.cash) + " " + std::to_string(s.value) + " " +
           std::to_string(s.total) + " login " + (m_model.IsLogin() ? "1" : "0"));
}

void CTraderWnd::EmitGrids() {
  for (auto [name, grid] : {std::pair<const char*, CGridObj*>{"holdings", &m_holdings},
                            {"fills", &m_fills},
                            {"orders", &m_orders},
                            {"messages", &m_messages}}) {
    // GridText never returns an empty string, so the first call prints every grid and later calls
    // only those whose rows or selection changed.
    const std::string text = GridText(*grid) + " sel " + std::to_string(grid->m_nSelRow);
    std::string& shown = m_shown[name];
    if (shown == text) continue;
    shown = text;
    Emit(std::string("grid ") + name + " " + text);
  }
}

void CTraderWnd::OnZoneCommand(UINT id) {
  Emit("command " + std::to_string(id));
  if (id == kOrderCmd)
    PlaceOrder();
  else if (id == kCancelCmd)
    CancelSelected();
}

// Shows an input error as a message row without going through the model, and reports it to the
// script as "invalid".
void CTraderWnd::LocalMessage(const char* kind, const char* text) {
  Packet row(0);
  row.AddString("KIND", kind);
  row.AddString("MSG", text);
  m_messages.AddRow(ToWide(row));
  m_messages.ScrollEnd();
  m_tabs.InvalidateObj();
  EmitAnsi(std::string("invalid ") + text);
  EmitGrids();
}

void CTraderWnd::PlaceOrder() {
  const int sel = m_combo.m_list.GetSelectedIndex();
  CBO_ITEM_ item{};
  if (sel >= 0) m_combo.m_list.GetSelectedItem(item);
  wchar_t qtyText[32] = {};
  m_qty.m_pWnd->GetWindowText(qtyText, 32);
  // Empty or non-numeric text parses as 0 and is rejected below like a zero quantity.
  const long long qty = std::wcstoll(qtyText, nullptr, 10);
  if (sel < 0) return LocalMessage("주문오류", "종목을 선택해 주세요");
  if (qty <= 0) return LocalMessage("주문오류", "수량을 입력해 주세요");
  // Any selection other than the first button, including none, sends a sell.
  const bool buy = m_side.m_nSel == 0;
  m_link.Send(request::Order(buy, WideToAnsi(item.szValue), qty));
}

void CTraderWnd::CancelSelected() {
  // The index is into the displayed rows, which follow the user's sort, so the row read is the one
  // the user sees selected.
  const int sel = m_orders.m_nSelRow;
  if (sel < 0 || sel >= static_cast<int>(m_orders.m_arrRow.size()))
    return LocalMessage("취소오류", "취소할 주문을 주문 탭에서 골라 주세요");
  const WPacket& row = m_orders.m_arrRow[sel];
  // Missing fields become 0 or an empty code rather than stopping the cancel.
  m_link.Send(request::Cancel(row.GetInt64(L"ODRNO", 0), WideToAnsi(row.GetString(L"CODE", L"")),
                              row.GetInt64(L"QTY", 0)));
}

void CTraderWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTickTimer) return CBaseWnd::OnTimer(nIDEvent);
  ++m_nTicks;
  if (!m_bFrameSeen && m_link.Frame()) {
    m_bFrameSeen = true;
    Emit("frame " + Hex(m_link.Frame()));
  }
  // Until logged in, ask for the login state every second.
  if (m_bFrameSeen && !m_model.IsLogin() && m_nTicks % 4 == 0 && !m_link.Waiting())
    m_link.Send(request::LoginState());
  if (m_opt.refresh_ms > 0 && m_model.IsLogin() &&
      m_nTicks % std::max(1, m_opt.refresh_ms / int(kTickMs)) == 0)
    m_link.Send(request::Query(101));
  // Requests that found no frame yet.
  if (m_link.Waiting()) PostMessage(UM_FLUSH);
  // The exit is reported once, and only for a ZMX this screen started.
  if (!m_bZmxExitSeen && m_opt.start) {
    if (auto code = m_link.ZmxExitCode()) {
      m_bZmxExitSeen = true;
      Emit("zmx-exited " + std::to_string(*code));
    }
  }
}

// Ends the screen; with tellZmx, ZMX is asked to close (2137) and awaited.
void CTraderWnd::EndSession(bool tellZmx) {
  // Close pumps messages while it waits, so a WM_CLOSE or UM_END arriving then must not start a
  // second ending.
  if (m_bEnding) return;
  m_bEnding = true;
  KillTimer(kTickTimer);
  if (tellZmx && m_link.ZmxRunning()) {
    const bool ended = m_link.Close(kCloseWaitMs);
    if (auto code = m_link.ZmxExitCode())
      Emit("zmx-exited " + std::to_string(*code));
    else if (!ended)
      Emit("error zmx-still-running");
  }
  Emit("closed");
  DestroyWindow();
}

void CTraderWnd::OnClose() { EndSession(true); }

void CTraderWnd::OnDestroy() {
  m_listZone.clear();
  CBaseWnd::OnDestroy();
  // Destroying the screen also ends the message loop.
  PostQuitMessage(0);
}

}  // namespace trader
