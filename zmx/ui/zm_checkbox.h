// A check box drawn by itself: a small framed white box with a black tick
// when set, and the caption beside it in 9-point "굴림". It keeps its own
// check state (CMFCButton's check-box mode); create it with BS_CHECKBOX or
// BS_AUTOCHECKBOX.
#pragma once

#include "classlib/classlib.h"

class CZMCheckbox : public CMFCButton {
 public:
  CZMCheckbox();
  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  COLORREF m_crBack = RGB(255, 255, 255);
  COLORREF m_crText = RGB(0, 0, 0);
  CFont m_font;
  CFont* m_pFont = &m_font;
};
