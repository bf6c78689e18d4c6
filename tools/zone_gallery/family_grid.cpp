// The grid zones: a list of holdings whose number columns sort by number (a
// grid of this host overriding SortByString), a grid whose list is set but
// empty (rows keep their lines), and one without a list (only its header).
// `grid add N` appends rows through AddRow, `grid end` scrolls to the last.
#include "gallery.h"

namespace {

constexpr GRID_COLTP kText = 0, kNumber = 1;

// Columns of the number type sort by number, the others by text.
class CHoldingsGrid : public CGridObj {
 public:
  void SortByString(const wchar_t* pszField) override {
    for (const ZCol_& col : m_arrCol)
      if (col.nType == kNumber && wcscmp(col.szField, pszField) == 0) return SortByNumber(pszField);
    CGridObj::SortByString(pszField);
  }
};

WPacket Holding(int i) {
  static const wchar_t* names[] = {L"삼성전자", L"SK하이닉스",     L"현대차", L"NAVER",
                                   L"카카오",   L"LG에너지솔루션", L"기아",   L"셀트리온"};
  static const wchar_t* codes[] = {L"005930", L"000660", L"005380", L"035420",
                                   L"035720", L"373220", L"000270", L"068270"};
  WPacket p(1003);
  p.AddString(L"CODE", codes[i % 8]);
  p.AddString(L"NAME", names[i % 8]);
  p.AddInt64(L"QTY", (i * 37) % 500 + 1);
  const int price = 10000 + (i * 7919) % 700000;
  p.AddString(L"PRICE", std::to_wstring(price / 1000) + L"," +
                            std::wstring(3 - std::to_wstring(price % 1000).size(), L'0') +
                            std::to_wstring(price % 1000));
  p.AddString(L"GUBUN", i % 3 ? L"매수" : L"매도");
  return p;
}

void AddColumns(CGridObj& grid, bool bAll) {
  grid.AddCol(L"종목코드", 60, L"CODE", kText);
  grid.AddCol(L"종목명", 100, L"NAME", kText);
  if (!bAll) return;
  grid.AddCol(L"수량", 50, L"QTY", kNumber);
  grid.AddCol(L"가격", 70, L"PRICE", kNumber);
  grid.AddCol(L"구분", 50, L"GUBUN", kText);
}

class CGridFamily : public CZoneFamily {
 public:
  const char* Name() const override { return "grid"; }

  std::vector<std::string> Help() const override {
    return {"grid add N          grid: appends N holdings to the first grid (AddRow)",
            "grid end            grid: scrolls the first grid to its last rows"};
  }

  void Build(CGalleryWnd& wnd, const CRect& rc) override {
    m_holdings.Create(CRect(rc.left, rc.top, rc.left + 370, rc.bottom), &wnd);
    AddColumns(m_holdings, true);
    for (int i = 0; i < 24; ++i) m_list.push_back(Holding(i));
    m_holdings.SetList(&m_list);
    m_holdings.SortByString(L"GBN");
    // The range for the rows, the first rows in view.
    m_holdings.ScrollEnd();
    m_holdings.m_wndVScroll.SetScrollPos(0);
    m_holdings.m_nSelRow = 2;
    m_nNext = 24;

    const int x = rc.left + 380;
    m_empty.Create(CRect(x, rc.top, rc.right, rc.top + 140), &wnd);
    AddColumns(m_empty, false);
    m_empty.SetList(&m_emptyList);
    m_bare.Create(CRect(x, rc.top + 150, rc.right, rc.bottom), &wnd);
    AddColumns(m_bare, false);

    wnd.AddZone(&m_holdings, Name(), "holdings", [this] { return State(m_holdings); });
    wnd.AddZone(&m_empty, Name(), "empty", [this] { return State(m_empty); });
    wnd.AddZone(&m_bare, Name(), "nolist", [this] { return State(m_bare); });
  }

  bool Command(CGalleryWnd&, const std::vector<std::string>& args, std::string& strError) override {
    if (args[0] != "grid") return false;
    int n = 0;
    if (args.size() == 3 && args[1] == "add" && ParseInt(args[2], &n) && n >= 0) {
      for (int i = 0; i < n; ++i) m_holdings.AddRow(Holding(m_nNext++));
    } else if (args.size() == 2 && args[1] == "end") {
      m_holdings.ScrollEnd();
    } else {
      strError = "usage: grid add N, grid end";
    }
    return true;
  }

 private:
  static std::string State(CGridObj& grid) {
    int lo = 0, hi = 0;
    grid.m_wndVScroll.GetScrollRange(&lo, &hi);
    const int pos = grid.m_wndVScroll.GetScrollPos();
    std::string widths;
    for (const ZCol_& col : grid.m_arrCol)
      widths += (widths.empty() ? "" : ",") + std::to_string(col.nWidth);
    std::string state =
        "rows=" + std::string(grid.m_pList ? std::to_string(grid.m_pList->size()) : "none") +
        " shown=" + std::to_string(grid.m_arrRow.size()) +
        " sel=" + std::to_string(grid.m_nSelRow) + " sortcol=" + std::to_string(grid.m_nSortCol) +
        " order=" + std::to_string(grid.m_nSortOrder) + " pos=" + std::to_string(pos) +
        " range=" + std::to_string(lo) + "-" + std::to_string(hi) + " widths=" + widths;
    // The texts last: they may hold spaces.
    if (pos >= 0 && pos < static_cast<int>(grid.m_arrRow.size()))
      state += " first=" + Utf8(grid.m_arrRow[pos].GetString(L"NAME", L""));
    if (grid.m_nSelRow >= 0 && grid.m_nSelRow < static_cast<int>(grid.m_arrRow.size()))
      state += " selected=" + Utf8(grid.m_arrRow[grid.m_nSelRow].GetString(L"NAME", L""));
    return state;
  }

  CHoldingsGrid m_holdings;
  CGridObj m_empty, m_bare;
  CPacketArray m_list, m_emptyList;
  int m_nNext = 0;
};

}  // namespace

std::unique_ptr<CZoneFamily> MakeGridFamily() { return std::make_unique<CGridFamily>(); }
