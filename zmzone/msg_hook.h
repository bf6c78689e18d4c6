// CMsgHook: tells a window about every left-button press on the desktop,
// also on other windows and other programs, so that a pop-up (the combo
// zone's drop-down list, or a host program's own) can close when the user
// clicks elsewhere. One low-level mouse hook serves every hook object of the
// process; an attached window gets each press as a WM_LBUTTONDOWN whose
// lParam holds screen coordinates (signed 16-bit words).
#pragma once

#include <map>

#include "classlib/classlib.h"
#include "zmzone/zmzone_export.h"

#pragma pack(push, 1)

class ZMZONE_API CMsgHook {
 public:
  // The first live object of the process installs the hook.
  CMsgHook();
  // Detaches; the last live object removes the hook.
  virtual ~CMsgHook();
  CMsgHook(const CMsgHook&) = delete;
  CMsgHook& operator=(const CMsgHook&) = delete;

  // Reports go to hWnd from now on (and no longer to this object's previous
  // window). 0, and nothing changes, when hWnd or hWndParent is not a window.
  int Attach(HWND hWnd, HWND hWndParent, HWND hWndExtra);
  // 1 when the object was attached.
  int Detach();
  int IsAttached();

  // The hook procedure: every attached window that still exists is sent the
  // press; then the press goes on to the window under the pointer.
  static LRESULT CALLBACK CallMouseProc(int nCode, WPARAM wParam, LPARAM lParam);
  // Called by a receiver while it handles a report: the press it reports,
  // and its release, reach no other window. For a pop-up whose item the
  // press chose and which closed under the pointer, so that the same press
  // does not also land on whatever lay beneath it.
  static void ConsumeClick();

  HWND m_hWndHooked = nullptr;  // the attached window; null when detached
  HWND m_hWndParent = nullptr;  // kept for the host, never read here
  HWND m_hWndExtra = nullptr;   // kept for the host, never read here
  int m_nFlags = 0;             // kept for the host, never read here

  static CHookHandle m_hHook;  // installed while m_nInstances > 0
  static int m_nInstances;     // live hook objects
  // The attached windows; the last attach of a window wins.
  static std::map<HWND, CMsgHook*> m_mapHookedWindows;

 private:
  void Clear();
};

#pragma pack(pop)
