#include "drawing/memory_dc.h"

#include <utility>

CMemoryDC::CMemoryDC(CDC* pDC, const RECT* pRect) : m_pDC(pDC), m_bMemDC(!pDC->IsPrinting()) {
  if (pRect)
    m_rect = *pRect;
  else
    pDC->GetClipBox(&m_rect);

  if (m_bMemDC && CreateCompatibleDC(pDC)) {
    // The bitmap is sized in device pixels; a mapping that flips an
    // axis gives a reversed device rectangle, so it is put in order.
    CRect device = m_rect;
    pDC->LPtoDP(&device);
    device.NormalizeRect();
    if (device.IsRectEmpty() ||
        !m_bitmap.CreateCompatibleBitmap(pDC, device.Width(), device.Height())) {
      DeleteDC();
      DrawDirectly();
    } else {
      m_oldBitmap = SelectObject(&m_bitmap);
      SetMapMode(pDC->GetMapMode());
      SetWindowExt(pDC->GetWindowExt());
      SetViewportExt(pDC->GetViewportExt());
      // The logical corner that sits at the bitmap's (0, 0).
      m_rect = device;
      pDC->DPtoLP(&m_rect);
      SetWindowOrg(m_rect.left, m_rect.top);
    }
  } else {
    DrawDirectly();
  }
  FillSolidRect(&m_rect, pDC->GetBkColor());
}

void CMemoryDC::DrawDirectly() {
  // Borrowed handles: given back undeleted at the end.
  m_bMemDC = false;
  m_bPrinting = m_pDC->m_bPrinting;
  m_hDC = m_pDC->m_hDC;
  m_hAttribDC = m_pDC->m_hAttribDC;
}

CMemoryDC::~CMemoryDC() {
  if (m_bMemDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                  m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
  } else {
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
  }
  // The bitmap (a member) and then the memory context (the base) go now.
}
