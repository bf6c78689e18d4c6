// An image button: one face bitmap, shown unscaled and the same in every
// state (normal, pressed, focused, disabled), with the button sized to it.
// Its owner creates it owner-drawn (CBitmapButton::Create does).
#pragma once

#include "classlib/classlib.h"

class CBitButton : public CBitmapButton {
 public:
  // Loads the face with the greys mapped to the system's 3-D colours and
  // makes the button exactly as large as the face, without moving it.
  BOOL SetImage(UINT nIDResource);
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  BOOL OnEraseBkgnd(CDC* pDC) override;
  BOOL OnSetCursor(HWND hWnd, UINT nHitTest, UINT message) override;

  CBitmap m_bmpFace;
  int m_nWidth = 0;
  int m_nHeight = 0;
};
