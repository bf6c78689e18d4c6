/*
 * Builds a frame window from a resource set and keeps its one pane sized to the client area,
 * focused and first to handle commands. LoadFrame loads the menu and m_hIcon before CreateEx,
 * because creation runs PreCreateWindow, which registers the default class with that icon.
 * RecalcLayout runs after a successful creation and on each WM_SIZE that is not a minimize.
 */
#include "classlib/frame.h"

#include "classlib/app.h"

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd) {
  HINSTANCE hRes = ZmGetResourceHandle();
  LPCTSTR id = MAKEINTRESOURCE(nIDResource);
  // The resource string may hold further parts after a line feed; the
  // title is the first.
  TString title = ZmLoadString(nIDResource);
  if (auto nl = title.find(TEXT('\n')); nl != TString::npos) title.resize(nl);
  // Each part is looked up first, so a set without a menu or icon gives a null hMenu or keeps
  // m_hIcon rather than failing.
  HMENU hMenu = ::FindResource(hRes, id, RT_MENU) ? ::LoadMenu(hRes, id) : nullptr;
  if (::FindResource(hRes, id, RT_GROUP_ICON)) m_hIcon = ::LoadIcon(hRes, id);

  BOOL ok = CreateEx(0, nullptr, title.empty() ? nullptr : title.c_str(), dwDefaultStyle,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                     pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu);
  if (!ok) {
    // A window that existed took its menu with it; otherwise it is ours.
    if (hMenu && ::IsMenu(hMenu)) ::DestroyMenu(hMenu);
    return FALSE;
  }
  RecalcLayout();
  return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass)
    cs.lpszClass =
        RegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                         reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), m_hIcon);
  return CWnd::PreCreateWindow(cs);
}

void CFrameWnd::RecalcLayout() {
  HWND hPane = GetPaneHwnd();
  if (!hPane) return;
  RECT rc;
  GetClientRect(&rc);
  ::SetWindowPos(hPane, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode) {
  if (CWnd* pPane = GetPane(); pPane && pPane->OnCmdMsg(nID, nCode)) return TRUE;
  return CWnd::OnCmdMsg(nID, nCode);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized window's client area is empty, so the pane keeps its size until the window is
  // restored.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(HWND hOldWnd) {
  if (HWND hPane = GetPaneHwnd()) {
    ::SetFocus(hPane);
    return;
  }
  CWnd::OnSetFocus(hOldWnd);
}
