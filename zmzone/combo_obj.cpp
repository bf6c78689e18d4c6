/*
 * Implements a combo box zone that draws a box with a drop-down arrow and the selected item's
 * text, and owns the drop-down list that holds the items. Create must run first: it loads the
 * arrow bitmap, records its size for Draw, creates the list and sets m_bCreated, which gates the
 * mouse handling. AddString and SetSelectedIndex pass items and the selection straight to the
 * list. A left or right press inside the zone toggles the list, and one specific packet hides it.
 */
#include "zmzone/combo_obj.h"

#include "zmzone/base_wnd.h"
#include "zmzone/resource.h"

namespace {

// At most 119 characters, always terminated.
void CopyText(wchar_t (&dst)[120], const wchar_t* src) {
  // n counts the characters copied and stops at 119, leaving dst[119] for the terminator; a null
  // src gives an empty string.
  size_t n = 0;
  if (src)
    for (; n < 119 && src[n]; ++n) dst[n] = src[n];
  dst[n] = L'\0';
}

}  // namespace

CComboObj::CComboObj() = default;

CComboObj::~CComboObj() = default;

BOOL CComboObj::Create(const CRect& rect, CWnd* pParent) {
  CZoneObj::Create(rect, pParent);
  // The programs' own arrow beside their bin directory; the library's when
  // the file is not there, so that the zone's size is always known.
  if (!m_bmpArrow.LoadFromFile(L"../images/buttons/combo.bmp"))
    m_bmpArrow.LoadBitmap(IDB_COMBO_ARROW);
  // Zeroed first so that a failed load leaves width and height at 0; Draw then makes a 4-unit-high
  // box with no room for the arrow.
  m_bmArrow = BITMAP{};
  if (m_bmpArrow.GetSafeHandle()) m_bmpArrow.GetBitmap(&m_bmArrow);
  m_list.Create(CRect(0, 0, 0, 0), pParent, this, kListId, nullptr);
  m_bCreated = 1;
  return TRUE;
}

void CComboObj::AddString(const wchar_t* lpszText, const wchar_t* lpszValue) {
  CBO_ITEM_ item;
  CopyText(item.szText, lpszText);
  // A null or empty value takes the already-shortened text, so both fields hold the same at most
  // 119 characters.
  CopyText(item.szValue, lpszValue && *lpszValue ? lpszValue : item.szText);
  m_list.AddItem(item, false);
}

void CComboObj::SetSelectedIndex(int nIndex) { m_list.SetSelectedIndex(nIndex, false); }

void CComboObj::SetPacket(WPacket* pPacket) {
  // A null packet, or any packet other than GBN 999 with CMD 1, is ignored.
  if (!pPacket || pPacket->GetInt64(L"GBN", 0) != 999 || pPacket->GetInt64(L"CMD", 0) != 1) return;
  m_list.Hide();
  // The repaint is requested only once the zone has a parent.
  if (m_pParent) InvalidateObj();
}

LRESULT CComboObj::DefWindowProcW(UINT message, WPARAM, LPARAM lParam) {
  // Before Create, and for every other message, nothing happens; the result is always 0.
  if (!m_bCreated || (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN)) return 0;
  CPoint point(lParam);
  // lParam holds client pixels; they are turned into design units to be compared with m_rcZone.
  DPtoLP(&point);
  if (!m_rcZone.PtInRect(point)) return 0;
  if (m_list.IsWindowVisible())
    m_list.Hide();
  else
    m_list.Show();
  return 0;
}

void CComboObj::Draw(CDC* pDC, const CRect& rcZone) {
  const int w = m_bmArrow.bmWidth, h = m_bmArrow.bmHeight;
  // The box is the arrow's height plus 4, leaving 2 above and 2 below it: a 16-high arrow gives a
  // 20-high box.
  pDC->Rectangle(rcZone.left, rcZone.top, rcZone.right, rcZone.top + h + 4);
  pDC->DrawBitmap(&m_bmpArrow, rcZone.right - w - 2, rcZone.top + 2, w, h);

  const int nSel = m_list.GetSelectedIndex();
  // With no valid selection, such as -1, the box is drawn without text.
  if (nSel < 0 || nSel >= m_list.GetItemCount()) return;
  // The text stops at right - w - 4, which leaves 2 units before the arrow's left edge at right -
  // w - 2.
  CRect rcText(rcZone.left + 3, rcZone.top, rcZone.right - w - 4, rcZone.top + h + 4);
  const COLORREF crOld = pDC->SetTextColor(m_crCaption);
  pDC->DrawText(m_list.m_arrItem[nSel].szText, -1, &rcText,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  pDC->SetTextColor(crOld);
}
