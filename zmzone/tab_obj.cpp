/*
 * Implements the tab zone on top of the zone_layout arithmetic. Every rectangle it needs (strip,
 * page area, drawn tabs, outlines and hit areas) is worked out there from m_rcZone, m_nTabHeight
 * and m_nTabPos, passing through ToLayout and FromLayout. AddTab and SetZone keep each page on the
 * page area. Draw paints the current page, then the strip. DefWindowProcW switches tabs on a left
 * press and passes every other message to the current page. Which pages are visible is settled
 * again on each paint.
 */
#include "zmzone/tab_obj.h"

#include <cwchar>

#include "zmzone/base_wnd.h"
#include "zmzone/zone_layout.h"

namespace {

zone_layout::Rect ToLayout(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
CRect FromLayout(const zone_layout::Rect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

// Sizes in tab order, so index i of every layout result belongs to m_arrTab[i].
std::vector<zone_layout::Size> TabSizes(const std::vector<ZBtn_>& tabs) {
  std::vector<zone_layout::Size> sizes;
  sizes.reserve(tabs.size());
  for (const ZBtn_& t : tabs) sizes.push_back({t.nWidth, t.nHeight});
  return sizes;
}

constexpr COLORREF kStripGrey = RGB(128, 128, 128);

}  // namespace

CTabObj::CTabObj() = default;

CTabObj::~CTabObj() = default;

BOOL CTabObj::Create(const CRect& rect, CWnd* pParent, UINT nID, int nPosition) {
  CZoneObj::Create(rect, pParent);
  m_nCtrlID = nID;
  m_nTabPos = nPosition;
  return TRUE;
}

void CTabObj::AddTab(const wchar_t* lpszTitle, CZoneObj* pZone, int nWidth, int nHeight) {
  ZBtn_ tab{};
  // The tab is value-initialised, so copying at most 9 characters always leaves the tenth as the
  // terminator; a null title leaves the buffer all zeros.
  if (lpszTitle) std::wcsncpy(tab.szTitle, lpszTitle, std::size(tab.szTitle) - 1);
  tab.nWidth = nWidth;
  tab.nHeight = nHeight;
  tab.pZone = pZone;
  m_arrTab.push_back(tab);
  // Only a taller tab changes the strip. For example, tabs 20 and then 24 high in a zone with top
  // 0 at position 0 move the page area's top to 24. A shorter tab relays nothing.
  if (nHeight > m_nTabHeight) {
    m_nTabHeight = nHeight;
    const CRect rcPage =
        FromLayout(zone_layout::TabPageArea(ToLayout(m_rcZone), m_nTabHeight, m_nTabPos));
    for (std::size_t i = 0; i < m_arrTab.size(); ++i) {
      if (CZoneObj* pPage = m_arrTab[i].pZone) {
        pPage->SetVisible(static_cast<int>(i) == m_nCurTab);
        pPage->SetZone(rcPage);
      }
    }
  }
  if (m_pParent) InvalidateObj();
}

void CTabObj::SetTab(int nIndex) {
  // Neither shows the new page nor asks for a repaint; DrawZone shows it at the next paint.
  if (nIndex < 0 || nIndex >= static_cast<int>(m_arrTab.size()) || nIndex == m_nCurTab) return;
  if (m_nCurTab >= 0 && m_nCurTab < static_cast<int>(m_arrTab.size()) && m_arrTab[m_nCurTab].pZone)
    m_arrTab[m_nCurTab].pZone->SetVisible(false);
  m_nCurTab = nIndex;
  if (m_pParent)
    ::SendMessage(m_pParent->GetSafeHwnd(), UM_TAB_CHANGE, m_nCtrlID, static_cast<LPARAM>(nIndex));
}

void CTabObj::SetZone(CRect rc) {
  CZoneObj::SetZone(rc);
  // Worked out from m_rcZone after the base has stored rc.
  const CRect rcPage =
      FromLayout(zone_layout::TabPageArea(ToLayout(m_rcZone), m_nTabHeight, m_nTabPos));
  for (ZBtn_& tab : m_arrTab)
    if (tab.pZone) tab.pZone->SetZone(rcPage);
}

void CTabObj::Draw(CDC* pDC, const CRect& /*rcZone*/) {
  DrawZone(pDC);
  DrawTab(pDC);
}

void CTabObj::DrawZone(CDC* pDC) {
  const CRect rcPage =
      FromLayout(zone_layout::TabPageArea(ToLayout(m_rcZone), m_nTabHeight, m_nTabPos));
  for (std::size_t i = 0; i < m_arrTab.size(); ++i) {
    CZoneObj* pPage = m_arrTab[i].pZone;
    if (!pPage) continue;
    // Visibility is set again on every paint, so whatever SetTab or AddTab left ends up matching
    // m_nCurTab here.
    if (static_cast<int>(i) == m_nCurTab) {
      pPage->SetVisible(true);
      pPage->Draw(pDC, rcPage);
    } else {
      pPage->SetVisible(false);
    }
  }
}

void CTabObj::DrawTab(CDC* pDC) {
  const zone_layout::Rect strip =
      zone_layout::TabStrip(ToLayout(m_rcZone), m_nTabHeight, m_nTabPos);
  const CRect rcStrip = FromLayout(strip);

  // The strip alone: the tabs' outlines reach past it towards the page.
  CRect rcClip = rcStrip;
  // The clip region is in device units, so the strip's design rectangle goes through the context's
  // mapping first.
  pDC->LPtoDP(rcClip);
  CRgn rgn;
  rgn.CreateRectRgnIndirect(rcClip);
  pDC->SelectClipRgn(&rgn);
  pDC->FillSolidRect(rcStrip, kStripGrey);

  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF crOldText = pDC->GetTextColor();
  CBrush brushSel(m_crSelTab);
  CBrush brushNormal(m_crNormalTab);
  CSelection selBrush(*pDC, brushNormal);
  const std::vector<zone_layout::Rect> rects =
      zone_layout::TabDrawRects(strip, m_nPadding, TabSizes(m_arrTab));
  for (std::size_t i = 0; i < m_arrTab.size(); ++i) {
    const bool bCur = static_cast<int>(i) == m_nCurTab;
    pDC->SelectObject(bCur ? &brushSel : &brushNormal);
    pDC->SetTextColor(bCur ? RGB(255, 255, 255) : RGB(0, 0, 0));
    // The outline reaches 5 units towards the page; the strip's clip cuts that part, so only the
    // outer corners show rounded.
    const CRect rcOutline = FromLayout(zone_layout::TabOutline(rects[i], m_nTabPos));
    pDC->RoundRect(rcOutline.left, rcOutline.top, rcOutline.right, rcOutline.bottom, 5, 5);
    CRect rcTab = FromLayout(rects[i]);
    pDC->DrawText(m_arrTab[i].szTitle, -1, rcTab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

  // The line between the strip and the page area.
  if (m_nTabPos == 1)
    pDC->FillSolidRect(rcStrip.left, rcStrip.top, rcStrip.Width(), 1, kStripGrey);
  else
    pDC->FillSolidRect(rcStrip.left, rcStrip.bottom - 1, rcStrip.Width(), 1, kStripGrey);

  pDC->SetTextColor(crOldText);
  pDC->SetBkMode(nOldMode);
  // Drops the clip, so later drawing on this context is not confined to the strip.
  pDC->SelectClipRgn(nullptr);
}

LRESULT CTabObj::DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN && m_pParent) {
    CPoint pt(lParam);
    // The press arrives in client pixels; it is compared with m_rcZone in design units.
    DPtoLP(&pt);
    // Only clicks on the zone itself: a hit rectangle reaching past the zone
    // must not switch tabs for a click on a neighbour.
    const int nHit =
        m_rcZone.PtInRect(pt)
            ? zone_layout::HitFirst(
                  zone_layout::TabHitRects(ToLayout(m_rcZone), m_nTabPos, TabSizes(m_arrTab)), pt.x,
                  pt.y)
            : -1;
    // A hit on a tab returns here without reaching the page, even when that tab is already
    // current.
    if (nHit >= 0) {
      if (nHit != m_nCurTab) {
        if (m_nCurTab >= 0 && m_nCurTab < static_cast<int>(m_arrTab.size()) &&
            m_arrTab[m_nCurTab].pZone)
          m_arrTab[m_nCurTab].pZone->SetVisible(false);
        m_nCurTab = nHit;
        // Unlike SetTab, the new page is shown and a repaint is asked for at once.
        if (m_arrTab[nHit].pZone) m_arrTab[nHit].pZone->SetVisible(true);
        ::SendMessage(m_pParent->GetSafeHwnd(), UM_TAB_CHANGE, m_nCtrlID,
                      static_cast<LPARAM>(nHit));
        InvalidateObj();
      }
      return 0;
    }
  }
  // Any other message, and a press that hits no tab, goes to the current page whether or not it is
  // visible; its result is dropped and 0 returned.
  if (m_nCurTab >= 0 && m_nCurTab < static_cast<int>(m_arrTab.size()))
    if (CZoneObj* pPage = m_arrTab[m_nCurTab].pZone) pPage->DefWindowProcW(message, wParam, lParam);
  return 0;
}
