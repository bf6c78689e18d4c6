// CTabObj: a zone with a strip of tabs along its top or bottom edge. A tab may
// carry a page, another zone, which the tab zone lays out in the rest of its
// rectangle, draws while its tab is current and hands the host's messages.
// Pages therefore stay out of the host's zone list; the host still hands them
// their packets. Changing the current tab sends UM_TAB_CHANGE to the host.
#pragma once

#include <vector>

#include "classlib/classlib.h"
#include "zmzone/zmzone_export.h"
#include "zmzone/zone_obj.h"

#pragma pack(push, 1)

// One tab of a tab zone.
struct ZBtn_ {
  wchar_t szTitle[10];  // at most 9 characters, terminated
  char cFlag;           // always 0
  int nWidth;           // design units
  int nHeight;
  CZoneObj* pZone;  // the page or null; not owned
};

class ZMZONE_API CTabObj : public CZoneObj {
 public:
  CTabObj();
  ~CTabObj() override;

  void Draw(CDC* pDC, const CRect& rcZone) override;
  // A new rectangle for the zone, and the rest of it for every page.
  void SetZone(CRect rc) override;
  // A left press on a tab makes it current; every other message goes to the
  // current tab's page.
  LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) override;

  using CZoneObj::Create;
  // nPosition 0 puts the strip along the top edge, 1 along the bottom.
  virtual BOOL Create(const CRect& rect, CWnd* pParent, UINT nID, int nPosition);
  // Draws the current tab's page and hides the others.
  virtual void DrawZone(CDC* pDC);
  // Draws the strip of tabs.
  virtual void DrawTab(CDC* pDC);

  // Appends a tab (title cut to 9 characters). A taller tab grows the strip
  // and lays every page out again; otherwise the page must already have its
  // rectangle.
  void AddTab(const wchar_t* lpszTitle, CZoneObj* pZone, int nWidth, int nHeight);
  // Makes a tab current and tells the host; nothing for the current tab or
  // an index out of range. The page shows at the next paint.
  void SetTab(int nIndex);
  // Inset of the first drawn tab from the zone's left; shows at the next paint.
  void SetPadding(int nPadding) { m_nPadding = nPadding; }

  int m_nCurTab = 0;
  int m_nPadding = 0;
  std::vector<ZBtn_> m_arrTab;  // left to right
  UINT m_nCtrlID = 0;           // wParam of UM_TAB_CHANGE
  int m_nTabHeight = 0;         // the tallest tab so far
  int m_nTabPos = 0;            // 0 top, 1 bottom
  COLORREF m_crNormalTab = RGB(220, 220, 220);
  COLORREF m_crSelTab = RGB(0, 0, 255);
};

#pragma pack(pop)
