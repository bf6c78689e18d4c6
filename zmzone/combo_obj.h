// CComboObj: a combo box zone. It shows the selected item with a drop-down
// arrow; a click on it opens its list (CComboListCtrl) under it. The host
// reads the choice from m_list (GetSelectedIndex, GetSelectedItem); the zone
// sends the host nothing.
#pragma once

#include "classlib/classlib.h"
#include "zmzone/combo_list_ctrl.h"
#include "zmzone/zmzone_export.h"
#include "zmzone/zone_obj.h"

#pragma pack(push, 1)

class ZMZONE_API CComboObj : public CZoneObj {
 public:
  // The list's control id.
  static constexpr UINT kListId = 1245;

  CComboObj();
  ~CComboObj() override;

  // The box, the arrow at its right and the selected item's text.
  void Draw(CDC* pDC, const CRect& rcZone) override;
  // The close-list packet (kind 999, CMD 1) closes the list.
  void SetPacket(WPacket* pPacket) override;
  // Loads the arrow ("../images/buttons/combo.bmp", else the library's own)
  // and creates the list, hidden.
  BOOL Create(const CRect& rect, CWnd* pParent) override;
  // A left or right press on the zone opens or closes the list.
  LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) override;

  // An empty value makes the text the value.
  void AddString(const wchar_t* lpszText, const wchar_t* lpszValue);
  // Limited to -1 .. count - 1; no repaint.
  void SetSelectedIndex(int nIndex);

  CBitmap m_bmpArrow;     // the drop-down arrow
  BITMAP m_bmArrow{};     // its description (width and height)
  CComboListCtrl m_list;  // the drop-down list
  COLORREF m_crCaption = RGB(0, 0, 0);
};

#pragma pack(pop)
