// CGridObj: a zone that shows the host's array of packets as a table, one
// row per packet and one column per field, under a header of titles. The
// host declares the columns, hands over its array, and reads the selection
// and the sort state from the members; the grid sends it no messages. Its
// scroll bar is a real child window of the host (control id 2101).
#pragma once

#include <cstdint>
#include <vector>

#include "classlib/classlib.h"
#include "packet/packet.h"
#include "zmzone/grid_order.h"
#include "zmzone/zmzone_export.h"
#include "zmzone/zone_obj.h"

// The kind of a column; its values belong to the host program, the grid
// only stores it.
using GRID_COLTP = int32_t;

// The control id of every grid's scroll bar.
inline constexpr UINT IDC_GRID_VSCROLL = 2101;

#pragma pack(push, 1)

struct ZCol_ {
  int nIndex;           // the number of columns before this one
  int nWidth;           // design units, never below 3 after a drag
  wchar_t szTitle[21];  // at most 20 characters, always terminated
  wchar_t szField[21];  // the packet field shown
  GRID_COLTP nType;     // the host's; not used by the grid
};

class ZMZONE_API CGridObj : public CZoneObj {
 public:
  CGridObj();
  ~CGridObj() override;

  // Zone operations.
  void Draw(CDC* pDC, const CRect& rcZone) override;
  // Stores the rectangle and the host and makes the scroll bar.
  BOOL Create(const CRect& rect, CWnd* pParent) override;
  // Scroll bar notifications, row selection, header clicks, column resizing
  // and the wheel. Always 0.
  LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Shows or hides the scroll bar with the zone.
  void SetVisible(bool bVisible) override;

  // Rebuild the display rows from the host's list in the current sort
  // order, by the field's text or by its number.
  virtual void SortByString(const wchar_t* pszField);
  virtual void SortByNumber(const wchar_t* pszField);
  virtual void DrawHdr(CDC* pDC);
  virtual void DrawList(CDC* pDC);
  // The footer, for derived grids; draws nothing.
  virtual void DrawSmry(CDC* pDC);
  virtual void OnVScroll(UINT nSBCode, UINT nPos, HWND hScrollBar);
  // Keeps the scroll bar over the right strip of the zone.
  virtual void Layout();
  // Brings the last rows into view (the bar is not redrawn).
  virtual void ScrollEnd();
  // Appends a copy of the packet to the host's list and rebuilds the display.
  virtual void AddRow(WPacket packet);

  // Appends a column and returns its index. An empty field name means the
  // field is named like the title.
  int AddCol(const wchar_t* pszTitle, int nWidth, const wchar_t* pszField, GRID_COLTP nType = 0);
  // The host's array of rows; the grid keeps only the pointer.
  void SetList(CPacketArray* pList) { m_pList = pList; }
  void SetHdrHeight(int nHeight) { m_nHdrHeight = nHeight; }
  void SetFootHeight(int nHeight) { m_nFootHeight = nHeight; }

  std::vector<ZCol_> m_arrCol;
  CScrollBar m_wndVScroll;          // its position is the first display row shown
  CPacketArray* m_pList = nullptr;  // the host's rows
  CPacketArray m_arrRow;            // display rows: the ordered copy that is drawn
  int m_nRowHeight = 22;
  int m_nHdrHeight = 25;     // 0 hides the header
  int m_nFootHeight = 0;     // kept free under the rows
  bool m_bOverSep = false;   // the pointer is over a column edge in the header
  bool m_bResizing = false;  // a column edge is being dragged
  int m_nResizeCol = -1;
  int m_nSortCol = -1;
  int m_nSortOrder = 0;  // 0 list order, 1 descending, -1 ascending
  COLORREF m_crHdrBk = RGB(220, 220, 220);
  COLORREF m_crLine = RGB(220, 220, 220);
  COLORREF m_crRowText = RGB(0, 0, 0);
  COLORREF m_crSelBk = RGB(0, 0, 255);
  COLORREF m_crSelText = RGB(255, 255, 255);
  int m_nSelRow = -1;  // the selected display row
  // The index in the host's list of each display row, so the selection can
  // stay on its row when the display is rebuilt.
  zm::GridRowOrder m_arrRowOrigin;
  // What the display rows were last ordered by, so that a rebuild after rows
  // were only appended places just the new ones.
  zm::GridOrderKey m_orderKey;

 protected:
  // Width of the scroll bar strip in design units (the system's width in pixels).
  static int StripWidth();
  // Rows that fit wholly under the header and over the footer.
  int VisibleRows() const;
  // The display rows in the key's order, the selection following its host
  // row. When the host's list has only grown since the last rebuild by the
  // same key, only the new rows are placed.
  void Rebuild(const zm::GridOrderKey& key);
  // The left edge of a column in design units.
  int ColLeft(int nCol) const;
  // The column whose edge box holds the point (client pixels), or -1.
  int HitEdge(CPoint ptDevice) const;
  // True when the point (client pixels) is over the header.
  bool OverHeader(CPoint ptDevice) const;
};

#pragma pack(pop)
