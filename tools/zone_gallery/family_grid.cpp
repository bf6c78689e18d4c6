// The grid zones: a holdings table (code, 종목명, 수량, 현재가, 평가금액)
// longer than its zone, so it scrolls, and a short table of orders whose
// header shows a column taking its field from its title. Rows are wide
// packets as the trading screen gets them.
#include <cstdio>

#include "gallery.h"
#include "zmzone/grid_obj.h"

namespace {

// Quantity and price are long long so that their product, the evaluation amount, has room beyond
// int.
struct Holding {
  const wchar_t* code;
  const wchar_t* name;
  long long qty;
  long long price;
};

// Fourteen holdings; addrows cycles through them from the start.
constexpr Holding kHoldings[] = {
    {L"005930", L"삼성전자", 120, 71500},    {L"000660", L"SK하이닉스", 35, 131200},
    {L"035420", L"NAVER", 12, 201500},       {L"035720", L"카카오", 80, 47850},
    {L"005380", L"현대차", 20, 187300},      {L"051910", L"LG화학", 6, 455000},
    {L"006400", L"삼성SDI", 4, 398500},      {L"068270", L"셀트리온", 15, 176900},
    {L"105560", L"KB금융", 40, 58200},       {L"055550", L"신한지주", 55, 39650},
    {L"012330", L"현대모비스", 9, 221000},   {L"066570", L"LG전자", 25, 96300},
    {L"096770", L"SK이노베이션", 7, 118400}, {L"028260", L"삼성물산", 11, 112700},
};

// 1234567 → "1,234,567", as the server writes amounts.
std::wstring Grouped(long long v) {
  // The digits of the absolute value get a comma before each position whose remaining count is a
  // multiple of three: for 1234567 (seven digits) commas go before index 1 and index 4, giving
  // 1,234,567; the sign is put back in front.
  std::wstring digits = std::to_wstring(v < 0 ? -v : v), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += L',';
    out += digits[i];
  }
  return v < 0 ? L"-" + out : out;
}

// The quantity comes apart from the holding so that added rows can carry other quantities; EVAL is
// their product, e.g. 120 × 71500 gives 8,580,000.
WPacket HoldingPacket(const Holding& h, long long qty) {
  WPacket p(8003);
  p.AddString(L"CODE", h.code);
  p.AddString(L"JNAME", h.name);
  p.AddString(L"QTY", Grouped(qty));
  p.AddString(L"PRICE", Grouped(h.price));
  p.AddString(L"EVAL", Grouped(qty * h.price));
  return p;
}

constexpr GRID_COLTP kText = 0, kNumber = 1;

// Columns of the number type sort by number on a header click, the others by
// text: the host gives the column types their meaning.
class CHoldingsGrid : public CGridObj {
 public:
  // Every text sort of this grid, including grid sort 1 COL ORDER str, passes here: a field
  // matching a kNumber column is sorted by number, any other field by the base's text sort.
  void SortByString(const wchar_t* pszField) override {
    for (const ZCol_& col : m_arrCol)
      if (col.nType == kNumber && wcscmp(col.szField, pszField) == 0) return SortByNumber(pszField);
    CGridObj::SortByString(pszField);
  }
};

class CGridFamily : public CZoneFamily {
 public:
  const char* Name() const override { return "grid"; }

  std::vector<std::string> Help() const override {
    return {"grid addrows N      grid: appends N holdings to grid 1 (as AddRow does)",
            "grid sort G COL ORDER str|num  grid: sorts grid G (1-2) by column COL,",
            "                    ORDER 1 descending, -1 ascending, 0 list order",
            "grid end G          grid: scrolls grid G to its last rows",
            "grid clear G        grid: empties the list of grid G"};
  }

  void Build(CGalleryWnd& wnd, const CRect& rc) override {
    // Holdings: the upper part, more rows than fit.
    m_holdings.Create(CRect(rc.left, rc.top, rc.right, rc.top + 190), &wnd);
    m_holdings.AddCol(L"코드", 70, L"CODE", kText);
    m_holdings.AddCol(L"종목명", 150, L"JNAME", kText);
    m_holdings.AddCol(L"수량", 70, L"QTY", kNumber);
    m_holdings.AddCol(L"현재가", 100, L"PRICE", kNumber);
    m_holdings.AddCol(L"평가금액", 130, L"EVAL", kNumber);
    m_holdings.SetList(&m_holdingRows);
    // The rows go straight into the host's list rather than through AddRow; GBN names no column
    // here, so the sort below reaches the base's text sort.
    for (const Holding& h : kHoldings) m_holdingRows.push_back(HoldingPacket(h, h.qty));
    m_holdings.SortByString(L"GBN");
    wnd.AddZone(&m_holdings, Name(), "holdings", [this] { return State(m_holdings); });

    // Orders: a few rows under a lower header; the last column's field is
    // named like its title.
    m_orders.Create(CRect(rc.left, rc.top + 200, rc.right, rc.bottom), &wnd);
    m_orders.SetHdrHeight(22);
    m_orders.m_nRowHeight = 20;
    m_orders.AddCol(L"주문번호", 80, L"ODRNO");
    m_orders.AddCol(L"종목명", 150, L"JNAME");
    m_orders.AddCol(L"구분", 60, L"GUBUN");
    m_orders.AddCol(L"수량", 70, L"QTY");
    m_orders.AddCol(L"상태", 120, L"");
    m_orders.SetList(&m_orderRows);
    const struct {
      const wchar_t *no, *name, *side, *qty, *state;
    } orders[] = {{L"10231", L"삼성전자", L"매수", L"10", L"체결"},
                  {L"10232", L"카카오", L"매도", L"30", L"접수"},
                  {L"10233", L"LG화학", L"매수", L"1", L"매수실패"}};
    for (const auto& o : orders) {
      WPacket p(1006);
      p.AddString(L"ODRNO", o.no);
      p.AddString(L"JNAME", o.name);
      p.AddString(L"GUBUN", o.side);
      p.AddString(L"QTY", o.qty);
      p.AddString(L"상태", o.state);
      m_orders.AddRow(p);
    }
    wnd.AddZone(&m_orders, Name(), "orders", [this] { return State(m_orders); });
  }

  bool Command(CGalleryWnd&, const std::vector<std::string>& args, std::string& strError) override {
    if (args[0] != "grid") return false;
    const std::string usage = "usage: grid addrows N | sort G COL ORDER str|num | end G | clear G";
    std::vector<int> n;
    // Every numeric word from the third on is collected and the others are skipped, so grid sort 1
    // 2 1 num gives n = 1, 2, 1.
    for (size_t i = 2; i < args.size(); ++i) {
      int v = 0;
      if (ParseInt(args[i], &v)) n.push_back(v);
    }
    const std::string verb = args.size() > 1 ? args[1] : "";
    if (verb == "addrows" && args.size() == 3 && n.size() == 1 && n[0] >= 0) {
      for (int i = 0; i < n[0]; ++i) {
        // m_nAdded picks the holding, wrapping after fourteen, and the quantity 1 + (m_nAdded ×
        // 37) % 500: row 0 gets 1, row 1 gets 38, row 14 repeats the first holding with 19.
        const Holding& h = kHoldings[static_cast<size_t>(m_nAdded % std::size(kHoldings))];
        m_holdings.AddRow(HoldingPacket(h, 1 + (m_nAdded * 37) % 500));
        ++m_nAdded;
      }
      m_holdings.InvalidateObj();
      return true;
    }
    // The first number picks the grid, so a malformed addrows also ends here: grid addrows -1
    // finds no grid and gets the usage.
    CGridObj* pGrid = n.empty()   ? nullptr
                      : n[0] == 1 ? &m_holdings
                      : n[0] == 2 ? &m_orders
                                  : nullptr;
    if (!pGrid) {
      strError = usage;
      return true;
    }
    if (verb == "sort" && args.size() == 6 && n.size() == 3 &&
        (args[5] == "str" || args[5] == "num")) {
      // COL must index a column and ORDER be -1, 0 or 1, as Help describes.
      if (n[1] < 0 || n[1] >= static_cast<int>(pGrid->m_arrCol.size()) || n[2] < -1 || n[2] > 1) {
        strError = usage;
        return true;
      }
      // The column and order are stored before the sort and show in the dump as sortcol and order.
      pGrid->m_nSortCol = n[1];
      pGrid->m_nSortOrder = n[2];
      const wchar_t* field = pGrid->m_arrCol[static_cast<size_t>(n[1])].szField;
      if (args[5] == "num")
        pGrid->SortByNumber(field);
      else
        pGrid->SortByString(field);
    } else if (verb == "end" && args.size() == 3) {
      pGrid->ScrollEnd();
    } else if (verb == "clear" && args.size() == 3) {
      // The host's list is emptied through the grid's pointer and the selection reset; the GBN
      // sort and ScrollEnd follow, as after the first fill.
      pGrid->m_pList->clear();
      pGrid->m_nSelRow = -1;
      pGrid->SortByString(L"GBN");
      pGrid->ScrollEnd();
    } else {
      strError = usage;
      return true;
    }
    pGrid->InvalidateObj();
    return true;
  }

 private:
  // Counts, selection, sort and scroll, the column widths, and the code or
  // number of the first row shown (the texts last: they may hold spaces).
  static std::string State(CGridObj& grid) {
    // The first shown row is the vertical scroll position, or 0 when the grid has no scroll bar
    // window.
    const int first = grid.m_wndVScroll.m_hWnd ? grid.m_wndVScroll.GetScrollPos() : 0;
    std::string widths;
    for (const ZCol_& col : grid.m_arrCol)
      widths += (widths.empty() ? "" : ",") + std::to_string(col.nWidth);
    // rows counts the host's list, display the grid's own rows in m_arrRow.
    std::string state = "rows=" + std::to_string(grid.m_pList ? grid.m_pList->size() : 0) +
                        " display=" + std::to_string(grid.m_arrRow.size()) +
                        " sel=" + std::to_string(grid.m_nSelRow) +
                        " sortcol=" + std::to_string(grid.m_nSortCol) +
                        " order=" + std::to_string(grid.m_nSortOrder) +
                        " scroll=" + std::to_string(first) + " widths=" + widths;
    // first names the shown row by its value in the first column's field, only when that row
    // exists and there is a column.
    if (first >= 0 && first < static_cast<int>(grid.m_arrRow.size()) && !grid.m_arrCol.empty())
      state += " first=" + Utf8(grid.m_arrRow[static_cast<size_t>(first)].GetString(
                               grid.m_arrCol[0].szField, L""));
    return state;
  }

  // Members are destroyed in reverse order, so the grids, which reach these lists through the
  // pointers SetList gave them, go before the lists.
  CPacketArray m_holdingRows, m_orderRows;  // the host's rows, before the grids
  CHoldingsGrid m_holdings;
  CGridObj m_orders;
  // How many rows addrows has made; it steps through kHoldings and the quantities.
  int m_nAdded = 0;
};

}  // namespace

std::unique_ptr<CZoneFamily> MakeGridFamily() { return std::make_unique<CGridFamily>(); }
