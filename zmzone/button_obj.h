// CButtonObj: a push button zone with a caption, a fill, a border and a
// shape. A left press inside it (not the release) sends the zone command
// message to the host window with the button's id; there is no pressed look,
// focus or keyboard handling.
#pragma once

#include "classlib/classlib.h"
#include "zmzone/zmzone_export.h"
#include "zmzone/zone_obj.h"

#pragma pack(push, 1)

class ZMZONE_API CButtonObj : public CZoneObj {
 public:
  CButtonObj();
  ~CButtonObj() override;

  using CZoneObj::Create;
  // Stores the rectangle, the host, the id sent with a click and the caption.
  virtual BOOL Create(const CRect& rect, CWnd* pParent, int nID, const TString& strCaption);

  void Draw(CDC* pDC, const CRect& rcZone) override;
  // A left press inside the zone sends UM_ZONE_COMMAND (wParam the id) while
  // enabled.
  LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Repaints the button at once.
  void SetText(const TString& strText);
  // The setters below show at the next paint.
  void SetTextColor(COLORREF cr) { m_crCaption = cr; }
  void SetBgColor(COLORREF cr) { m_crBk = cr; }
  void SetBorderColor(COLORREF cr) { m_crBorder = cr; }
  // 0 rectangle, 1 rounded rectangle, other values the caption alone.
  void SetShape(int nShape) { m_nShape = nShape; }
  // A disabled button looks the same and reports nothing.
  void SetEnable(bool bEnable) { m_bEnable = bEnable; }
  // The caption's font; not owned, so it must outlive the button. Null goes
  // back to the button's own font.
  void SetFont(CFont* pFont) { m_pFont = pFont ? pFont : &m_font; }

  int m_nCmdID = 0;
  int m_nShape = 0;
  COLORREF m_crBk = RGB(238, 227, 197);
  COLORREF m_crCaption = RGB(0, 0, 0);
  COLORREF m_crBorder = RGB(238, 227, 197);
  CFont m_font;              // 9 pt "굴림" for the screen
  CFont* m_pFont = nullptr;  // the caption's font: m_font or one lent by SetFont
  int m_nRoundW = 8;
  int m_nRoundH = 8;
  TString m_strText;
  bool m_bEnable = true;
};

#pragma pack(pop)
