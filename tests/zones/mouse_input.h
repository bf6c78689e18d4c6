// Real input for the zone tests: the cursor is placed and the button pressed
// through the platform's input queue (SetCursorPos, SendInput), so the
// low-level mouse hook and the windows under the pointer see what a user's
// click would give them. The thread keeps pumping while it waits.
#pragma once

#include "classlib/classlib.h"

#include <cstdlib>
#include <functional>

namespace zmtest {

// Runs the thread's messages (sent ones included) for about ms milliseconds,
// or until done() holds.
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms = 2000) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (done && done()) return true;
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= ms) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
  }
}

inline void Pump(DWORD ms) { PumpUntil(nullptr, ms); }

inline void SendButton(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  ::SendInput(1, &in, sizeof in);
}

// A press and release of a button at a screen point, then the messages that
// follow from it. Never a double click: a press near the last one waits out
// the double-click time first.
inline void Click(int x, int y, bool bRight = false) {
  static DWORD s_last = 0;
  static POINT s_at{-1000, -1000};
  if (std::abs(x - s_at.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
      std::abs(y - s_at.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK)) {
    const DWORD since = ::GetTickCount() - s_last;
    if (since <= ::GetDoubleClickTime()) Pump(::GetDoubleClickTime() - since + 20);
  }
  ::SetCursorPos(x, y);
  Pump(50);
  SendButton(bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
  Pump(30);
  SendButton(bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
  s_last = ::GetTickCount();
  s_at = POINT{x, y};
  Pump(150);
}

inline void MoveTo(int x, int y) {
  ::SetCursorPos(x, y);
  Pump(100);
}

}  // namespace zmtest
