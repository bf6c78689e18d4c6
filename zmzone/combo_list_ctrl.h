// CComboListCtrl: the drop-down list of a combo zone (CComboObj), a real
// child window of the host shown just under the zone. The user's pick is
// handed to the owning zone as the close-list packet (kind 999, CMD 1); a
// left click anywhere else, reported by the message hook, closes the list.
#pragma once

#include <vector>

#include "classlib/classlib.h"
#include "zmzone/msg_hook.h"
#include "zmzone/zmzone_export.h"
#include "zmzone/zone_obj.h"

struct CCreateContext;

#pragma pack(push, 1)

// One entry: the text shown, and the value for the host (each at most 119
// characters, always terminated).
struct CBO_ITEM_ {
  wchar_t szText[120];
  wchar_t szValue[120];
};

class ZMZONE_API CComboListCtrl : public CWnd {
  DECLARE_RUNTIMECLASS(CComboListCtrl)

 public:
  // Pixels per item, whatever the host's scale.
  static constexpr int kItemHeight = 20;

  CComboListCtrl();
  ~CComboListCtrl() override;

  // The window, hidden: a bordered child with a vertical scroll bar.
  virtual BOOL Create(const RECT& rect, CWnd* pParentWnd, CZoneObj* pOwner, UINT nID,
                      CCreateContext* pContext);
  // Opens under the owner zone without taking the activation, and starts
  // listening to clicks anywhere; nothing when already open.
  virtual void Show();
  // Closes and stops listening; nothing when already closed.
  virtual void Hide();

  void AddItem(CBO_ITEM_ item, bool bRedraw);
  // Selection and highlight stay as they are.
  void DeleteAllItems() { m_arrItem.clear(); }
  int GetItemCount() const { return static_cast<int>(m_arrItem.size()); }
  int GetSelectedIndex() const { return m_nSel; }
  // Copies the selected item out; leaves item as it is without a selection.
  void GetSelectedItem(CBO_ITEM_& item) const;
  // Limited to -1 .. count - 1; with bRedraw the highlight follows.
  void SetSelectedIndex(int nIndex, bool bRedraw);

  void OnPaint() override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  // point: screen coordinates, as the message hook reports a click.
  void OnLButtonDown(UINT nFlags, CPoint point) override;

  CZoneObj* m_pOwner = nullptr;      // the combo zone told of a choice
  std::vector<CBO_ITEM_> m_arrItem;  // the items
  int m_nSel = -1;                   // the selected item; -1 none
  int m_nHover = -1;                 // the highlighted item
  CMsgHook m_hook;                   // reports clicks anywhere while open
  CFont m_font;                      // 9 pt 굴림

 private:
  // The item under a client point, or -1.
  int ItemAt(CPoint point) const;
};

#pragma pack(pop)
