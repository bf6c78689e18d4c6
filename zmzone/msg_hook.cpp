#include "zmzone/msg_hook.h"

CHookHandle CMsgHook::m_hHook;
int CMsgHook::m_nInstances = 0;
std::map<HWND, CMsgHook*> CMsgHook::m_mapHookedWindows;

namespace {

// State of the press being reported (the hook runs on one thread, and a
// receiver may pump messages and so nest a second report inside the first).
bool s_bReporting = false;  // inside the sends of one press
bool s_bConsumed = false;   // a receiver asked that the press go no further
bool s_bDropUp = false;     // the release of a consumed press is still to come

}  // namespace

CMsgHook::CMsgHook() {
  if (m_nInstances == 0) {
    m_hHook.Reset(
        ::SetWindowsHookExW(WH_MOUSE_LL, &CMsgHook::CallMouseProc, ZmGetInstanceHandle(), 0));
  }
  ++m_nInstances;
}

CMsgHook::~CMsgHook() {
  // An entry must not outlive its object: the map is public, and a window
  // handle left behind may be reused by an unrelated window later.
  Detach();
  if (--m_nInstances == 0) m_hHook.Reset();
}

void CMsgHook::Clear() {
  m_hWndHooked = nullptr;
  m_hWndParent = nullptr;
  m_hWndExtra = nullptr;
  m_nFlags = 0;
}

int CMsgHook::Attach(HWND hWnd, HWND hWndParent, HWND hWndExtra) {
  if (!::IsWindow(hWnd) || !::IsWindow(hWndParent)) return 0;
  Detach();
  m_hWndHooked = hWnd;
  m_hWndParent = hWndParent;
  m_hWndExtra = hWndExtra;
  m_nFlags = 0;
  m_mapHookedWindows[hWnd] = this;
  return 1;
}

int CMsgHook::Detach() {
  if (!m_hWndHooked) return 0;
  const auto it = m_mapHookedWindows.find(m_hWndHooked);
  if (it == m_mapHookedWindows.end()) return 0;
  // Another object may have attached the same window since; its entry stays.
  if (it->second == this) m_mapHookedWindows.erase(it);
  Clear();
  return 1;
}

int CMsgHook::IsAttached() { return m_hWndHooked ? 1 : 0; }

void CMsgHook::ConsumeClick() {
  if (s_bReporting) s_bConsumed = true;
}

LRESULT CALLBACK CMsgHook::CallMouseProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode < 0) return ::CallNextHookEx(m_hHook.Get(), nCode, wParam, lParam);
  if (wParam == WM_LBUTTONUP && s_bDropUp) {
    s_bDropUp = false;
    return 1;
  }
  if (wParam != WM_LBUTTONDOWN) return ::CallNextHookEx(m_hHook.Get(), nCode, wParam, lParam);

  s_bDropUp = false;
  const auto* pEvent = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
  // Screen coordinates as two 16-bit words: left of or above the primary
  // screen they are negative, and a receiver reads them back as signed.
  const LPARAM lPoint =
      MAKELPARAM(static_cast<WORD>(pEvent->pt.x), static_cast<WORD>(pEvent->pt.y));

  const bool bWasReporting = std::exchange(s_bReporting, true);
  const bool bWasConsumed = std::exchange(s_bConsumed, false);
  auto it = m_mapHookedWindows.begin();
  while (it != m_mapHookedWindows.end()) {
    const HWND hWnd = it->first;
    // The next entry is known before the send, by its key: a receiver may
    // detach itself, or others, while it handles the report.
    ++it;
    const bool bLast = it == m_mapHookedWindows.end();
    const HWND hNext = bLast ? nullptr : it->first;
    if (::IsWindow(hWnd)) ::SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    if (bLast) break;
    it = m_mapHookedWindows.lower_bound(hNext);
  }
  const bool bConsumed = std::exchange(s_bConsumed, bWasConsumed);
  s_bReporting = bWasReporting;

  if (bConsumed) {
    s_bDropUp = true;
    return 1;
  }
  return ::CallNextHookEx(m_hHook.Get(), nCode, wParam, lParam);
}
