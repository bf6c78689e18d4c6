// Window messages that carry this process's own pointers between its own
// windows (the login view's requests to the frame, windows handed to the
// frame). The sender marks the one message it sends; the receiver takes the
// message only with that mark. The same numbers sent or posted by another
// thread or program carry no mark and are never read as pointers.
#pragma once

#include "classlib/platform.h"

#include <utility>

struct OwnMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The message this thread is sending with SendOwnMessage, until taken.
inline thread_local const OwnMessage* t_pOwnMessage = nullptr;

// SendMessage to a window of this thread, marked as this program's own.
// Windows of other threads get nothing: the mark belongs to the thread.
inline LRESULT SendOwnMessage(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!to || ::GetWindowThreadProcessId(to, nullptr) != ::GetCurrentThreadId()) return 0;
  const OwnMessage mark{message, wParam, lParam};
  const OwnMessage* outer = std::exchange(t_pOwnMessage, &mark);
  const LRESULT result = ::SendMessage(to, message, wParam, lParam);
  t_pOwnMessage = outer;
  return result;
}

// For the receiver: true when this very message was sent by SendOwnMessage;
// the mark is used up, so nothing arriving later while it is handled passes.
inline bool TakeOwnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const OwnMessage* mark = t_pOwnMessage;
  if (!mark || mark->message != message || mark->wParam != wParam || mark->lParam != lParam)
    return false;
  t_pOwnMessage = nullptr;
  return true;
}
