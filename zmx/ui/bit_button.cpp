#include "zmx/ui/bit_button.h"

BOOL CBitButton::SetImage(UINT nIDResource) {
  if (!m_bmpFace.LoadMap3DColors(nIDResource)) return FALSE;
  const CSize size = m_bmpFace.GetSize();
  m_nWidth = size.cx;
  m_nHeight = size.cy;
  if (m_hWnd)
    SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CBitButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!m_bmpFace.GetSafeHandle()) {
    // Without its picture the button still shows what it is for.
    RECT rc = dis->rcItem;
    ::DrawFrameControl(dis->hDC, &rc, DFC_BUTTON, DFCS_BUTTONPUSH);
    const TString caption = GetWindowText();
    const int oldMode = ::SetBkMode(dis->hDC, TRANSPARENT);
    ::DrawText(dis->hDC, caption.c_str(), static_cast<int>(caption.size()), &rc,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetBkMode(dis->hDC, oldMode);
    return;
  }
  CBorrowedDC(dis->hDC).DrawBitmap(&m_bmpFace, 0, 0, m_nWidth, m_nHeight);
}

BOOL CBitButton::OnEraseBkgnd(CDC*) { return TRUE; }  // the face covers the button

BOOL CBitButton::OnSetCursor(HWND, UINT, UINT) { return TRUE; }  // the cursor stays as it is
