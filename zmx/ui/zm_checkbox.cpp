/*
 * Paints an owner-drawn check box: DrawItem fills the item's rectangle with the back colour in an
 * off-screen context, draws a white box with two nested shaded frames, adds a tick when GetCheck
 * reports BST_CHECKED, and writes the window text beside the box.
 */
#include "zmx/ui/zm_checkbox.h"

#include "drawing/memory_dc.h"

namespace {

// The box in item coordinates is 14 by 14 pixels; after the one-pixel deflate the inner frame
// spans x 3..15 and y 4..16.
constexpr RECT kBox{2, 3, 16, 17};
constexpr COLORREF kOuterTopLeft = RGB(160, 160, 160);
constexpr COLORREF kOuterBottomRight = RGB(255, 255, 255);
constexpr COLORREF kInnerTopLeft = RGB(105, 105, 105);
constexpr COLORREF kInnerBottomRight = RGB(227, 227, 227);
constexpr int kCaptionIndent = 21;
constexpr int kCaptionDrop = 2;

}  // namespace

CZMCheckbox::CZMCheckbox() { m_font.CreatePointFont(90, TEXT("굴림")); }

BOOL CZMCheckbox::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID) {
  return CMFCButton::Create(lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CZMCheckbox::DrawItem(LPDRAWITEMSTRUCT dis) {
  CBorrowedDC target(dis->hDC);
  const int saved = target.SaveDC();
  {
    const CRect item = dis->rcItem;
    CMemoryDC dc(&target, &item);
    dc.FillSolidRect(&item, m_crBack);

    CRect box = kBox;
    dc.FillSolidRect(&box, RGB(255, 255, 255));
    dc.Draw3dRect(&box, kOuterTopLeft, kOuterBottomRight);
    box.DeflateRect(1, 1);
    dc.Draw3dRect(&box, kInnerTopLeft, kInnerBottomRight);

    const CSelection font(dc, m_pFont ? m_pFont->GetSafeHandle() : nullptr);
    if (GetCheck() == BST_CHECKED) {
      // Three strokes one pixel apart make a tick three pixels thick.
      CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
      const CSelection selected(dc, pen);
      // With the deflated box, left is 6 and top is 8, so stroke k runs from (6, 8+k) down to (8,
      // 10+k) and up towards (12, 6+k).
      const int left = box.left + 3, top = box.top + 4;
      for (int k = 0; k < 3; ++k) {
        dc.MoveTo(left, top + k);
        dc.LineTo(left + 2, top + k + 2);
        dc.LineTo(left + 6, top + k - 2);
      }
    }

    dc.SetTextColor(m_crText);
    dc.SetBkMode(TRANSPARENT);
    CRect text = item;
    text.left += kCaptionIndent;
    text.OffsetRect(0, kCaptionDrop);
    dc.DrawText(GetWindowText(), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  }
  // The inner block has already ended the memory context's life, so RestoreDC puts back the
  // target's state after the off-screen drawing is done.
  target.RestoreDC(saved);
}
