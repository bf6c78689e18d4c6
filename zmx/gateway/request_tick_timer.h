// The platform's periodic multimedia timer behind the request tick. Its
// callback runs on the platform's timer thread; stopping the timer waits for
// a callback that is running, so that what the callback uses may be
// released as soon as the stop returns.
#pragma once

#include <windows.h>
#include <mmsystem.h>

// A periodic timer calling proc with `user`; its identifier, 0 when refused.
inline UINT StartPeriodicTimer(UINT period, UINT resolution, LPTIMECALLBACK proc, DWORD_PTR user) {
  return ::timeSetEvent(period, resolution, proc, user,
                        TIME_PERIODIC | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS);
}

// No callback runs once this returns, and none comes afterwards.
inline void StopPeriodicTimer(UINT id) { ::timeKillEvent(id); }
