// An off-screen drawing context for flicker-free painting: everything drawn
// on it lands in a bitmap as large as the rectangle, which reaches the target
// in one plain copy when the object goes. Drawing uses the target's own
// logical coordinates (same mapping mode, extents, and the rectangle's
// top-left as the window origin). Over a printer context there is nothing
// to hide, so it draws straight on the printer and delivers nothing at the
// end. Used by ZMX's login controls and by ZMZone's host window, in both
// character forms of the class library.
#pragma once

#include "classlib/dc.h"

class CMemoryDC : public CDC {
 public:
  // pRect in the target's logical units; null takes the target's clip box.
  explicit CMemoryDC(CDC* pDC, const RECT* pRect = nullptr);
  CMemoryDC(const CMemoryDC&) = delete;
  CMemoryDC& operator=(const CMemoryDC&) = delete;
  ~CMemoryDC() override;

  CMemoryDC* operator->() { return this; }
  operator CMemoryDC*() { return this; }

  // False when drawing goes straight to the target (a printer, or no
  // off-screen bitmap could be made).
  bool IsOffscreen() const { return m_bMemDC; }

 private:
  CBitmap m_bitmap;               // the off-screen picture
  HGDIOBJ m_oldBitmap = nullptr;  // selected before it, selected back at the end
  CDC* m_pDC;                     // the target
  CRect m_rect;                   // the area drawn, in the target's logical units
  bool m_bMemDC;                  // off-screen unless the target prints

  void DrawDirectly();
};
