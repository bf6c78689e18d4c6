/*
 * A single clickable zone. Draw fills and frames the zone, inset by one pixel, in the chosen shape
 * and centres the caption. The press handler turns a left press inside the zone into
 * UM_ZONE_COMMAND to the host, with m_nCmdID.
 */
#include "zmzone/button_obj.h"

#include "zmzone/base_wnd.h"

CButtonObj::CButtonObj() {
  m_font.CreatePointFont(90, L"굴림");
  m_pFont = &m_font;
}

CButtonObj::~CButtonObj() = default;

BOOL CButtonObj::Create(const CRect& rect, CWnd* pParent, int nID, const TString& strCaption) {
  CZoneObj::Create(rect, pParent);
  m_strText = strCaption;
  m_nCmdID = nID;
  return TRUE;
}

void CButtonObj::SetText(const TString& strText) {
  m_strText = strText;
  if (m_pParent) InvalidateObj();
}

void CButtonObj::Draw(CDC* pDC, const CRect& rcZone) {
  CRect r = rcZone;
  r.DeflateRect(1, 1);
  CBrush brush(m_crBk);
  CPen pen(PS_SOLID, 1, m_crBorder);
  CSelection selBrush(*pDC, brush);
  CSelection selPen(*pDC, pen);
  // The fallback to m_font covers a null m_pFont assigned directly to the public field; the
  // constructor and SetFont never leave it null.
  CSelection selFont(*pDC, m_pFont ? *m_pFont : m_font);
  if (m_nShape == 0)
    pDC->Rectangle(r);
  else if (m_nShape == 1)
    pDC->RoundRect(r.left, r.top, r.right, r.bottom, m_nRoundW, m_nRoundH);
  const COLORREF crOld = pDC->SetTextColor(m_crCaption);
  pDC->DrawText(m_strText, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  pDC->SetTextColor(crOld);
}

LRESULT CButtonObj::DefWindowProcW(UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  if (message != WM_LBUTTONDOWN || !m_pParent) return 0;
  CPoint pt(lParam);
  // The press is in client pixels, while m_rcZone is in design units.
  DPtoLP(&pt);
  if (m_rcZone.PtInRect(pt) && m_bEnable)
    ::SendMessage(m_pParent->GetSafeHwnd(), UM_ZONE_COMMAND, static_cast<WPARAM>(m_nCmdID), 0);
  return 0;
}
