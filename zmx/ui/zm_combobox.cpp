/*
 * Draws a drop-down list's closed face itself. OnCreate loads the arrow bitmap and sets the font,
 * and OnNcCalcSize gives the whole window to the client area. WM_PAINT and WM_PRINTCLIENT both go
 * through DrawFace, which draws off-screen: a framed white rectangle, the arrow, then the current
 * item's text.
 */
#include "zmx/ui/zm_combobox.h"

#include "drawing/memory_dc.h"
#include "zmx/app/resource.h"

namespace {

constexpr int kMinHeight = 100;
constexpr int kArrowSize = 18;
constexpr int kArrowFromRight = 20;
constexpr int kArrowFromTop = 2;
constexpr int kTextFromLeft = 4;
constexpr int kTextFromRight = 20;

}  // namespace

CZMComboBox::CZMComboBox() { m_font.CreatePointFont(90, TEXT("굴림")); }

BOOL CZMComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  CRect rc = rect;
  // A rectangle 20 high with top 40 gets bottom 140; one 150 high keeps its size.
  if (rc.Height() < kMinHeight) rc.bottom = rc.top + kMinHeight;
  return CComboBox::Create(dwStyle | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, rc, pParentWnd,
                           nID);
}

int CZMComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
  m_bmpArrow.LoadBitmap(IDB_COMBO_ARROW);
  SetFont(&m_font);
  return 0;
}

int CZMComboBox::SelectItem(int nIndex) {
  const int result = SetCurSel(nIndex);
  Invalidate(TRUE);
  UpdateWindow();
  return result;
}

void CZMComboBox::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  // No border of its own: the client area takes the whole window and a
  // pixel more above and below.
  lpncsp->rgrc[0].top -= 1;
  lpncsp->rgrc[0].bottom += 1;
}

void CZMComboBox::OnNcPaint() {}

void CZMComboBox::OnPaint() {
  CPaintDC dc(this);
  DrawFace(&dc);
}

LRESULT CZMComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PRINTCLIENT) {
    // WM_PRINTCLIENT brings the target context in wParam. It is only borrowed, and the same face
    // is drawn on it as for WM_PAINT.
    CBorrowedDC dc(reinterpret_cast<HDC>(wParam));
    DrawFace(&dc);
    return 0;
  }
  return CComboBox::WindowProc(message, wParam, lParam);
}

void CZMComboBox::DrawFace(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CMemoryDC dc(pDC, &rc);

  {
    CPen pen(PS_SOLID, 1, m_crBorder);
    const CSelection selectedPen(dc, pen);
    const CSelection selectedBrush(dc, ::GetStockObject(WHITE_BRUSH));
    dc.Rectangle(&rc);
  }

  // The arrow is 18 pixels square, 20 in from the right edge and 2 down. In a client 120 wide it
  // covers x 100..118.
  dc.DrawBitmap(&m_bmpArrow, rc.right - kArrowFromRight, rc.top + kArrowFromTop, kArrowSize,
                kArrowSize);

  const int sel = GetCurSel();
  // With no selection, only the frame and the arrow are drawn.
  if (sel == CB_ERR) return;
  // The source is asked on every paint, so a new application font shows at the next repaint.
  HFONT font = s_pfnAppFont ? s_pfnAppFont() : nullptr;
  if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  dc.SetBkMode(TRANSPARENT);
  const CSelection selectedFont(dc, font);
  CRect text = rc;
  text.left += kTextFromLeft;
  text.right -= kTextFromRight;
  dc.DrawText(GetLBText(sel), &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}
