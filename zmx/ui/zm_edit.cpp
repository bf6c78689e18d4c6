/*
 * Gives edit fields their own colours. The reflected colour request gets the field's solid brush,
 * back colour and text colour; OnCreate makes a white brush and sets 5-pixel left and right
 * margins.
 */
#include "zmx/ui/zm_edit.h"

BOOL CZMEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CEdit::Create(dwStyle | WS_TABSTOP | ES_AUTOHSCROLL, rect, pParentWnd, nID);
}

int CZMEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
  m_brBack.CreateSolidBrush(RGB(255, 255, 255));
  SetMargins(5, 5);
  return 0;
}

void CZMEdit::SetBackColor(COLORREF crBack) {
  m_crBack = crBack;
  m_brBack.CreateSolidBrush(crBack);  // the previous brush goes
  if (m_hWnd) Invalidate();
}

HBRUSH CZMEdit::CtlColor(CDC* pDC, UINT) {
  // Before any brush exists, nullptr goes back and the request is not answered here.
  if (!m_brBack.GetSafeHandle()) return nullptr;
  pDC->SetBkColor(m_crBack);
  pDC->SetTextColor(m_crText);
  return m_brBack;
}
