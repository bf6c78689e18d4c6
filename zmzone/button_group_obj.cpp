/*
 * Runs a row of buttons inside one zone. ButtonRects passes each button's size, the gap and the
 * top margin to zone_layout::ButtonRow. Draw and the press handler both use that same list, so a
 * press is tested against the rectangles that were drawn. AddButton numbers from m_nBaseID as it
 * stands at the call, so buttons added before Create are numbered from 0.
 */
#include "zmzone/button_group_obj.h"

#include <cwchar>

#include "zmzone/base_wnd.h"
#include "zmzone/zone_layout.h"

namespace {

// The buttons' rectangles in design units, as drawn and as hit.
std::vector<zone_layout::Rect> ButtonRects(const CButtonGroupObj& group, const CRect& rcZone) {
  std::vector<zone_layout::Size> sizes;
  sizes.reserve(group.m_arrBtn.size());
  for (const BT_INFO_& b : group.m_arrBtn) sizes.push_back({b.nWidth, b.nHeight});
  const zone_layout::Rect zone{rcZone.left, rcZone.top, rcZone.right, rcZone.bottom};
  return zone_layout::ButtonRow(zone, group.m_nGap, group.m_nTopMargin, sizes);
}

}  // namespace

CButtonGroupObj::CButtonGroupObj() { m_font.CreatePointFont(90, L"굴림"); }

CButtonGroupObj::~CButtonGroupObj() = default;

BOOL CButtonGroupObj::Create(const CRect& rect, CWnd* pParent, int nBaseID) {
  CZoneObj::Create(rect, pParent);
  m_nBaseID = nBaseID;
  return TRUE;
}

void CButtonGroupObj::AddButton(const wchar_t* lpszText, int nWidth, int nHeight, int nShape) {
  BT_INFO_ info{};
  // Ids follow the vector's size: with base 500 the first button gets 501 and the third gets 503.
  info.nID = m_nBaseID + static_cast<int>(m_arrBtn.size()) + 1;
  // At most 20 characters are copied. The zeroed record supplies the terminator when the caption
  // is longer, and a null caption leaves the text empty.
  if (lpszText) std::wcsncpy(info.szText, lpszText, std::size(info.szText) - 1);
  info.nWidth = nWidth;
  info.nHeight = nHeight;
  info.nShape = nShape;
  m_arrBtn.push_back(info);
}

void CButtonGroupObj::Draw(CDC* pDC, const CRect& rcZone) {
  const std::vector<zone_layout::Rect> rects = ButtonRects(*this, rcZone);
  CSelection selFont(*pDC, m_font);
  for (std::size_t i = 0; i < m_arrBtn.size(); ++i) {
    const BT_INFO_& b = m_arrBtn[i];
    // An m_nSel outside 0..count-1 highlights no button.
    const bool bSel = static_cast<int>(i) == m_nSel;
    CRect r(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
    CPen pen(PS_SOLID, 1, bSel ? m_crSelBorder : m_crBorder);
    CBrush brush(bSel ? m_crSelFill : m_crBk);
    CSelection selPen(*pDC, pen);
    CSelection selBrush(*pDC, brush);
    if (b.nShape == 0)
      pDC->Rectangle(r);
    else if (b.nShape == 1)
      pDC->RoundRect(r.left, r.top, r.right, r.bottom, m_nRoundW, m_nRoundH);
    pDC->DrawText(b.szText, -1, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
}

LRESULT CButtonGroupObj::DefWindowProcW(UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  if (message != WM_LBUTTONDOWN || !m_pParent) return 0;
  CPoint pt(lParam);
  // The press arrives in client pixels, but the zone and button rectangles are in design units, so
  // the point is converted first.
  DPtoLP(&pt);
  if (!m_rcZone.PtInRect(pt)) return 0;
  // A negative result means no button is under the point. m_nSel is set before the message goes
  // out, so the host already sees the new selection.
  const int nHit = zone_layout::HitFirst(ButtonRects(*this, m_rcZone), pt.x, pt.y);
  if (nHit < 0) return 0;
  m_nSel = nHit;
  ::SendMessage(m_pParent->GetSafeHwnd(), UM_ZONE_COMMAND, static_cast<WPARAM>(m_arrBtn[nHit].nID),
                0);
  InvalidateObj();
  return 0;
}
