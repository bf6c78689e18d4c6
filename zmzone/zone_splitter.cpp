#include "zmzone/zone_splitter.h"

#include "zmzone/base_wnd.h"
#include "zmzone/resource.h"
#include "zmzone/zone_layout.h"

IMPLEMENT_RUNTIMECLASS(CZoneSplitter, CObject)

namespace {

zone_layout::Rect ToLayout(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The button as the messages this thread has taken show it, not as the
// hardware has it now: the move loop takes the release and moves the bar in
// one go, so a tick never sees the button up before the bar has moved.
// Being the message's button, it is the primary one for a left-handed mouse
// as well.
bool PrimaryButtonDown() { return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0; }

}  // namespace

CZoneSplitter::CZoneSplitter() = default;

CZoneSplitter::~CZoneSplitter() = default;

BOOL CZoneSplitter::Create(CWnd* pParent, int bVertical, CZoneObj* pZone1, CZoneObj* pZone2,
                           int nThickness, DWORD crBar) {
  // The bar moves the boundary between two zones of a zone host: without
  // them there is nothing to size it from, to move or to convert with.
  CBaseWnd* pHost = dynamic_cast<CBaseWnd*>(pParent);
  if (!pHost || !pZone1 || !pZone2) return FALSE;
  m_pZone1 = pZone1;
  m_pZone2 = pZone2;
  m_bVertical = bVertical;
  m_nBarWidth = nThickness;
  m_crBar = crBar;
  m_pParent = pHost;
  if (m_bVertical) {
    m_hCursor = ::LoadCursor(nullptr, IDC_SIZEWE);
  } else {
    // The library's own: a line with arrows up and down.
    m_hCursor = ::LoadCursor(ZmGetResourceHandle(), MAKEINTRESOURCE(IDC_SPLIT_HORZ));
  }
  CRect rcZone1;
  m_pZone1->GetZone(rcZone1);
  const int cx = m_bVertical ? nThickness : rcZone1.Width();
  const int cy = m_bVertical ? rcZone1.Height() : nThickness;
  return CreateEx(0, RegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, 0, 0, cx, cy,
                  pParent->GetSafeHwnd(), nullptr);
}

void CZoneSplitter::DrawAll(CDC* pDC) {
  CRect rc;
  GetClientRect(rc);
  pDC->FillSolidRect(0, 0, rc.Width(), rc.Height(), m_crBar);
}

int CZoneSplitter::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CWnd::OnCreate(lpCreateStruct);
}

void CZoneSplitter::OnPaint() {
  CPaintDC dc(this);
  DrawAll(&dc);
}

void CZoneSplitter::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!m_bDragging) {
    SetTimer(kDragTimer, 10);
    m_bDragging = 1;
  }
  // The platform's move loop drags the bar as if by a caption.
  const int y = m_bVertical ? point.y : point.y - 1;
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, y));
  CWnd::OnLButtonDown(nFlags, point);
}

void CZoneSplitter::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kDragTimer) {
    if (PrimaryButtonDown()) return;
    if (m_bDragging) EndDrag();
    KillTimer(kDragTimer);
    return;
  }
  if (nIDEvent == kRepaintTimer) {
    KillTimer(kRepaintTimer);
    CClientDC dc(this);
    DrawAll(&dc);
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

void CZoneSplitter::EndDrag() {
  CRect rc;
  GetWindowRect(rc);
  ::MapWindowPoints(nullptr, m_pParent->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
  m_pParent->DPtoLP(static_cast<RECT*>(&rc));
  m_bDragging = 0;
  CRect rc1, rc2;
  m_pZone1->GetZone(rc1);
  m_pZone2->GetZone(rc2);
  if (m_bVertical) {
    rc1.right = rc.left;
    rc2.left = rc.left;
  } else {
    rc1.bottom = rc.top;
    rc2.top = rc.top;
  }
  m_pZone1->SetZone(rc1);
  m_pZone2->SetZone(rc2);
  m_pParent->Invalidate();
}

BOOL CZoneSplitter::OnSetCursor(HWND /*hWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
  ::SetCursor(m_hCursor);
  return TRUE;
}

LRESULT CZoneSplitter::OnNcHitTest(CPoint /*point*/) { return HTCLIENT; }

LRESULT CZoneSplitter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGING) OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
  return CWnd::WindowProc(message, wParam, lParam);
}

void CZoneSplitter::OnWindowPosChanging(WINDOWPOS* pPos) {
  // Outside a drag the host places the bar wherever it likes.
  if (!m_bDragging || (pPos->flags & SWP_NOMOVE)) return;
  CRect rc1, rc2;
  m_pZone1->GetZone(rc1);
  m_pZone2->GetZone(rc2);
  const zone_layout::Rect range =
      zone_layout::SplitterRange(ToLayout(rc1), ToLayout(rc2), m_bVertical);
  CRect rcRange(range.left, range.top, range.right, range.bottom);
  m_pParent->LPtoDP(static_cast<RECT*>(&rcRange));
  const zone_layout::Point p = zone_layout::ClampSplitter(ToLayout(rcRange), m_bVertical != 0,
                                                          m_nBarWidth, {pPos->x, pPos->y});
  pPos->x = p.x;
  pPos->y = p.y;
}
