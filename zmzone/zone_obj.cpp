#include "zmzone/zone_obj.h"

#include <memory>

#include "zmzone/base_wnd.h"

IMPLEMENT_RUNTIMECLASS(CZoneObj, CObject)

CZoneObj::CZoneObj() { ::InitializeCriticalSection(&m_csZone); }

CZoneObj::~CZoneObj() { ::DeleteCriticalSection(&m_csZone); }

void CZoneObj::Draw(CDC*, const CRect&) {}

void CZoneObj::DrawBox(CDC* pDC, CRect r) {
  pDC->MoveTo(r.left, r.top);
  pDC->LineTo(r.right, r.top);
  pDC->LineTo(r.right, r.bottom);
  pDC->LineTo(r.left, r.bottom);
  pDC->LineTo(r.left, r.top);
}

void CZoneObj::GetZone(CRect& rc) { rc = m_rcZone; }

void CZoneObj::SetZone(CRect rc) { m_rcZone = rc; }

void CZoneObj::SetPacket(WPacket*) {}

BOOL CZoneObj::Create(const CRect& rect, CWnd* pParent) {
  m_rcZone = rect;
  // Zones live only on a CBaseWnd: they read its scale and conversions. On
  // any other window the zone has no host, and its utilities do nothing.
  m_pParent = dynamic_cast<CBaseWnd*>(pParent);
  return TRUE;
}

BOOL CZoneObj::PreTranslateMessage(MSG*) { return 0; }

LRESULT CZoneObj::WindowProc(UINT, WPARAM, LPARAM) { return 0; }

LRESULT CZoneObj::DefWindowProcW(UINT, WPARAM, LPARAM) { return 0; }

void CZoneObj::SetVisible(bool bVisible) { m_bVisible = bVisible; }

int CZoneObj::GetFontSz() { return m_pParent ? m_pParent->GetFontHeight(90, 120) : 90; }

CDC* CZoneObj::GetDC(bool bScaled) {
  if (!m_pParent) return nullptr;
  auto pDC = std::make_unique<CClientDC>(m_pParent);
  if (bScaled) m_pParent->SetMapMode(pDC.get());
  return pDC.release();
}

// Takes back a context GetDC lent: the object goes, and with it the
// window's device context.
void CZoneObj::ReleaseDC(CDC* pDC) { std::unique_ptr<CDC> owned(pDC); }

void CZoneObj::InvalidateObj() {
  if (!m_pParent) return;
  CRect rc = m_rcZone;
  m_pParent->LPtoDP(&rc);
  m_pParent->InvalidateRect(&rc, TRUE);
}

// Without a host there is no scale: the values stay as they are.
void CZoneObj::LPtoDP(RECT* pRect) const {
  if (m_pParent) m_pParent->LPtoDP(pRect);
}

void CZoneObj::LPtoDP(POINT* pPoint) const {
  if (m_pParent) m_pParent->LPtoDP(pPoint);
}

void CZoneObj::DPtoLP(RECT* pRect) const {
  if (m_pParent) m_pParent->DPtoLP(pRect);
}

void CZoneObj::DPtoLP(POINT* pPoint) const {
  if (m_pParent) m_pParent->DPtoLP(pPoint);
}

// ---- CZoneWndObj ----

// The child window object was handed over with SetWnd: its window and the
// object go with the zone.
CZoneWndObj::~CZoneWndObj() {
  std::unique_ptr<CWnd> pWnd(m_pWnd);
  m_pWnd = nullptr;
  if (pWnd) pWnd->DestroyWindow();
}

LRESULT CZoneWndObj::DefWindowProcW(UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_SIZE && LOWORD(lParam) && HIWORD(lParam) && m_pWnd) {
    CRect rc = m_rcZone;
    LPtoDP(&rc);
    m_pWnd->MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
  }
  return 0;
}
