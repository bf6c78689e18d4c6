// Real input for the zone tests: the cursor is placed and the button pressed
// through the platform's input queue (SetCursorPos, SendInput) or by xdotool
// on the display itself, so the low-level mouse hook and the windows under
// the pointer see what a user's click would give them. The thread keeps
// pumping while it waits. Also another program's window to click on.
#pragma once

#include "classlib/classlib.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace zmtest {

// Runs the thread's queue until it is empty.
inline void PumpPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Runs the thread's messages (sent ones included) for about ms milliseconds,
// or until done() holds. done() is asked at least every 10 ms, so it may wait
// for things that send no message (a file, another program's window).
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    PumpPending();
    if (done && done()) return true;
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= ms) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(ms - spent, 10), QS_ALLINPUT);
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

// "X Y" of a screen point, as xdotool takes it.
inline std::string XdoPoint(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// "X Y" of a point of wnd's client area on the screen.
inline std::string XdoPoint(CWnd& wnd, int x, int y) {
  POINT p{x, y};
  wnd.ClientToScreen(&p);
  return XdoPoint(p);
}

// Runs xdotool with the given commands on the display, then touches a file
// whose appearance tells that it is done. The program runs outside Wine, so
// only its result is seen, not its process.
class Xdotool {
 public:
  explicit Xdotool(const std::string& commands) {
    static int count = 0;
    const std::string name = "/tmp/zm_xdo_" + std::to_string(::GetCurrentProcessId()) + "_" +
                             std::to_string(++count) + ".done";
    m_marker = L"Z:" + std::wstring(name.begin(), name.end());
    for (wchar_t& c : m_marker)
      if (c == L'/') c = L'\\';
    ::DeleteFileW(m_marker.c_str());
    const std::string line = "/bin/sh -c \"xdotool " + commands + "; touch " + name + "\"";
    std::wstring wide(line.begin(), line.end());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // A Unix program starts without a process handle of its own here.
    m_bStarted = ::CreateProcessW(L"/bin/sh", wide.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &si, &pi) != FALSE;
    if (pi.hProcess) ::CloseHandle(pi.hProcess);
    if (pi.hThread) ::CloseHandle(pi.hThread);
  }
  ~Xdotool() { ::DeleteFileW(m_marker.c_str()); }
  Xdotool(const Xdotool&) = delete;
  Xdotool& operator=(const Xdotool&) = delete;

  // Pumps messages while xdotool runs.
  bool RunWithMessages(DWORD ms = 15000) {
    return m_bStarted && PumpUntil([this] { return Done(); }, ms);
  }
  // Waits without taking any message: the input piles up for later.
  bool RunWithoutMessages(DWORD ms = 15000) {
    for (DWORD waited = 0; m_bStarted && waited < ms; waited += 20) {
      if (Done()) return true;
      ::Sleep(20);
    }
    return false;
  }

 private:
  bool Done() const { return ::GetFileAttributesW(m_marker.c_str()) != INVALID_FILE_ATTRIBUTES; }

  std::wstring m_marker;
  bool m_bStarted = false;
};

// Runs xdotool, handling messages until it has finished and then the ones
// its input left in the queue.
inline bool Xdo(const std::string& commands) {
  Xdotool run(commands);
  const bool done = run.RunWithMessages();
  PumpPending();
  return done;
}

// The directory of this test program, where the helper programs are.
inline std::wstring BinDir() {
  wchar_t path[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path, n);
  return dir.substr(0, dir.find_last_of(L"\\/") + 1);
}

// Another program's window to click on: zm_click_target.exe, its window
// titled title at screen (x, y), cx × cy.
class ClickTarget {
 public:
  ClickTarget(const std::wstring& title, int x, int y, int cx, int cy) : m_title(title) {
    std::wstring cmd = L"\"" + BinDir() + L"zm_click_target.exe\" " + title;
    for (int n : {x, y, cx, cy}) cmd += L" " + std::to_wstring(n);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    m_bStarted = ::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &si, &pi) != FALSE;
    process.Reset(pi.hProcess);
    thread.Reset(pi.hThread);
    dwProcessId = pi.dwProcessId;
  }

  bool Started() const { return m_bStarted; }
  // Its window, once it is there.
  HWND Find() const { return ::FindWindowW(L"ZmClickTarget", m_title.c_str()); }

  CKernelHandle process, thread;
  DWORD dwProcessId = 0;

 private:
  std::wstring m_title;
  bool m_bStarted = false;
};

}  // namespace zmtest
