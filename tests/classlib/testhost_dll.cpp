/*
 * Implements the DLL's window class: it registers a double-click class with an arrow cursor,
 * counts creation and sizing in its handlers before passing on to the base, and catches
 * UM_HOST_EVENT in WindowProc to call the virtual OnHostEvent and answer 1. The two exported
 * functions give callers this DLL's copy's object lookup and its module handle.
 */
#include "testhost.h"

CTestHost::CTestHost() = default;
CTestHost::~CTestHost() = default;

LPCTSTR CTestHost::HostClass() {
  return RegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
}

BOOL CTestHost::CreateHost(HWND hParent) {
  // With a parent the window is a child, without one a pop-up.
  return CreateEx(0, HostClass(), TEXT("host"), hParent ? WS_CHILD : WS_POPUP, 0, 0, 120, 80,
                  hParent, nullptr);
}

void CTestHost::OnHostEvent(int) { ++m_nHostEvents; }

int CTestHost::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  ++m_nCreates;
  return CWnd::OnCreate(lpCreateStruct);
}

void CTestHost::OnSize(UINT nType, int cx, int cy) {
  ++m_nHostSizes;
  CWnd::OnSize(nType, cx, cy);
}

LRESULT CTestHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UM_HOST_EVENT) {
    OnHostEvent(static_cast<int>(wParam));
    return 1;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CWnd* TestHostFromHandle(HWND hWnd) { return CWnd::FromHandle(hWnd); }

HINSTANCE TestHostInstance() { return ZmGetInstanceHandle(); }
