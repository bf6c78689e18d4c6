/*
 * Creates the platform's edit, button, combo box and scroll bar controls by their class names and
 * gives them typed wrappers and owner-draw handling. A parent's WM_DRAWITEM and WM_MEASUREITEM
 * about a control reach that control's OnChildNotify, which calls the virtual DrawItem or
 * MeasureItem and reports the message handled. Other notifications fall back to CWnd.
 * CBitmapButton and CMFCButton replace the caller's button type with BS_OWNERDRAW, and CMFCButton
 * first records whether that type was a check box, then emulates the check state in WindowProc and
 * OnReflectedCommand.
 */
#include "classlib/controls.h"

// ---- CEdit ----

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(TEXT("EDIT"), nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::SetMargins(UINT nLeft, UINT nRight) {
  // MAKELONG puts the left margin in the low word and the right in the high word, e.g.
  // SetMargins(4, 6) sends 0x00060004; both flags are set, so both margins always change.
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
  if (!bNoScroll) SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD start = 0, end = 0;
  // EM_GETSEL writes DWORD positions through both pointers; they are then narrowed to int.
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  nStartChar = static_cast<int>(start);
  nEndChar = static_cast<int>(end);
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
  // The undo flag travels in wParam and the text pointer in lParam.
  SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}

// ---- CButton ----

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID) {
  return CWnd::Create(TEXT("BUTTON"), lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    // For WM_DRAWITEM the lParam is the DRAWITEMSTRUCT; *pResult TRUE is the platform's answer for
    // a handled draw, and returning TRUE keeps CWnd::OnChildNotify from seeing it.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- CBitmapButton ----

BOOL CBitmapButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                           UINT nID) {
  // The button type is a number in the low bits, not a set of flags, so it is cleared before
  // BS_OWNERDRAW is OR'ed in; OR'ing onto another type would give a different type.
  return CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd,
                         nID);
}

void CBitmapButton::SizeToContent() {
  // An unloaded bitmap has a zero size, and then the button keeps its size.
  CSize size = m_bitmap.GetSize();
  if (size.cx > 0 && size.cy > 0)
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const CSize size = m_bitmap.GetSize();
  // The bitmap is copied at its own size without stretching; rcItem and itemState are not read, so
  // pressed and focused buttons look the same as normal.
  CBorrowedDC(lpDrawItemStruct->hDC).DrawBitmap(&m_bitmap, 0, 0, size.cx, size.cy);
}

// ---- CMFCButton ----

BOOL CMFCButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID) {
  // The type must be read before Create overwrites it with BS_OWNERDRAW; afterwards the style no
  // longer shows check-box mode, so these fields are its only record.
  const DWORD type = dwStyle & BS_TYPEMASK;
  m_bCheckBox = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
  m_bAutoCheck = type == BS_AUTOCHECKBOX;
  return CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd,
                         nID);
}

LRESULT CMFCButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Plain push buttons pass every message straight through.
  if (m_bCheckBox) {
    switch (message) {
      case BM_GETCHECK:
        return m_nCheck;
      case BM_SETCHECK: {
        // Any other wParam counts as unchecked, e.g. 5 becomes BST_UNCHECKED; the repaint happens
        // only on a real change, without erasing.
        int next = (wParam == BST_CHECKED || wParam == BST_INDETERMINATE) ? static_cast<int>(wParam)
                                                                          : BST_UNCHECKED;
        if (next != m_nCheck) {
          m_nCheck = next;
          Invalidate(FALSE);
        }
        return 0;
      }
      case BM_GETSTATE:
        // The low two bits carry the check state and the rest come from the control, e.g. a
        // pushed, focused control (0x0C) that is checked (1) reports 0x0D.
        return (CButton::WindowProc(message, wParam, lParam) & ~LRESULT{3}) | m_nCheck;
      case WM_LBUTTONDBLCLK:
        // An owner-drawn button reports a double-click instead of the
        // second click; a check box takes it as the click it is.
        return CButton::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
      default:
        break;
    }
  }
  return CButton::WindowProc(message, wParam, lParam);
}

BOOL CMFCButton::OnReflectedCommand(UINT nCode) {
  // A reflected BN_CLICKED toggles the state; BST_INDETERMINATE is not BST_CHECKED, so a click
  // turns it checked.
  if (m_bAutoCheck && nCode == BN_CLICKED) {
    m_nCheck = m_nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    Invalidate(FALSE);
  }
  return FALSE;  // the parent still gets the click
}

// ---- CComboBox ----

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(TEXT("COMBOBOX"), nullptr, dwStyle, rect, pParentWnd, nID);
}

TString CComboBox::GetLBText(int nIndex) const {
  // The length excludes the terminator, so the buffer gets one more character for it.
  int len = GetLBTextLen(nIndex);
  if (len == CB_ERR || len < 0) return {};
  TString text(static_cast<size_t>(len) + 1, TEXT('\0'));
  LRESULT got =
      SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text.data()));
  // The string is cut to the count actually copied, dropping the terminator; a failed CB_GETLBTEXT
  // leaves it empty.
  text.resize(got == CB_ERR || got < 0 ? 0 : static_cast<size_t>(got));
  return text;
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      *pResult = TRUE;
      return TRUE;
    case WM_MEASUREITEM:
      // MeasureItem fills the struct the platform reads back; TRUE tells it the size was set.
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      *pResult = TRUE;
      return TRUE;
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
}

// ---- CScrollBar ----

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(TEXT("SCROLLBAR"), nullptr, dwStyle, rect, pParentWnd, nID);
}
