/*
 * Implements the grid zone, whose columns are in m_arrCol and whose host rows are reached through
 * m_pList. Rebuild copies those rows into m_arrRow in sort order, and m_arrRowOrigin keeps each
 * display row's host index so the selection follows its host row. The scroll bar is a child window
 * of the host, and its position is the first display row drawn. Draw paints the header, the rows
 * and the footer, then Layout moves the bar over the zone's right strip. DefWindowProcW handles
 * scrolling, the wheel, header clicks, column-edge drags and row clicks; without SetList, rows are
 * neither added nor drawn.
 */
#include "zmzone/grid_obj.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "zmzone/base_wnd.h"

namespace {

// Copies at most 20 characters and always terminates.
void CopyName(wchar_t (&dst)[21], const wchar_t* src) {
  // Stops at 20 so dst[20] is left for the terminator; a null src gives an empty name.
  size_t n = 0;
  if (src)
    for (; n < 20 && src[n]; ++n) dst[n] = src[n];
  dst[n] = L'\0';
}

// Loads the stock system cursor for an IDC_ id and shows it at once.
void SetCursorShape(LPCTSTR id) { ::SetCursor(::LoadCursor(nullptr, id)); }

const COLORREF kFrameLight = RGB(200, 200, 200);
const COLORREF kFrameDark = RGB(125, 125, 125);

}  // namespace

CGridObj::CGridObj() = default;
CGridObj::~CGridObj() = default;

// The same number serves as pixels in Create and as design units in Layout, DrawHdr and DrawList.
int CGridObj::StripWidth() { return ::GetSystemMetrics(SM_CXVSCROLL); }

int CGridObj::VisibleRows() const {
  // Clamped to 1 so a zero or negative row height cannot divide by zero. For example, a 200-high
  // zone with a 25 header, no footer and 22 rows gives 175 / 22 = 7 rows.
  const int rowHeight = std::max(m_nRowHeight, 1);
  // 0 when the header and footer together take more than the zone.
  return std::max((m_rcZone.Height() - m_nHdrHeight - m_nFootHeight) / rowHeight, 0);
}

int CGridObj::ColLeft(int nCol) const {
  int x = m_rcZone.left;
  // Sums the widths of the columns before nCol, so nCol must not exceed m_arrCol.size().
  for (int i = 0; i < nCol; ++i) x += m_arrCol[i].nWidth;
  return x;
}

BOOL CGridObj::Create(const CRect& rect, CWnd* pParent) {
  CZoneObj::Create(rect, pParent);
  // Placed in pixels for now; the first Layout puts it over the zone.
  const CRect rcBar(rect.right - StripWidth(), rect.top, rect.right, rect.bottom);
  // The bar is a child of the host, not the zone, so every grid on one host shares the id
  // IDC_GRID_VSCROLL.
  m_wndVScroll.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, rcBar, pParent, IDC_GRID_VSCROLL);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;  // a disabled bar when nothing scrolls
  si.nMin = 0;
  si.nMax = 0;
  // The page counts rows over the whole rectangle, header included: 200 / 22 gives 9.
  si.nPage = static_cast<UINT>(std::max(rect.Height() / std::max(m_nRowHeight, 1), 0));
  si.nPos = 0;
  m_wndVScroll.SetScrollInfo(&si, TRUE);
  return TRUE;
}

int CGridObj::AddCol(const wchar_t* pszTitle, int nWidth, const wchar_t* pszField,
                     GRID_COLTP nType) {
  ZCol_ col{};
  col.nIndex = static_cast<int>(m_arrCol.size());
  col.nWidth = nWidth;
  CopyName(col.szTitle, pszTitle);
  CopyName(col.szField, pszField && *pszField ? pszField : pszTitle);
  col.nType = nType;
  m_arrCol.push_back(col);
  return col.nIndex;
}

void CGridObj::Rebuild(const zm::GridOrderKey& key) {
  const CPacketArray& list = *m_pList;
  // The selected host row is taken before the display changes, so it can be found again in the new
  // order.
  const int selListRow = zm::GridSelectedListRow(m_arrRowOrigin, m_nSelRow);
  // A few appended rows each take their place; anything else is ordered afresh.
  constexpr size_t kMaxAppended = 64;
  const size_t shown = m_arrRow.size();
  // Takes the fast path only if the key is the same, the list only grew, by at most 64 rows, and
  // the display still mirrors the list.
  if (key == m_orderKey && shown <= list.size() && list.size() - shown <= kMaxAppended &&
      zm::GridDisplayCurrent(m_arrRow, m_arrRowOrigin, list)) {
    // Each new host row is placed by binary search into the already ordered display, and origin
    // gets the same insert, so both vectors stay parallel.
    for (size_t i = shown; i < list.size(); ++i) {
      const size_t at = zm::GridInsertPosition(m_arrRow, list[i], key);
      m_arrRow.insert(m_arrRow.begin() + at, list[i]);
      m_arrRowOrigin.insert(m_arrRowOrigin.begin() + at, static_cast<int>(i));
    }
  } else {
    // Full rebuild: the display is recopied from the host list in the new order, and the order
    // itself becomes origin.
    zm::GridRowOrder order = zm::GridOrderBy(list, key);
    m_arrRow.clear();
    m_arrRow.reserve(order.size());
    for (int i : order) m_arrRow.push_back(list[i]);
    m_arrRowOrigin = std::move(order);
  }
  m_orderKey = key;
  // The selection becomes -1 when its host row is no longer shown.
  m_nSelRow = zm::GridDisplayRowOf(m_arrRowOrigin, selListRow);
}

void CGridObj::SortByString(const wchar_t* pszField) {
  if (!m_pList) return;
  // A null field becomes empty. The current m_nSortOrder is used, so at 0 the rows stay in list
  // order.
  Rebuild({pszField ? pszField : L"", false, m_nSortOrder});
}

void CGridObj::SortByNumber(const wchar_t* pszField) {
  if (!m_pList) return;
  Rebuild({pszField ? pszField : L"", true, m_nSortOrder});
}

void CGridObj::AddRow(WPacket packet) {
  if (!m_pList) return;
  m_pList->push_back(std::move(packet));
  // A valid sort column re-sorts by its field's text; otherwise "GBN", which begins with G, keeps
  // list order. AddRow always sorts as text, so a grid last sorted by number gets a different key
  // and a full rebuild.
  const bool sorted = m_nSortCol >= 0 && m_nSortCol < static_cast<int>(m_arrCol.size());
  SortByString(sorted ? m_arrCol[m_nSortCol].szField : L"GBN");
  const int n = static_cast<int>(m_pList->size());
  if (!m_wndVScroll.GetSafeHwnd()) return;
  // The bar repaints with the next paint rather than at once: a burst of
  // rows then costs one repaint of the bar, not one per row.
  m_wndVScroll.SetScrollRange(0, std::max(n - VisibleRows(), 0), FALSE);
  m_wndVScroll.Invalidate(FALSE);
}

void CGridObj::ScrollEnd() {
  if (!m_pList || !m_wndVScroll.GetSafeHwnd()) return;
  const int nMax = std::max(static_cast<int>(m_pList->size()) - VisibleRows(), 0);
  m_wndVScroll.SetScrollRange(0, nMax, FALSE);
  m_wndVScroll.SetScrollPos(nMax, FALSE);
  // Not drawn now, but not left showing the old thumb either.
  m_wndVScroll.Invalidate(FALSE);
}

void CGridObj::SetVisible(bool bVisible) {
  // A call that changes nothing is skipped.
  if (bVisible == m_bVisible) return;
  if (m_wndVScroll.GetSafeHwnd()) m_wndVScroll.ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
  m_bVisible = bVisible;
}

void CGridObj::Layout() {
  if (!m_wndVScroll.GetSafeHwnd() || !m_pParent) return;
  // The strip is built in design units and turned into device pixels, the same space as the bar's
  // rectangle after ScreenToClient.
  CRect rc(m_rcZone.right - StripWidth(), m_rcZone.top, m_rcZone.right, m_rcZone.bottom);
  LPtoDP(&rc);
  CRect now;
  m_wndVScroll.GetWindowRect(&now);
  m_pParent->ScreenToClient(&now);
  // The bar is moved only when its rectangle differs, so a Draw that finds it in place causes no
  // extra repaint.
  if (!now.EqualRect(&rc)) m_wndVScroll.MoveWindow(&rc, TRUE);
}

void CGridObj::Draw(CDC* pDC, const CRect& /*rcZone*/) {
  // Reset because DrawList switches the text colour row by row.
  pDC->SetTextColor(RGB(0, 0, 0));
  if (m_nHdrHeight > 0) DrawHdr(pDC);
  DrawList(pDC);
  if (m_nFootHeight > 0) DrawSmry(pDC);
  // Run after every paint, so the bar follows the zone when it moves or the mapping changes.
  Layout();
}

void CGridObj::DrawHdr(CDC* pDC) {
  const CRect& z = m_rcZone;
  const int h = m_nHdrHeight;
  // The header background stops short of the scroll strip.
  const CRect rcBack(z.left, z.top, z.right - StripWidth(), z.top + h);
  pDC->FillSolidRect(&rcBack, m_crHdrBk);
  pDC->MoveTo(rcBack.left, rcBack.top);
  pDC->LineTo(rcBack.right, rcBack.top);
  pDC->MoveTo(rcBack.left, rcBack.bottom);
  pDC->LineTo(rcBack.right, rcBack.bottom);

  int x = z.left;
  for (size_t i = 0; i < m_arrCol.size(); ++i) {
    const ZCol_& col = m_arrCol[i];
    // Each cell is cut at the zone's right edge, and x continues from that cut edge, so columns
    // past it get zero width.
    CRect cell(x, z.top, std::min<int>(x + col.nWidth, z.right), z.top + h);
    pDC->Draw3dRect(&cell, kFrameLight, kFrameDark);
    pDC->DrawText(col.szTitle, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (static_cast<int>(i) == m_nSortCol && m_nSortOrder != 0) {
      // The sort mark: a small triangle at the cell's right, pointing down
      // for descending and up for ascending.
      const int m = (cell.bottom - cell.top - 5) / 2;
      const int left = cell.right - 10, right = cell.right - 5;
      const int top = cell.top + m, bottom = cell.bottom - m;
      // With order 1 the base is at the top and the point at the bottom, so it points down; with
      // -1 it is the reverse.
      const int from = m_nSortOrder == 1 ? top : bottom, to = m_nSortOrder == 1 ? bottom : top;
      pDC->MoveTo(left, from);
      pDC->LineTo(right, from);
      pDC->LineTo(left + 3, to);
      pDC->LineTo(left, from);
    }
    x = cell.right;
  }
  // Width left to the right of the last column gets an empty framed cell.
  if (x < z.right) {
    const CRect rest(x, z.top, z.right, z.top + h);
    pDC->Draw3dRect(&rest, kFrameLight, kFrameDark);
  }
}

void CGridObj::DrawList(CDC* pDC) {
  if (!m_pList) return;
  const CRect& z = m_rcZone;
  const int h = m_nHdrHeight;
  const int rowHeight = std::max(m_nRowHeight, 1);
  CRect row(z.left, z.top + h, z.right - StripWidth(), z.top + h + rowHeight);
  // The + 1 also draws the partly visible row at the bottom.
  const int nRows = (z.Height() - h - m_nFootHeight) / rowHeight + 1;

  CPen pen(PS_SOLID, 1, m_crLine);
  CSelection selPen(*pDC, pen);
  const int nDisplay = static_cast<int>(m_arrRow.size());
  // Only the rows in view are visited, so a long list paints as fast as a short one.
  int i = m_wndVScroll.GetSafeHwnd() ? m_wndVScroll.GetScrollPos() : 0;
  for (int k = 0; k < nRows; ++k, ++i, row.OffsetRect(0, rowHeight)) {
    // The selection is a display index, compared with the display index i.
    if (i == m_nSelRow) {
      pDC->FillSolidRect(&row, m_crSelBk);
      pDC->SetTextColor(m_crSelText);
    } else {
      pDC->SetTextColor(m_crRowText);
    }
    pDC->MoveTo(row.left, row.bottom);
    pDC->LineTo(row.right, row.bottom);
    // Past the last display row the lines are still drawn without text, so the grid fills the
    // empty space.
    const WPacket* packet = i >= 0 && i < nDisplay ? &m_arrRow[i] : nullptr;
    int x = row.left;
    for (const ZCol_& col : m_arrCol) {
      if (packet) {
        // Each cell shows its column's field, or nothing when the packet lacks it.
        const std::wstring text = packet->GetString(col.szField, L"");
        CRect cell(x + 3, row.top, x + col.nWidth, row.bottom);
        pDC->DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      }
      pDC->MoveTo(x + col.nWidth, row.top);
      pDC->LineTo(x + col.nWidth, row.bottom);
      x += col.nWidth;
    }
  }
}

void CGridObj::DrawSmry(CDC* /*pDC*/) {}

void CGridObj::OnVScroll(UINT nSBCode, UINT nPos, HWND hScrollBar) {
  // Only notifications from this grid's own bar are handled, since other grids on the host use the
  // same control id.
  if (!hScrollBar || hScrollBar != m_wndVScroll.GetSafeHwnd()) return;
  int nMin = 0, nMax = 0;
  m_wndVScroll.GetScrollRange(&nMin, &nMax);
  const int p = m_wndVScroll.GetScrollPos();
  int next = p;
  switch (nSBCode) {
    case SB_LINEUP:
      next = std::max(p - 1, nMin);
      break;
    case SB_LINEDOWN:
      next = std::min(p + 1, nMax);
      break;
    // A page moves a fixed 5 rows, whatever the visible row count.
    case SB_PAGEUP:
      next = std::max(p - 5, nMin);
      break;
    case SB_PAGEDOWN:
      next = std::min(p + 5, nMax);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // nPos is the 16-bit position taken from the HIWORD of WM_VSCROLL's wParam.
      next = static_cast<int>(nPos);
      break;
    case SB_TOP:
      next = nMin;
      break;
    case SB_BOTTOM:
      next = nMax;
      break;
    default:
      break;
  }
  m_wndVScroll.SetScrollPos(next, TRUE);
  // The zone is repainted so DrawList starts from the new position.
  InvalidateObj();
}

bool CGridObj::OverHeader(CPoint ptDevice) const {
  if (m_nHdrHeight <= 0) return false;
  // The header is built in design units and turned into device pixels to match ptDevice.
  CRect rc(m_rcZone.left, m_rcZone.top, m_rcZone.right, m_rcZone.top + m_nHdrHeight);
  LPtoDP(&rc);
  return rc.PtInRect(ptDevice);
}

int CGridObj::HitEdge(CPoint ptDevice) const {
  int x = m_rcZone.left;
  for (size_t i = 0; i < m_arrCol.size(); ++i) {
    x += m_arrCol[i].nWidth;
    // Three units around the column's right edge, over the header's height.
    CRect box(x - 1, m_rcZone.top, x + 2, m_rcZone.top + m_nHdrHeight);
    LPtoDP(&box);
    // The first column whose edge box holds the point is returned.
    if (box.PtInRect(ptDevice)) return static_cast<int>(i);
  }
  return -1;
}

LRESULT CGridObj::DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      break;

    case WM_MOUSEMOVE: {
      const CPoint pt(lParam);
      // Only when the left button alone is down is this a drag; with Shift or another button also
      // down, the move is handled as hovering.
      if (wParam == MK_LBUTTON) {
        if (!m_bResizing) break;
        SetCursorShape(IDC_SIZEWE);
        if (m_nResizeCol >= 0 && m_nResizeCol < static_cast<int>(m_arrCol.size())) {
          CPoint design = pt;
          DPtoLP(&design);
          // The new width is the pointer's x minus the column's left edge, at least 3: a left edge
          // at 100 with the pointer at 97 gives 3.
          m_arrCol[m_nResizeCol].nWidth = std::max<int>(design.x - ColLeft(m_nResizeCol), 3);
          InvalidateObj();
        }
        break;
      }
      // The sizing cursor is set while over an edge, and the arrow is restored once on leaving.
      if (OverHeader(pt) && HitEdge(pt) >= 0) {
        SetCursorShape(IDC_SIZEWE);
        m_bOverSep = true;
      } else if (m_bOverSep) {
        m_bOverSep = false;
        SetCursorShape(IDC_ARROW);
      }
      break;
    }

    case WM_LBUTTONDOWN: {
      const CPoint pt(lParam);
      if (m_bOverSep) {
        SetCursorShape(IDC_SIZEWE);
        // A resize starts only if the press is still over a header edge.
        const int col = OverHeader(pt) ? HitEdge(pt) : -1;
        if (col >= 0) {
          m_bResizing = true;
          m_nResizeCol = col;
        }
        break;
      }
      // A press that starts no resize ends any drag whose release was lost
      // outside the window, so later drags do not resize a column.
      m_bResizing = false;
      CPoint design = pt;
      DPtoLP(&design);
      if (!m_rcZone.PtInRect(design)) break;
      // A press above the header's bottom edge is a header click.
      if (design.y < m_rcZone.top + m_nHdrHeight) {
        int x = m_rcZone.left;
        for (size_t i = 0; i < m_arrCol.size(); ++i) {
          const int w = m_arrCol[i].nWidth;
          if (design.x >= x && design.x < x + w) {
            // Descending, ascending, list order, and round again.
            m_nSortOrder = m_nSortOrder + 1 > 1 ? -1 : m_nSortOrder + 1;
            m_nSortCol = static_cast<int>(i);
            // A header click always sorts by text.
            SortByString(m_arrCol[i].szField);
            InvalidateObj();
            break;
          }
          x += w;
        }
        break;
      }
      if (!m_pList) break;
      const int rowHeight = std::max(m_nRowHeight, 1);
      // The rows counted run from the header to the bottom of the zone, plus one partial row.
      const int nRows = (m_rcZone.Height() - m_nHdrHeight) / rowHeight + 1;
      const int nCount = static_cast<int>(m_pList->size());
      int i = m_wndVScroll.GetSafeHwnd() ? m_wndVScroll.GetScrollPos() : 0;
      CRect row(m_rcZone.left, m_rcZone.top + m_nHdrHeight, m_rcZone.right,
                m_rcZone.top + m_nHdrHeight + rowHeight);
      for (int k = 0; k < nRows; ++k, ++i, row.OffsetRect(0, rowHeight)) {
        // A click below the last row clears the selection.
        if (i >= nCount) {
          m_nSelRow = -1;
          InvalidateObj();
          break;
        }
        // A row's rectangle spans the whole zone width, the scroll strip included.
        if (row.PtInRect(design)) {
          m_nSelRow = i;
          InvalidateObj();
          break;
        }
      }
      break;
    }

    case WM_LBUTTONUP:
      // A release ends both the hover state and any drag.
      m_bOverSep = false;
      m_bResizing = false;
      break;

    case WM_MOUSEWHEEL: {
      if (!m_pParent || !m_wndVScroll.GetSafeHwnd()) break;
      CPoint pt(lParam);
      // Wheel coordinates are screen pixels; they go to client pixels, then to design units.
      m_pParent->ScreenToClient(&pt);
      DPtoLP(&pt);
      if (!m_rcZone.PtInRect(pt)) break;
      // Only the sign is used: a positive delta moves up one row and anything else moves down one
      // row, whatever the size.
      const int delta = static_cast<short>(HIWORD(wParam));
      const int p = m_wndVScroll.GetScrollPos();
      m_wndVScroll.SetScrollPos(delta > 0 ? p - 1 : p + 1, TRUE);
      InvalidateObj();
      break;
    }
  }
  return 0;
}
