// CButtonGroupObj: a row of buttons inside one zone, laid out left to right,
// one of them selected and drawn in a second colour. A left press on a button
// selects it and sends the zone command message to the host window with that
// button's id: the group's base id + the button's position + 1.
#pragma once

#include <vector>

#include "classlib/classlib.h"
#include "zmzone/zmzone_export.h"
#include "zmzone/zone_obj.h"

#pragma pack(push, 1)

// One button of a group.
struct BT_INFO_ {
  int nID;             // base id + position + 1
  wchar_t szText[21];  // caption, at most 20 characters, terminated
  int nWidth;          // design units
  int nHeight;
  int nShape;  // 0 rectangle, 1 rounded rectangle, other values no frame
};

class ZMZONE_API CButtonGroupObj : public CZoneObj {
 public:
  CButtonGroupObj();
  ~CButtonGroupObj() override;

  using CZoneObj::Create;
  // Stores the rectangle, the host and the base of the button ids.
  virtual BOOL Create(const CRect& rect, CWnd* pParent, int nBaseID);

  void Draw(CDC* pDC, const CRect& rcZone) override;
  // A left press on a button selects it, sends UM_ZONE_COMMAND (wParam the
  // button's id) and repaints the group, also when it was selected already.
  LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Appends a button; the caption is cut to 20 characters. Buttons stay for
  // the life of the group.
  void AddButton(const wchar_t* lpszText, int nWidth, int nHeight, int nShape);

  int m_nGap = 3;        // before each button, design units
  int m_nTopMargin = 3;  // from the zone's top to the buttons' top
  int m_nSel = 0;        // the selected button
  COLORREF m_crBk = RGB(238, 227, 197);
  COLORREF m_crSelFill = RGB(217, 198, 158);
  COLORREF m_crBorder = RGB(238, 227, 197);
  COLORREF m_crSelBorder = RGB(238, 227, 197);
  std::vector<BT_INFO_> m_arrBtn;  // left to right
  CFont m_font;                    // 9 pt "굴림" for the screen
  int m_nRoundW = 8;
  int m_nRoundH = 8;
  int m_nBaseID = 0;
};

#pragma pack(pop)
