// The notification-area icon of ZMX and the window-shell pieces that go with
// it: the icon's mouse callback, the frame's window region and its close path.
#pragma once

#include "classlib/classlib.h"

#include <shellapi.h>

// Holds one notify-icon record; it never makes a window of its own.
class CTrayIcon : public CWnd {
 public:
  // The record's size field: the size of the record as this program is
  // compiled. 508 is the record's size in a 32-bit program; in this 64-bit
  // one the record is larger and 508 names no version of it, so a shell may
  // refuse the icon.
  static constexpr DWORD kRecordSize = sizeof(NOTIFYICONDATAA);
  // At most this many tip characters, then a terminating zero.
  static constexpr size_t kTipMax = 127;

  CTrayIcon() = default;
  ~CTrayIcon() override;

  // Adds the entry without an image: owner's window, callback message and
  // tip. True when the platform added it.
  BOOL AddTrayIcon(CWnd* pOwner, UINT uCallbackMessage, LPCSTR lpszTip);
  // Loads the application icon in the small-icon size and shows it in the entry.
  BOOL SetTrayIcon();
  // After the shell has restarted (its "TaskbarCreated" message) the entry
  // is gone: adds it again, image included. Only when it had been added.
  BOOL RestoreTrayIcon();
  // Deletes the entry; harmless when there is none.
  BOOL RemoveTrayIcon();

  bool IsAdded() const { return m_bAdded; }
  const NOTIFYICONDATAA& Record() const { return m_nid; }

 private:
  NOTIFYICONDATAA m_nid{};
  bool m_bAdded = false;
  CIconHandle m_hIcon;  // the small icon, ours to destroy; the shell keeps a copy
};

// Tray callback of the frame (lParam's low word is the mouse message):
// a left button down brings the client window forward (restoring it when
// minimised), a right button up opens the tray menu owned by the frame. The
// frame comes to the foreground first and gets a WM_NULL after, or the menu
// would not close when the user clicks elsewhere. Always 1.
LRESULT HandleTrayNotify(HWND hFrame, HWND hClient, LPARAM lParam);

// Cuts the sizing border off the frame: the region keeps the window's inner
// rectangle inset by the system's sizing-frame width and height. Minimised
// frames keep their region.
void ApplyFrameRegion(CWnd& frame, UINT nType);
