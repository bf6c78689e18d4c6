/*
 * Wraps a device context held as two handles: m_hDC for output and m_hAttribDC for queries, which
 * are the same handle after Attach, CreateCompatibleDC or the window constructors. State changes
 * go to both handles when they differ, setters return the previous value from the attribute
 * context, getters and measurement read only the attribute context, and drawing uses only the
 * output context. CDC owns its handle and deletes it on destruction. CPaintDC, CClientDC and
 * CWindowDC borrow a handle from a window, give it back in their destructors and then Detach, so
 * the base destructor finds nothing to delete.
 */
#include "classlib/dc.h"

#include "classlib/wnd.h"

#include <utility>

// Deletes whatever handle is still attached; a detached object makes DeleteDC return FALSE.
CDC::~CDC() { DeleteDC(); }

BOOL CDC::Attach(HDC hDC) {
  if (!hDC) return FALSE;
  // Attaching the handle already held keeps it; any other held handle is deleted first, even one
  // that was only borrowed.
  if (hDC != m_hDC) DeleteDC();
  m_hDC = m_hAttribDC = hDC;
  return TRUE;
}

HDC CDC::Detach() {
  m_hAttribDC = nullptr;
  // The caller takes over the handle; nothing is deleted.
  return std::exchange(m_hDC, nullptr);
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  m_hAttribDC = nullptr;
  // Both fields are cleared before deletion, so the object is empty even when ::DeleteDC fails.
  return ::DeleteDC(std::exchange(m_hDC, nullptr));
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  // A null pDC gives a memory context compatible with the screen.
  HDC hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
  if (!hDC) return FALSE;
  // The new context is made before the old one is deleted, so a failure keeps the old handle, and
  // pDC may be this object itself.
  DeleteDC();
  return Attach(hDC);
}

BOOL CDC::IsPrinting() const {
  return m_bPrinting || (m_hAttribDC && ::GetDeviceCaps(m_hAttribDC, TECHNOLOGY) == DT_RASPRINTER);
}

int CDC::SaveDC() {
  int nAttrib = 0;
  // The same saved level is later given to both contexts, so their save stacks must stay in step;
  // the output's level is returned when there is an output handle.
  if (HasSeparateAttrib()) nAttrib = ::SaveDC(m_hAttribDC);
  int nOut = m_hDC ? ::SaveDC(m_hDC) : 0;
  return m_hDC ? nOut : nAttrib;
}

BOOL CDC::RestoreDC(int nSavedDC) {
  BOOL ok = TRUE;
  if (HasSeparateAttrib()) ok = ::RestoreDC(m_hAttribDC, nSavedDC);
  // Both contexts are restored, and the result fails if either fails.
  if (m_hDC) ok = ::RestoreDC(m_hDC, nSavedDC) && ok;
  return ok;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
  if (!hObject) return nullptr;
  HGDIOBJ hOld = nullptr;
  if (HasSeparateAttrib()) hOld = ::SelectObject(m_hAttribDC, hObject);
  // The previous object of the output context is returned when there is one.
  if (m_hDC) hOld = ::SelectObject(m_hDC, hObject);
  return hOld;
}

int CDC::SelectClipRgn(CRgn* pRgn) {
  // A null pRgn removes the clip region.
  HRGN hRgn = pRgn ? static_cast<HRGN>(*pRgn) : nullptr;
  int result = ERROR;
  if (HasSeparateAttrib()) result = ::SelectClipRgn(m_hAttribDC, hRgn);
  if (m_hDC) result = ::SelectClipRgn(m_hDC, hRgn);
  return result;
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  int result = ERROR;
  if (HasSeparateAttrib()) result = ::IntersectClipRect(m_hAttribDC, x1, y1, x2, y2);
  if (m_hDC) result = ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
  return result;
}

// Setters: the output context first when it is separate, the answer from
// the attribute context.

COLORREF CDC::SetBkColor(COLORREF crColor) {
  COLORREF old = CLR_INVALID;
  // When both handles are the same, only the attribute call runs and its result is returned; with
  // no handle the result is CLR_INVALID.
  if (m_hDC && m_hDC != m_hAttribDC) old = ::SetBkColor(m_hDC, crColor);
  if (m_hAttribDC) old = ::SetBkColor(m_hAttribDC, crColor);
  return old;
}

int CDC::SetBkMode(int nBkMode) {
  int old = 0;
  if (m_hDC && m_hDC != m_hAttribDC) old = ::SetBkMode(m_hDC, nBkMode);
  if (m_hAttribDC) old = ::SetBkMode(m_hAttribDC, nBkMode);
  return old;
}

COLORREF CDC::SetTextColor(COLORREF crColor) {
  COLORREF old = CLR_INVALID;
  if (m_hDC && m_hDC != m_hAttribDC) old = ::SetTextColor(m_hDC, crColor);
  if (m_hAttribDC) old = ::SetTextColor(m_hAttribDC, crColor);
  return old;
}

UINT CDC::SetTextAlign(UINT nFlags) {
  UINT old = GDI_ERROR;
  if (m_hDC && m_hDC != m_hAttribDC) old = ::SetTextAlign(m_hDC, nFlags);
  if (m_hAttribDC) old = ::SetTextAlign(m_hAttribDC, nFlags);
  return old;
}

int CDC::SetMapMode(int nMapMode) {
  int old = 0;
  if (m_hDC && m_hDC != m_hAttribDC) old = ::SetMapMode(m_hDC, nMapMode);
  if (m_hAttribDC) old = ::SetMapMode(m_hAttribDC, nMapMode);
  return old;
}

CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE old{};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetWindowExtEx(m_hDC, cx, cy, &old);
  if (m_hAttribDC) ::SetWindowExtEx(m_hAttribDC, cx, cy, &old);
  return old;
}

CSize CDC::GetWindowExt() const {
  SIZE s{};
  ::GetWindowExtEx(m_hAttribDC, &s);
  return s;
}

CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE old{};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetViewportExtEx(m_hDC, cx, cy, &old);
  if (m_hAttribDC) ::SetViewportExtEx(m_hAttribDC, cx, cy, &old);
  return old;
}

CSize CDC::GetViewportExt() const {
  SIZE s{};
  ::GetViewportExtEx(m_hAttribDC, &s);
  return s;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT old{};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetWindowOrgEx(m_hDC, x, y, &old);
  if (m_hAttribDC) ::SetWindowOrgEx(m_hAttribDC, x, y, &old);
  return old;
}

CPoint CDC::GetWindowOrg() const {
  POINT p{};
  ::GetWindowOrgEx(m_hAttribDC, &p);
  return p;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old{};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetViewportOrgEx(m_hDC, x, y, &old);
  if (m_hAttribDC) ::SetViewportOrgEx(m_hAttribDC, x, y, &old);
  return old;
}

CPoint CDC::GetViewportOrg() const {
  POINT p{};
  ::GetViewportOrgEx(m_hAttribDC, &p);
  return p;
}

void CDC::LPtoDP(LPSIZE lpSize) const {
  POINT pt[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::LPtoDP(m_hAttribDC, pt, 2);
  // The size is mapped as the difference of two points, so the origins cancel and only the scale
  // applies, e.g. window extent 2 and viewport extent 1 turn 10 into 5.
  lpSize->cx = pt[1].x - pt[0].x;
  lpSize->cy = pt[1].y - pt[0].y;
}

void CDC::DPtoLP(LPSIZE lpSize) const {
  POINT pt[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::DPtoLP(m_hAttribDC, pt, 2);
  lpSize->cx = pt[1].x - pt[0].x;
  lpSize->cy = pt[1].y - pt[0].y;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
  if (HasSeparateAttrib()) ::SetBkColor(m_hAttribDC, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // x and y are the corner, and cx and cy the width and height, e.g. (10, 20, 5, 3) fills 10,20 to
  // 15,23.
  RECT rc{x, y, x + cx, y + cy};
  FillSolidRect(&rc, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  const int x = lpRect->left, y = lpRect->top;
  const int cx = lpRect->right - x, cy = lpRect->bottom - y;
  // An empty or inverted rectangle draws nothing.
  if (cx <= 0 || cy <= 0) return;
  // The top and left bars stop one pixel short, so the top-right and bottom-left corners take the
  // bottom-right colour; e.g. a 4×3 rectangle gets a top row of 3 and a left column of 2.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{};
  // The attribute context is moved too because GetCurrentPosition reads it; the old position comes
  // from the output context.
  if (HasSeparateAttrib()) ::MoveToEx(m_hAttribDC, x, y, &old);
  if (m_hDC) ::MoveToEx(m_hDC, x, y, &old);
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  // Only the output context draws; the attribute context's position is moved to the line's end so
  // it keeps matching.
  if (HasSeparateAttrib()) ::MoveToEx(m_hAttribDC, x, y, nullptr);
  return ::LineTo(m_hDC, x, y);
}

CPoint CDC::GetCurrentPosition() const {
  POINT p{};
  ::GetCurrentPositionEx(m_hAttribDC, &p);
  return p;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
  // A null source passes a null context, which suits only raster operations that use no source.
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                  dwRop);
}

BOOL CDC::DrawBitmap(CBitmap* pBitmap, int x, int y, int nWidth, int nHeight) {
  if (!pBitmap || !pBitmap->GetSafeHandle()) return FALSE;
  CDC src;
  if (!src.CreateCompatibleDC(this)) return FALSE;
  // The previous bitmap is put back before src is destroyed, so the caller's bitmap is selected
  // out before the memory context is deleted.
  const HBITMAP hOld = src.SelectObject(pBitmap);
  const BOOL ok = BitBlt(x, y, nWidth, nHeight, &src, 0, 0, SRCCOPY);
  src.SelectObject(hOld);
  return ok;
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                      nSrcWidth, nSrcHeight, dwRop);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(TStringView str, LPRECT lpRect, UINT nFormat) {
  return ::DrawText(m_hDC, str.data(), static_cast<int>(str.size()), lpRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
  // A negative count measures the string up to its terminator.
  if (nCount < 0) nCount = lstrlen(lpszString);
  return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, TStringView str) {
  // The view's size is passed, so the text needs no terminator.
  return ::TextOut(m_hDC, x, y, str.data(), static_cast<int>(str.size()));
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, TStringView str,
                     const INT* lpDxWidths) {
  return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, str.data(), static_cast<UINT>(str.size()),
                      lpDxWidths);
}

CSize CDC::GetTextExtent(TStringView str) const {
  SIZE s{};
  ::GetTextExtentPoint32(m_hAttribDC, str.data(), static_cast<int>(str.size()), &s);
  return s;
}

// ---- contexts borrowed from a window ----

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) {
  // m_ps keeps the paint data that EndPaint needs in the destructor.
  HDC hDC = ::BeginPaint(m_hWnd, &m_ps);
  m_hDC = m_hAttribDC = hDC;
}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  // Detach stops ~CDC from deleting the handle that BeginPaint gave.
  Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  // A null window gives the screen's context, which is released with a null window too.
  HDC hDC = ::GetDC(m_hWnd);
  m_hDC = m_hAttribDC = hDC;
}

CClientDC::~CClientDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  Detach();
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  // The window context covers the whole window, non-client area included.
  HDC hDC = ::GetWindowDC(m_hWnd);
  m_hDC = m_hAttribDC = hDC;
}

CWindowDC::~CWindowDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  Detach();
}
