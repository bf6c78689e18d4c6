#include "zmzone/combo_list_ctrl.h"

#include "drawing/memory_dc.h"

IMPLEMENT_RUNTIMECLASS(CComboListCtrl, CObject)

namespace {

constexpr COLORREF kHoverBack = RGB(30, 40, 235);
constexpr COLORREF kHoverText = RGB(255, 255, 255);
constexpr COLORREF kItemBack = RGB(255, 255, 255);
constexpr COLORREF kItemText = RGB(50, 50, 50);

}  // namespace

CComboListCtrl::CComboListCtrl() { m_font.CreatePointFont(90, L"굴림", nullptr); }

CComboListCtrl::~CComboListCtrl() { Hide(); }

BOOL CComboListCtrl::Create(const RECT& rect, CWnd* pParentWnd, CZoneObj* pOwner, UINT nID,
                            CCreateContext*) {
  m_pOwner = pOwner;
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL, rect,
                      pParentWnd, nID);
}

void CComboListCtrl::Show() {
  if (!m_hWnd || IsWindowVisible()) return;
  CRect rc;
  if (m_pOwner) {
    rc = m_pOwner->m_rcZone;
    m_pOwner->LPtoDP(&rc);
  }
  SetWindowPos(HWND_TOP, rc.left, rc.bottom, rc.Width(), kItemHeight * GetItemCount(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  m_hook.Attach(m_hWnd, ::GetParent(m_hWnd), nullptr);
}

void CComboListCtrl::Hide() {
  if (!m_hWnd || !IsWindowVisible()) return;
  ShowWindow(SW_HIDE);
  m_hook.Detach();
}

void CComboListCtrl::AddItem(CBO_ITEM_ item, bool bRedraw) {
  m_arrItem.push_back(item);
  if (bRedraw && m_hWnd) Invalidate();
}

void CComboListCtrl::GetSelectedItem(CBO_ITEM_& item) const {
  if (m_nSel >= 0 && m_nSel < GetItemCount()) item = m_arrItem[m_nSel];
}

void CComboListCtrl::SetSelectedIndex(int nIndex, bool bRedraw) {
  if (nIndex < 0) nIndex = -1;
  if (nIndex >= GetItemCount()) nIndex = GetItemCount() - 1;
  m_nSel = nIndex;
  if (bRedraw) {
    m_nHover = nIndex;
    if (m_hWnd) Invalidate();
  }
}

int CComboListCtrl::ItemAt(CPoint point) const {
  CRect rcClient;
  GetClientRect(&rcClient);
  for (int i = 0; i < GetItemCount(); ++i) {
    const CRect rcItem(0, i * kItemHeight, rcClient.right, (i + 1) * kItemHeight);
    if (rcItem.PtInRect(point)) return i;
  }
  return -1;
}

void CComboListCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  CMemoryDC mem(&dc, &rcClient);
  CSelection font(mem, m_font);
  mem.SetBkMode(OPAQUE);
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect rcItem(0, i * kItemHeight, rcClient.right, (i + 1) * kItemHeight);
    const bool bHover = i == m_nHover;
    // The fill leaves its colour as the text background.
    mem.FillSolidRect(&rcItem, bHover ? kHoverBack : kItemBack);
    mem.SetTextColor(bHover ? kHoverText : kItemText);
    mem.DrawText(m_arrItem[i].szText, -1, &rcItem,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void CComboListCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  CRect rcClient;
  GetClientRect(&rcClient);
  if (rcClient.PtInRect(point)) {
    const int nItem = ItemAt(point);
    if (nItem >= 0 && nItem != m_nHover) {
      m_nHover = nItem;
      Invalidate();
    }
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CComboListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  // Only a press the list itself is under counts as one on the list: a
  // window of another program lying over it keeps its click, which then
  // chooses nothing here.
  const bool bOnList = IsWindowVisible() && ::WindowFromPoint(point) == m_hWnd;
  CPoint ptClient = point;
  ScreenToClient(&ptClient);
  CRect rcClient;
  GetClientRect(&rcClient);
  if (bOnList && rcClient.PtInRect(ptClient)) {
    const int nItem = ItemAt(ptClient);
    if (nItem < 0) {
      CWnd::OnLButtonDown(nFlags, point);
      return;
    }
    m_nSel = nItem;
    // The press ends here: the list closes under the pointer, and the same
    // press must not also land on whatever lay beneath it.
    CMsgHook::ConsumeClick();
    WPacket packet(999);
    packet.SetInt64(L"CMD", 1);
    if (m_pOwner) m_pOwner->SetPacket(&packet);
    return;
  }
  // Its frame and scroll bar are the list's too.
  if (bOnList) CMsgHook::ConsumeClick();
  Hide();
  CWnd::OnLButtonDown(nFlags, point);
}
