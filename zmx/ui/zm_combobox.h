// A drop-down list drawn by itself: no border of its own, a grey frame, the
// arrow picture at the right and the selected item in the application's
// font, cut with an ellipsis before the arrow. The list itself is the
// platform's, in 9-point "굴림".
#pragma once

#include "classlib/classlib.h"

class CZMComboBox : public CComboBox {
 public:
  CZMComboBox();
  // Always a drop-down list with a vertical scroll bar and a tab stop; the
  // rectangle is made at least 100 pixels high, which is the height of the
  // list when it drops down.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Selects the item (CB_SETCURSEL's answer) and repaints at once.
  virtual int SelectItem(int nIndex);

  // Where the selected text's font comes from; the program sets it to its
  // application font. Without it (or while it has no font) the GUI default
  // font is used.
  using AppFontSource = HFONT (*)();
  static void SetAppFontSource(AppFontSource pfn) { s_pfnAppFont = pfn; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) override;
  void OnNcPaint() override;
  void OnPaint() override;
  // The whole face on pDC (client coordinates); WM_PAINT and WM_PRINTCLIENT.
  void DrawFace(CDC* pDC);

  CBitmap m_bmpArrow;
  CFont m_font;
  COLORREF m_crBorder = RGB(131, 131, 131);

 private:
  static inline AppFontSource s_pfnAppFont = nullptr;
};
