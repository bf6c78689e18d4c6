#include "zmzone/base_wnd.h"

#include <algorithm>
#include <vector>

#include "drawing/memory_dc.h"
#include "zmzone/zone_math.h"

namespace {

// Offers something to the zones in list order. The walk runs over a copy of
// the list, and a zone the host took out of the list meanwhile (from a
// message a zone sent it, say) is skipped, so it is never called after the
// host let it go. fn returns false to stop the walk.
template <class Fn>
void ForEachZone(const std::list<CZoneObj*>& zones, bool bVisibleOnly, Fn fn) {
  const std::vector<CZoneObj*> snapshot(zones.begin(), zones.end());
  for (CZoneObj* pZone : snapshot) {
    if (std::find(zones.begin(), zones.end(), pZone) == zones.end()) continue;
    if (bVisibleOnly && !pZone->IsVisible()) continue;
    if (!fn(pZone)) return;
  }
}

}  // namespace

CBaseWnd::CBaseWnd() = default;

// The zones belong to the host program; only the list goes.
CBaseWnd::~CBaseWnd() { m_listZone.clear(); }

void CBaseWnd::OnDraw(CDC* pDC, CRect) {
  ForEachZone(m_listZone, true, [&](CZoneObj* pZone) {
    CRect rcZone;
    pZone->GetZone(rcZone);
    // The clip region is in the context's device units.
    CRect rcDevice = rcZone;
    pDC->LPtoDP(&rcDevice);
    CRgn rgn;
    rgn.CreateRectRgnIndirect(&rcDevice);
    pDC->SelectClipRgn(&rgn);
    pDC->SetBkMode(TRANSPARENT);
    CFont font;
    font.CreatePointFont(GetFontHeight(90, 120), L"굴림", pDC);
    {
      CSelection selFont(*pDC, font);
      pZone->Draw(pDC, rcZone);
    }
    pDC->SelectClipRgn(nullptr);
    return true;
  });
}

void CBaseWnd::SetPacket(WPacket packet) {
  ForEachZone(m_listZone, false, [&](CZoneObj* pZone) {
    pZone->SetPacket(&packet);
    return true;
  });
}

BOOL CBaseWnd::PreTranslateMessage(MSG* pMsg) {
  bool bConsumed = false;
  ForEachZone(m_listZone, true, [&](CZoneObj* pZone) {
    bConsumed = pZone->PreTranslateMessage(pMsg) == -1;
    return !bConsumed;
  });
  if (bConsumed) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CBaseWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CBaseWnd::DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CWnd::DefWindowProcW(message, wParam, lParam);
  ForEachZone(m_listZone, true, [&](CZoneObj* pZone) {
    pZone->DefWindowProcW(message, wParam, lParam);
    return true;
  });
  return result;
}

int CBaseWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_rcDesign.SetRect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy);
  return 0;
}

void CBaseWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (m_nScaleMode) {
    SetMapMode(&dc);
    const CRect rcClient = rc;
    dc.DPtoLP(&rc);
    // The last design unit may round back to a pixel short of the client's
    // edge; one more unit, so no column or row is left unpainted.
    CRect rcBack = rc;
    dc.LPtoDP(&rcBack);
    if (rcBack.right < rcClient.right) ++rc.right;
    if (rcBack.bottom < rcClient.bottom) ++rc.bottom;
  }
  if (m_nDubleBufferMode) {
    CMemoryDC memDC(&dc, &rc);
    OnDraw(&memDC, rc);
  } else {
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    OnDraw(&dc, rc);
  }
}

void CBaseWnd::OnSize(UINT, int cx, int cy) {
  // The new scale comes first, so zones that place things on WM_SIZE (a
  // zone's child window) place them at the new size, not the previous one.
  if (cx > 0 && cy > 0) {
    if (!m_rcDesign.IsRectEmpty()) {
      zm::ScaleForClient(cx, cy, m_rcDesign.Width(), m_rcDesign.Height(), &m_fScaleX, &m_fScaleY);
    } else if (HWND hParent = GetParentHwnd()) {
      // Created without a size: the parent's client area is the design.
      ::GetClientRect(hParent, &m_rcDesign);
    }
  }
  Default();
}

BOOL CBaseWnd::OnEraseBkgnd(CDC*) { return FALSE; }

void CBaseWnd::SetMapMode(CDC* pDC) {
  if (!m_nScaleMode) return;
  const zm::ZoneMapping m = zm::ZoneMapping::FromScale(m_fScaleX, m_fScaleY);
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(100, 100);
  pDC->SetViewportExt(m.nViewportX, m.nViewportY);
}

void CBaseWnd::LPtoDP(POINT* pPoint) const {
  if (!m_nScaleMode) return;
  const zm::ZoneMapping m = zm::ZoneMapping::FromScale(m_fScaleX, m_fScaleY);
  pPoint->x = m.ToDeviceX(pPoint->x);
  pPoint->y = m.ToDeviceY(pPoint->y);
}

void CBaseWnd::LPtoDP(RECT* pRect) const {
  LPtoDP(reinterpret_cast<POINT*>(&pRect->left));
  LPtoDP(reinterpret_cast<POINT*>(&pRect->right));
}

void CBaseWnd::LPtoDP(SIZE* pSize) const {
  POINT pt{pSize->cx, pSize->cy};
  LPtoDP(&pt);
  pSize->cx = pt.x;
  pSize->cy = pt.y;
}

void CBaseWnd::DPtoLP(POINT* pPoint) const {
  if (!m_nScaleMode) return;
  const zm::ZoneMapping m = zm::ZoneMapping::FromScale(m_fScaleX, m_fScaleY);
  pPoint->x = m.ToDesignX(pPoint->x);
  pPoint->y = m.ToDesignY(pPoint->y);
}

void CBaseWnd::DPtoLP(RECT* pRect) const {
  DPtoLP(reinterpret_cast<POINT*>(&pRect->left));
  DPtoLP(reinterpret_cast<POINT*>(&pRect->right));
}

void CBaseWnd::DPtoLP(SIZE* pSize) const {
  POINT pt{pSize->cx, pSize->cy};
  DPtoLP(&pt);
  pSize->cx = pt.x;
  pSize->cy = pt.y;
}

int CBaseWnd::FloatToInt(float f) { return zm::FloatToInt(f); }

void CBaseWnd::VScale(RECT* pRect) const {
  pRect->left = zm::ScaleTruncate(pRect->left, m_fScaleX);
  pRect->right = zm::ScaleTruncate(pRect->right, m_fScaleX);
  pRect->top = zm::ScaleTruncate(pRect->top, m_fScaleY);
  pRect->bottom = zm::ScaleTruncate(pRect->bottom, m_fScaleY);
}

int CBaseWnd::GetFontHeight(int nBase, int nMax) const {
  if (!m_nScaleMode) return nBase;
  return zm::ScaledFontHeight(m_fScaleX, m_fScaleY, nBase, nMax);
}

void CBaseWnd::ResetZone(const CRect& rc) {
  m_rcDesign = rc;
  CRect rcClient;
  GetClientRect(&rcClient);
  zm::ScaleForClient(rcClient.Width(), rcClient.Height(), m_rcDesign.Width(), m_rcDesign.Height(),
                     &m_fScaleX, &m_fScaleY);
}
