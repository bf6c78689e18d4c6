// The button, tab and splitter families: two push buttons (one of them
// disabled) beside a group of four; a tab zone whose pages are a grid of
// quotes and a button group; two panes with a bar between them that the
// mouse drags. Presses print as "1145 ID 0", tab changes as "1147 ID TAB".
#include "gallery.h"
#include "zmzone/button_group_obj.h"
#include "zmzone/button_obj.h"
#include "zmzone/grid_obj.h"
#include "zmzone/tab_obj.h"
#include "zmzone/zone_splitter.h"

namespace {

// ---- buttons

class CButtonFamily : public CZoneFamily {
 public:
  const char* Name() const override { return "buttons"; }

  std::vector<std::string> Help() const override {
    return {"button text TEXT    buttons: the first button's caption (repaints at once)",
            "button enable 0|1   buttons: enables or disables the first button",
            "button shape N      buttons: the first button's shape, shown at the next paint"};
  }

  void Build(CGalleryWnd& wnd, const CRect& rc) override {
    m_order.Create(CRect(rc.left, rc.top, rc.left + 90, rc.top + 30), &wnd, 501, L"주문");
    m_order.SetShape(1);
    m_order.SetBgColor(RGB(64, 96, 176));
    m_order.SetBorderColor(RGB(32, 48, 112));
    m_order.SetTextColor(RGB(255, 255, 255));
    wnd.AddZone(&m_order, Name(), "order", [this] { return State(m_order); });

    m_cancel.Create(CRect(rc.left + 100, rc.top, rc.left + 190, rc.top + 30), &wnd, 502,
                    L"취소 (사용 안 함)");
    m_cancel.SetEnable(false);
    wnd.AddZone(&m_cancel, Name(), "cancel", [this] { return State(m_cancel); });

    m_group.Create(CRect(rc.left, rc.top + 40, rc.right, rc.top + 72), &wnd, 600);
    m_group.AddButton(L"매수", 70, 26, 0);
    m_group.AddButton(L"매도", 70, 26, 0);
    m_group.AddButton(L"정정", 70, 26, 1);
    m_group.AddButton(L"글자만", 70, 26, 2);
    wnd.AddZone(&m_group, Name(), "group", [this] {
      return "sel=" + std::to_string(m_group.m_nSel) +
             " ids=" + std::to_string(m_group.m_arrBtn.front().nID) + ".." +
             std::to_string(m_group.m_arrBtn.back().nID);
    });
  }

  bool Command(CGalleryWnd&, const std::vector<std::string>& args, std::string& strError) override {
    if (args[0] != "button") return false;
    int n = 0;
    if (args.size() >= 3 && args[1] == "text") {
      std::string text = args[2];
      for (size_t i = 3; i < args.size(); ++i) text += " " + args[i];
      m_order.SetText(Wide(text));
    } else if (args.size() == 3 && args[1] == "enable" && ParseInt(args[2], &n)) {
      m_order.SetEnable(n != 0);
    } else if (args.size() == 3 && args[1] == "shape" && ParseInt(args[2], &n)) {
      m_order.SetShape(n);
    } else {
      strError = "usage: button text TEXT | enable 0|1 | shape N";
    }
    return true;
  }

 private:
  static std::string State(const CButtonObj& b) {
    return "id=" + std::to_string(b.m_nCmdID) + " shape=" + std::to_string(b.m_nShape) +
           " enable=" + (b.m_bEnable ? "1" : "0") + " text=" + Utf8(b.m_strText);
  }

  CButtonObj m_order, m_cancel;
  CButtonGroupObj m_group;
};

// ---- tabs

class CTabFamily : public CZoneFamily {
 public:
  const char* Name() const override { return "tabs"; }

  std::vector<std::string> Help() const override {
    return {"tab set N           tabs: makes tab N current (as SetTab does: no repaint)",
            "tab padding N       tabs: the first drawn tab's inset, at the next paint"};
  }

  void Build(CGalleryWnd& wnd, const CRect& rc) override {
    m_tabs.Create(rc, &wnd, 700, 0);

    // The pages take their rectangles from the tab zone as tabs are added.
    m_quotes.Create(rc, &wnd);
    m_quotes.AddCol(L"종목", 80, L"JNAME");
    m_quotes.AddCol(L"현재가", 70, L"PRICE");
    m_quotes.AddCol(L"대비", 60, L"DIFF");
    m_quotes.SetList(&m_rows);
    const struct {
      const wchar_t *name, *price, *diff;
    } quotes[] = {{L"삼성전자", L"71,500", L"+300"},
                  {L"카카오", L"47,850", L"-150"},
                  {L"NAVER", L"201,500", L"0"},
                  {L"LG화학", L"455,000", L"+2,000"}};
    for (const auto& q : quotes) {
      WPacket p(1003);
      p.AddString(L"JNAME", q.name);
      p.AddString(L"PRICE", q.price);
      p.AddString(L"DIFF", q.diff);
      m_quotes.AddRow(p);
    }
    m_period.Create(rc, &wnd, 800);
    for (const wchar_t* text : {L"일", L"주", L"월", L"년"}) m_period.AddButton(text, 40, 24, 1);

    m_tabs.AddTab(L"시세", &m_quotes, 60, 22);
    m_tabs.AddTab(L"기간", &m_period, 60, 22);
    m_tabs.AddTab(L"빈 탭", nullptr, 60, 22);
    // Pages stay out of the host's list: the tab zone draws them and hands
    // them messages. The dump still tells them.
    wnd.AddZone(&m_tabs, Name(), "tabs", [this] {
      return "cur=" + std::to_string(m_tabs.m_nCurTab) +
             " strip=" + std::to_string(m_tabs.m_nTabHeight) +
             " padding=" + std::to_string(m_tabs.m_nPadding) +
             " quotes=" + (m_quotes.IsVisible() ? "1" : "0") +
             " period=" + (m_period.IsVisible() ? "1" : "0") +
             " periodsel=" + std::to_string(m_period.m_nSel);
    });
  }

  bool Command(CGalleryWnd&, const std::vector<std::string>& args, std::string& strError) override {
    if (args[0] != "tab") return false;
    int n = 0;
    if (args.size() == 3 && args[1] == "set" && ParseInt(args[2], &n))
      m_tabs.SetTab(n);
    else if (args.size() == 3 && args[1] == "padding" && ParseInt(args[2], &n))
      m_tabs.SetPadding(n);
    else
      strError = "usage: tab set N | padding N";
    return true;
  }

 private:
  CPacketArray m_rows;  // the grid's rows, before the grid
  CTabObj m_tabs;
  CGridObj m_quotes;
  CButtonGroupObj m_period;
};

// ---- splitter

// A pane that shows its own rectangle, so a drag's result can be read off.
class CPaneZone : public CZoneObj {
 public:
  CPaneZone(std::wstring strName, COLORREF crFill)
      : m_strName(std::move(strName)), m_crFill(crFill) {}

  void Draw(CDC* pDC, const CRect& rcZone) override {
    pDC->FillSolidRect(&rcZone, m_crFill);
    pDC->SetTextColor(RGB(0, 0, 0));
    CRect rcText = rcZone;
    const std::wstring text =
        m_strName + L"  " + std::to_wstring(rcZone.top) + L"–" + std::to_wstring(rcZone.bottom);
    pDC->DrawText(text, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

 private:
  std::wstring m_strName;
  COLORREF m_crFill;
};

// The host's part: the bar lies on the panes' boundary at every size. The
// zones see WM_SIZE before the host's scale follows, so the placing waits for
// a message of its own.
constexpr UINT UM_PLACE_BAR = WM_APP + 40;

class CGallerySplitter : public CZoneSplitter {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == UM_PLACE_BAR) {
      Place();
      return 0;
    }
    return CZoneSplitter::WindowProc(message, wParam, lParam);
  }
  void Place() {
    CRect rc1;
    m_pZone1->GetZone(rc1);
    CRect rc(rc1.left, rc1.bottom, rc1.right, rc1.bottom);
    m_pParent->LPtoDP(static_cast<RECT*>(&rc));
    MoveWindow(rc.left, rc.top, rc.Width(), m_nBarWidth);
  }
};

// Asks the bar to place itself again once the host has been resized.
class CBarPlacer : public CZoneObj {
 public:
  explicit CBarPlacer(CGallerySplitter& bar) : m_bar(bar) {}
  LRESULT DefWindowProcW(UINT message, WPARAM, LPARAM) override {
    if (message == WM_SIZE && m_bar.m_hWnd) m_bar.PostMessage(UM_PLACE_BAR);
    return 0;
  }

 private:
  CGallerySplitter& m_bar;
};

class CSplitterFamily : public CZoneFamily {
 public:
  const char* Name() const override { return "splitter"; }

  void Build(CGalleryWnd& wnd, const CRect& rc) override {
    const int middle = (rc.top + rc.bottom) / 2;
    m_upper.Create(CRect(rc.left, rc.top, rc.right, middle), &wnd);
    m_lower.Create(CRect(rc.left, middle, rc.right, rc.bottom), &wnd);
    wnd.AddZone(&m_upper, Name(), "upper", nullptr);
    wnd.AddZone(&m_lower, Name(), "lower", [this] { return BarState(); });
    m_placer.Create(CRect(), &wnd);
    wnd.AddZone(&m_placer, Name(), "placer", nullptr);
    if (m_bar.Create(&wnd, 0, &m_upper, &m_lower, 5, RGB(96, 96, 160))) m_bar.Place();
  }

 private:
  // Where the bar lies in the host's pixels, and whether it is being dragged.
  std::string BarState() {
    if (!m_bar.m_hWnd) return "nobar";
    CRect rc;
    m_bar.GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, m_bar.GetParentHwnd(), reinterpret_cast<POINT*>(&rc), 2);
    return "bar " + RectText(rc) + " dragging=" + std::to_string(m_bar.m_bDragging);
  }

  CPaneZone m_upper{L"위", RGB(226, 236, 248)};
  CPaneZone m_lower{L"아래", RGB(240, 232, 214)};
  CGallerySplitter m_bar;
  CBarPlacer m_placer{m_bar};
};

}  // namespace

std::unique_ptr<CZoneFamily> MakeButtonFamily() { return std::make_unique<CButtonFamily>(); }
std::unique_ptr<CZoneFamily> MakeTabFamily() { return std::make_unique<CTabFamily>(); }
std::unique_ptr<CZoneFamily> MakeSplitterFamily() { return std::make_unique<CSplitterFamily>(); }
