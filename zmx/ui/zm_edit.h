// An edit field with a background colour of its own: the parent's colour
// request comes back to the field (reflection), which answers with its
// brush. Tab stop and automatic horizontal scrolling always; 5-pixel
// margins.
#pragma once

#include "classlib/classlib.h"

class CZMEdit : public CEdit {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The background colour, painted by a new solid brush of that colour.
  void SetBackColor(COLORREF crBack);
  COLORREF GetBackColor() const { return m_crBack; }

  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

  CBrush m_brBack;
  COLORREF m_crBack = RGB(255, 255, 255);
  COLORREF m_crText = RGB(0, 0, 0);
};
