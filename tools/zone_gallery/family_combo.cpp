// The combo zones: a stock list and an order-type list whose values differ
// from their texts. `combo choose` hands the list a click on an item as the
// message hook reports one, so the choice takes the user's own road.
#include "gallery.h"

namespace {

// Commands address the two combos by number, 1 for m_stock and 2 for m_order; State gives each
// one's line in the dump.
class CComboFamily : public CZoneFamily {
 public:
  const char* Name() const override { return "combo"; }

  std::vector<std::string> Help() const override {
    return {"combo open N        combo: opens the list of combo N (1-2)",
            "combo close N       combo: closes it",
            "combo choose N I    combo: opens the list of combo N and clicks its item I",
            "combo select N I    combo: sets the selection of combo N (no click)"};
  }

  void Build(CGalleryWnd& wnd, const CRect& rc) override {
    // The programs run from bin and find the arrow in ../images/buttons.
    wchar_t path[MAX_PATH];
    // GetModuleFileNameW returns the number of characters it wrote, which sizes the string;
    // cutting at the last slash or backslash leaves the program's folder, against which the
    // relative arrow path in State resolves.
    std::wstring dir(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
    ::SetCurrentDirectoryW(dir.substr(0, dir.find_last_of(L"\\/")).c_str());

    const CRect rcStock(rc.left + 10, rc.top + 10, rc.right - 10, rc.top + 30);
    m_stock.Create(rcStock, &wnd);
    for (const wchar_t* name : {L"삼성전자", L"SK하이닉스", L"카카오", L"NAVER", L"현대차",
                                L"LG에너지솔루션 우선주 (이름이 긴 종목)"})
      m_stock.AddString(name, L"");
    // Only the stock list gets a starting selection here.
    m_stock.SetSelectedIndex(0);

    const CRect rcOrder(rc.left + 10, rc.top + 70, rc.left + 130, rc.top + 90);
    m_order.Create(rcOrder, &wnd);
    // Each item's value is the second argument, so the order list's values differ from its texts,
    // while the stock items have empty values.
    m_order.AddString(L"지정가", L"00");
    m_order.AddString(L"시장가", L"03");
    m_order.AddString(L"조건부지정가", L"05");
    m_order.m_crCaption = RGB(0, 70, 160);

    wnd.AddZone(&m_order, Name(), "order", [this] { return State(m_order); });
    // Added last so that it paints over the order type it opens across.
    wnd.AddZone(&m_stock, Name(), "stock", [this] { return State(m_stock); });
  }

  bool Command(CGalleryWnd&, const std::vector<std::string>& args, std::string& strError) override {
    if (args[0] != "combo") return false;
    int n = 0, i = 0;
    // Only choose and select take the item I, as a fourth word; open and close take exactly three
    // words. For example, combo choose 2 1 gives n 2 and i 1, while combo open 1 5 is a usage
    // error.
    const bool bTwo = args.size() == 4 && (args[1] == "choose" || args[1] == "select");
    if ((args.size() != 3 && !bTwo) || !ParseInt(args[2], &n) || n < 1 || n > 2 ||
        (bTwo && !ParseInt(args[3], &i))) {
      strError = "usage: combo open|close N, combo choose|select N I";
      return true;
    }
    CComboObj& combo = n == 1 ? m_stock : m_order;
    if (args[1] == "open") {
      combo.m_list.Show();
    } else if (args[1] == "close") {
      combo.m_list.Hide();
    } else if (args[1] == "select") {
      combo.SetSelectedIndex(i);
    } else if (args[1] == "choose") {
      if (i < 0 || i >= combo.m_list.GetItemCount()) {
        strError = "no item " + args[3];
        return true;
      }
      combo.m_list.Show();
      CRect rcList;
      combo.m_list.GetWindowRect(&rcList);
      // The point is in screen coordinates taken from the list's window rectangle: 10 pixels in,
      // and for item i at top + 1 + i × kItemHeight + 9, so item 0 lands at top + 10. SendMessage
      // runs the list's handler before the command returns.
      const CPoint pt(rcList.left + 10, rcList.top + 1 + i * CComboListCtrl::kItemHeight + 9);
      combo.m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    } else {
      strError = "usage: combo open|close N, combo choose|select N I";
    }
    return true;
  }

 private:
  static std::string State(CComboObj& combo) {
    // The item is zeroed before GetSelectedItem fills it; its value and text go at the end of the
    // line.
    CBO_ITEM_ item{};
    combo.m_list.GetSelectedItem(item);
    // The texts last: they may hold spaces.
    std::string state =
        "sel=" + std::to_string(combo.m_list.GetSelectedIndex()) +
        " open=" + (combo.m_list.IsWindowVisible() ? "1" : "0") +
        " hover=" + std::to_string(combo.m_list.m_nHover) +
        " items=" + std::to_string(combo.m_list.GetItemCount()) +
        " arrow=" + std::to_string(combo.m_bmArrow.bmWidth) + "x" +
        std::to_string(combo.m_bmArrow.bmHeight) + " arrowfile=" +
        (::GetFileAttributesW(L"../images/buttons/combo.bmp") != INVALID_FILE_ATTRIBUTES ? "1"
                                                                                         : "0");
    if (combo.m_list.IsWindowVisible()) {
      CRect rc;
      combo.m_list.GetWindowRect(&rc);
      ::MapWindowPoints(nullptr, combo.m_list.GetParentHwnd(), reinterpret_cast<POINT*>(&rc), 2);
      state += " list=" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
               std::to_string(rc.right) + "," + std::to_string(rc.bottom);
    }
    state += " value=" + Utf8(item.szValue) + " text=" + Utf8(item.szText);
    return state;
  }

  CComboObj m_stock, m_order;
};

}  // namespace

std::unique_ptr<CZoneFamily> MakeComboFamily() { return std::make_unique<CComboFamily>(); }
