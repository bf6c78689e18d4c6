// The plain zones: labelled boxes that count their clicks and light up under
// the mouse (the last one with a text longer than itself, cut at its edge),
// and a zone window carrying an edit control that follows the scale.
#include "gallery.h"

namespace {

class CLabelZone : public CZoneObj {
 public:
  CLabelZone(std::wstring strText, COLORREF crFill)
      : m_strText(std::move(strText)), m_crFill(crFill) {}

  void Draw(CDC* pDC, const CRect& rcZone) override {
    CBrush brush(m_bHot ? RGB(255, 236, 179) : m_crFill);
    pDC->FillRect(&rcZone, &brush);
    // The outline on the zone's last pixels, in device units: in design
    // units the last row may round onto the clip edge and vanish.
    CRect rcDevice = rcZone;
    pDC->LPtoDP(&rcDevice);
    {
      const int nSaved = pDC->SaveDC();
      pDC->SetMapMode(MM_TEXT);
      pDC->SetWindowOrg(0, 0);
      pDC->SetViewportOrg(0, 0);
      CPen pen(PS_SOLID, 1, RGB(96, 96, 96));
      CSelection selPen(*pDC, pen);
      DrawBox(pDC, CRect(rcDevice.left, rcDevice.top, rcDevice.right - 1, rcDevice.bottom - 1));
      pDC->RestoreDC(nSaved);
    }
    pDC->SetTextColor(RGB(0, 0, 0));
    CRect rcText = rcZone;
    rcText.left += 6;
    pDC->DrawText(m_strText + L" (" + std::to_wstring(m_nClicks) + L")", &rcText,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  }

  LRESULT DefWindowProcW(UINT message, WPARAM, LPARAM lParam) override {
    if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN) return 0;
    CPoint pt(lParam);
    DPtoLP(&pt);
    const bool bInside = m_rcZone.PtInRect(pt);
    if (message == WM_LBUTTONDOWN && bInside) {
      ++m_nClicks;
      InvalidateObj();
    } else if (message == WM_MOUSEMOVE && bInside != m_bHot) {
      m_bHot = bInside;
      InvalidateObj();
    }
    return 0;
  }

  std::string State() const {
    return "text=" + Utf8(m_strText) + " clicks=" + std::to_string(m_nClicks) +
           " hot=" + (m_bHot ? "1" : "0");
  }

  std::wstring m_strText;

 private:
  COLORREF m_crFill;
  int m_nClicks = 0;
  bool m_bHot = false;
};

// The zone window of an edit control whose text follows the zones' font size.
class CEditZone : public CZoneWndObj {
 public:
  // The edit lets go of the font before the font goes.
  ~CEditZone() override {
    if (m_pWnd && m_pWnd->m_hWnd) m_pWnd->SetFont(static_cast<HFONT>(nullptr), FALSE);
  }
  LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) override {
    CZoneWndObj::DefWindowProcW(message, wParam, lParam);
    if (message == WM_SIZE && m_pWnd && LOWORD(lParam) && HIWORD(lParam)) UpdateFont();
    return 0;
  }
  void UpdateFont() {
    // The host's scale is set before the zones see WM_SIZE.
    const int nSize = GetFontSz();
    if (nSize == m_nFontSize) return;
    CFont font;
    font.CreatePointFont(nSize, L"굴림");
    m_pWnd->SetFont(&font);
    m_font = std::move(font);  // the old one goes once the edit uses the new
    m_nFontSize = nSize;
  }

 private:
  CFont m_font;
  int m_nFontSize = 0;
};

class CBasicFamily : public CZoneFamily {
 public:
  const char* Name() const override { return "basic"; }

  std::vector<std::string> Help() const override {
    return {"label N TEXT        basic: sets the text of label N (1-3)",
            "edit TEXT           basic: sets the text of the edit control"};
  }

  void Build(CGalleryWnd& wnd, const CRect& rc) override {
    const struct {
      const wchar_t* text;
      COLORREF fill;
    } labels[] = {{L"현재가", RGB(225, 238, 252)},
                  {L"수량", RGB(226, 244, 226)},
                  {L"이 라벨의 글은 옆 존으로 넘치지 않습니다", RGB(250, 228, 228)}};
    const int width = (rc.Width() - 10) / 3;
    for (int i = 0; i < 3; ++i) {
      auto zone = std::make_unique<CLabelZone>(labels[i].text, labels[i].fill);
      const int left = rc.left + i * (width + 5);
      zone->Create(CRect(left, rc.top, left + width, rc.top + 40), &wnd);
      CLabelZone* pZone = zone.get();
      wnd.AddZone(pZone, Name(), "label" + std::to_string(i + 1),
                  [pZone] { return pZone->State(); });
      m_labels.push_back(std::move(zone));
    }

    const CRect rcEdit(rc.left, rc.top + 52, rc.right, rc.top + 80);
    m_edit.Create(rcEdit, &wnd);
    auto edit = std::make_unique<CWnd>();
    CRect rcDevice = rcEdit;
    wnd.LPtoDP(&rcDevice);
    if (edit->CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"종목코드 005930",
                       WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rcDevice, &wnd, 201)) {
      m_edit.SetWnd(edit.release());
      m_edit.UpdateFont();
    }
    wnd.AddZone(&m_edit, Name(), "edit", [this] { return EditState(); });
  }

  bool Command(CGalleryWnd&, const std::vector<std::string>& args, std::string& strError) override {
    if (args[0] == "label") {
      int n = 0;
      if (args.size() < 3 || !ParseInt(args[1], &n) || n < 1 ||
          n > static_cast<int>(m_labels.size())) {
        strError = "usage: label N TEXT";
        return true;
      }
      std::string text = args[2];
      for (size_t i = 3; i < args.size(); ++i) text += " " + args[i];
      m_labels[static_cast<size_t>(n - 1)]->m_strText = Wide(text);
      return true;
    }
    if (args[0] == "edit") {
      std::string text;
      for (size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
      if (m_edit.m_pWnd) m_edit.m_pWnd->SetWindowText(Wide(text).c_str());
      return true;
    }
    return false;
  }

 private:
  // The edit's text and where its window sits in the host's client area.
  std::string EditState() const {
    if (!m_edit.m_pWnd) return "nowindow";
    CRect rc;
    m_edit.m_pWnd->GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, ::GetParent(*m_edit.m_pWnd), reinterpret_cast<POINT*>(&rc), 2);
    return "text=" + Utf8(m_edit.m_pWnd->GetWindowText()) + " window " + RectText(rc);
  }

  std::vector<std::unique_ptr<CLabelZone>> m_labels;
  CEditZone m_edit;
};

}  // namespace

std::unique_ptr<CZoneFamily> MakeBasicFamily() { return std::make_unique<CBasicFamily>(); }
