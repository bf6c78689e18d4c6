/*
 * Binds CWnd objects to windows through a window property, creates windows so that the object is
 * attached before their first messages are handled, and dispatches messages to virtual handlers.
 * CreateEx passes a CreationRecord as the creation parameter. WndProc attaches the object at
 * WM_NCCREATE for the library's own classes, while a per-thread CBT hook subclasses windows of
 * other classes as they are born. A message goes from WndProc through WindowProc and OnWndMsg to a
 * handler, whose base calls Default with the saved current message and the original procedure, if
 * there is one. At WM_NCDESTROY, OnFinalNcDestroy restores that procedure, removes both properties
 * and ends the loop for the main window.
 */
#include "classlib/wnd.h"

#include "classlib/app.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <utility>

namespace {

// One pair of property names per character form, so a copy of the library
// never takes an object of the other form for its own.
#ifdef UNICODE
constexpr TCHAR kObjectProp[] = TEXT("ZMClassLib.W");
constexpr TCHAR kSuperProp[] = TEXT("ZMClassLib.W.Super");
// Marks a CreationRecord so WndProc can tell it apart from a caller's own creation parameter; it
// differs between the character forms, like the property names.
constexpr std::uint32_t kRecordMagic = 0x574C435Au;  // "ZCLW"
#else
constexpr TCHAR kObjectProp[] = TEXT("ZMClassLib.A");
constexpr TCHAR kSuperProp[] = TEXT("ZMClassLib.A.Super");
constexpr std::uint32_t kRecordMagic = 0x414C435Au;  // "ZCLA"
#endif

// Handed to the window procedure as the creation parameter: the object to
// attach and the caller's own parameter, which OnCreate sees instead.
struct CreationRecord {
  std::uint32_t magic;
  CWnd* wnd;
  LPVOID userParam;

  // Returns the record only when the pointer is non-null and carries this form's magic. Any other
  // creation parameter, including a record from the other form's copy, yields nullptr.
  static CreationRecord* From(LPVOID p) {
    auto* rec = static_cast<CreationRecord*>(p);
    return rec && rec->magic == kRecordMagic ? rec : nullptr;
  }
};

// A context the platform lends for one message; never deleted here.
class BorrowedDC : public CDC {
 public:
  // Detaching in the destructor, which runs before CDC's destructor, gives the handle up instead
  // of leaving it to the base.
  explicit BorrowedDC(HDC hDC) { m_hDC = m_hAttribDC = hDC; }
  ~BorrowedDC() override { Detach(); }
};

// Writes v in upper-case hex with no leading zeros. Digits are produced lowest first into buf,
// then copied out in reverse. Zero still writes one digit because of the do-while. For example,
// 0x1A0 fills buf with 0, A, 1 and appends "1A0".
void AppendHex(TString& s, std::uintptr_t v) {
  static constexpr TCHAR digits[] = TEXT("0123456789ABCDEF");
  // Two hex digits per byte of v, so no value can overflow the buffer.
  TCHAR buf[2 * sizeof v];
  int n = 0;
  do {
    buf[n++] = digits[v & 0xF];
    v >>= 4;
  } while (v);
  while (n) s.push_back(buf[--n]);
}

// Every class name made by RegisterWndClass begins with this prefix; ClassOwner and IsLibraryClass
// rely on it.
constexpr TCHAR kClassPrefix[] = TEXT("ZMWnd:");

// The module whose instance is written in a class name of RegisterWndClass,
// nullptr for any other class.
HINSTANCE ClassOwner(LPCTSTR lpszClass) {
  // A class given as an atom has no text to parse.
  if (IS_INTRESOURCE(lpszClass)) return nullptr;
  TStringView name(lpszClass);
  TStringView prefix(kClassPrefix);
  if (name.substr(0, prefix.size()) != prefix) return nullptr;
  std::uintptr_t v = 0;
  // Parses the first field, the instance handle, up to its colon. For example, "ZMWnd:1A0:..."
  // gives 0x1A0. A non-hex character, or no colon after the digits, yields nullptr.
  for (TCHAR ch : name.substr(prefix.size())) {
    if (ch == TEXT(':')) return reinterpret_cast<HINSTANCE>(v);
    int digit = ch >= TEXT('0') && ch <= TEXT('9')   ? ch - TEXT('0')
                : ch >= TEXT('A') && ch <= TEXT('F') ? ch - TEXT('A') + 10
                                                     : -1;
    if (digit < 0) return nullptr;
    v = v * 16 + static_cast<std::uintptr_t>(digit);
  }
  return nullptr;
}

bool IsLibraryClass(HWND hWnd) {
  TCHAR name[64] = {};
  // GetClassName returns 0 on failure and truncates long names to the buffer; either way only the
  // prefix is compared, so a class from any module's copy of the library counts.
  int n = ::GetClassName(hWnd, name, 64);
  TStringView prefix(kClassPrefix);
  return n >= static_cast<int>(prefix.size()) && TStringView(name, prefix.size()) == prefix;
}

// While CreateEx makes a window of a class with its own procedure (a
// standard control), the record of that one call and the hook that
// subclasses the window as it is born, so its WM_NCCREATE and WM_CREATE
// already pass through the object.
thread_local CreationRecord* t_pendingRecord = nullptr;
// Kept per thread because the hook is installed for the current thread only. Nested CreateEx calls
// share the hook installed by the outermost call.
thread_local HHOOK t_creationHook = nullptr;

// Tells whether WndProc is still the outermost procedure in the window's subclass chain.
WNDPROC CurrentProc(HWND hWnd) {
  return reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC));
}

}  // namespace

// ---- the window and its object ----

CWnd::~CWnd() {
  if (!m_hWnd) return;
  // DestroyWindow is tried only on the window's own thread. When it runs, WM_NCDESTROY clears
  // m_hWnd, so the Detach below runs only for a window that survived.
  if (::IsWindow(m_hWnd) && ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId())
    ::DestroyWindow(m_hWnd);  // WM_NCDESTROY detaches the object
  if (m_hWnd) Detach();
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  // A window without the property, including one attached by a copy of the other character form,
  // gives nullptr.
  return static_cast<CWnd*>(::GetProp(hWnd, kObjectProp));
}

// Does no checks; its callers, Attach and WndProc at WM_NCCREATE, make sure that neither side is
// already attached.
void CWnd::AttachProperty(HWND hWnd) {
  ::SetProp(hWnd, kObjectProp, this);
  m_hWnd = hWnd;
}

// Used at WM_NCDESTROY after the procedure has been dealt with, so the object forgets the window
// without touching its procedure again.
void CWnd::DetachProperty() {
  ::RemoveProp(m_hWnd, kObjectProp);
  ::RemoveProp(m_hWnd, kSuperProp);
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
}

BOOL CWnd::Attach(HWND hWnd) {
  // Refuses when this object already has a window, the handle is not a live window, or another
  // object already owns it.
  if (m_hWnd || !hWnd || !::IsWindow(hWnd) || FromHandle(hWnd)) return FALSE;
  AttachProperty(hWnd);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (!hWnd) return nullptr;
  if (m_pfnSuper) {
    // The original procedure goes back only while ours is outermost; putting it back under someone
    // else's subclass would cut their procedure out of the chain.
    if (CurrentProc(hWnd) == &WndProc) {
      ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
      ::RemoveProp(hWnd, kSuperProp);
    }
    // Otherwise someone subclassed over us: our procedure stays in their
    // chain and forwards through the kept property.
  }
  ::RemoveProp(hWnd, kObjectProp);
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  // Attaching first makes the object findable before any message reaches WndProc.
  if (!Attach(hWnd)) return FALSE;
  WNDPROC old = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WndProc)));
  // SetWindowLongPtr returns zero on failure, so the attach is undone.
  if (!old) {
    Detach();
    return FALSE;
  }
  // A window of our own class needs no original procedure.
  m_pfnSuper = old == &WndProc ? nullptr : old;
  // Also kept on the window, so WndProc can still forward through it after the object has detached
  // under someone else's subclass.
  if (m_pfnSuper) ::SetProp(hWnd, kSuperProp, reinterpret_cast<HANDLE>(m_pfnSuper));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  // GetDlgItem gives null for an unknown id, which Attach rejects.
  return pParent && SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

// ---- creation ----

LPCTSTR CWnd::RegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground,
                               HICON hIcon) {
  // Names of this module's classes, kept for the life of the module
  // (node-based, so the texts never move).
  static std::mutex s_lock;
  // The registered class points its name into this set, and repeat calls return the same pointer.
  static std::set<TString> s_names;

  HINSTANCE hInst = ZmGetInstanceHandle();
  // Encodes the instance and each argument as hex fields. For example, instance 0x400000 with
  // style 0xB starts "ZMWnd:400000:B:", so identical looks share one class per module.
  TString name = kClassPrefix;
  for (std::uintptr_t v :
       {reinterpret_cast<std::uintptr_t>(hInst), std::uintptr_t{nClassStyle},
        reinterpret_cast<std::uintptr_t>(hCursor), reinterpret_cast<std::uintptr_t>(hbrBackground),
        reinterpret_cast<std::uintptr_t>(hIcon)}) {
    AppendHex(name, v);
    name.push_back(TEXT(':'));
  }
  // The lock covers both the set and the registration, so two threads never register the same name
  // at once.
  std::lock_guard<std::mutex> guard(s_lock);
  auto [it, added] = s_names.insert(name);
  if (!added) return it->c_str();
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  // A class of this name may already exist for the instance; it is then reused as is.
  if (!::GetClassInfoEx(hInst, name.c_str(), &wc)) {
    wc = WNDCLASSEX{};
    wc.cbSize = sizeof wc;
    wc.style = nClassStyle;
    wc.lpfnWndProc = &WndProc;
    wc.hInstance = hInst;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = it->c_str();
    if (!::RegisterClassEx(&wc)) {
      // Forgetting the name lets a later call try the registration again.
      s_names.erase(it);
      return nullptr;
    }
  }
  return it->c_str();
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
  // One object holds at most one window.
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = ZmGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) return FALSE;
  // An override may return TRUE yet leave no class; the base then supplies the default class.
  if (!cs.lpszClass) CWnd::PreCreateWindow(cs);
  // A class registered by the library belongs to the module named in it,
  // which may be another module than this copy's.
  if (HINSTANCE owner = ClassOwner(cs.lpszClass)) cs.hInstance = owner;

  // Lives on this call's stack only. The window procedure and the hook see it through the creation
  // parameter, and it carries the caller's own lpParam.
  CreationRecord record{kRecordMagic, this, cs.lpCreateParams};
  // Saved and restored, so a CreateEx nested inside another one (for example from OnCreate) does
  // not lose the outer call's pending record.
  CreationRecord* outerRecord = t_pendingRecord;
  bool hooked = false;
  // The library's classes attach in WndProc, so only other classes need the hook.
  if (!ClassOwner(cs.lpszClass)) {
    t_pendingRecord = &record;
    // Only the outermost call installs the hook; a nested call reuses it and leaves its removal to
    // the call that set it.
    if (!t_creationHook) {
      t_creationHook = ::SetWindowsHookEx(WH_CBT, &CreationHook, nullptr, ::GetCurrentThreadId());
      hooked = t_creationHook != nullptr;
    }
  }
  HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx,
                               cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, &record);
  // Removed right after creation, so the hook sees no later window creation on this thread.
  if (hooked) {
    ::UnhookWindowsHookEx(t_creationHook);
    t_creationHook = nullptr;
  }
  t_pendingRecord = outerRecord;
  if (!hWnd) return FALSE;
  // Already attached during creation, by WndProc at WM_NCCREATE or by the hook.
  if (m_hWnd == hWnd) return TRUE;
  // A class with a procedure of its own (a standard control): route it
  // through the object from now on.
  if (SubclassWindow(hWnd)) return TRUE;
  ::DestroyWindow(hWnd);
  return FALSE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  // For example, rect {10, 20, 110, 70} gives x 10, y 20, width 100 and height 50. The id travels
  // in the menu parameter, as child windows take it.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  if (pParentWnd) dwStyle |= WS_CHILD;
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, lpParam);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // COLOR_WINDOW + 1 is how the platform names a system colour as a class brush.
  if (!cs.lpszClass)
    cs.lpszClass =
        RegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                         reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  // A failed registration fails the creation.
  return cs.lpszClass != nullptr;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::PostNcDestroy() {}

// ---- the window procedure ----

LRESULT CALLBACK CWnd::CreationHook(int nCode, WPARAM wParam, LPARAM lParam) {
  // Only a window creation while a CreateEx is pending on this thread is of interest.
  if (nCode == HCBT_CREATEWND && t_pendingRecord) {
    auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam);
    auto hWnd = reinterpret_cast<HWND>(wParam);
    CreationRecord* rec = t_pendingRecord;
    // Matching the creation parameter against the pending record passes over windows that others
    // create during the call.
    if (create->lpcs->lpCreateParams == rec) {
      t_pendingRecord = nullptr;  // windows the control makes itself are not ours
      // The library's own classes attach in their window procedure.
      if (!IsLibraryClass(hWnd) && !rec->wnd->m_hWnd) rec->wnd->SubclassWindow(hWnd);
    }
  }
  // Chains to the next hook for every code, including the ones handled here.
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK CWnd::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_NCCREATE attaches the object and again after WM_NCDESTROY detaches it.
  CWnd* pWnd = FromHandle(hWnd);
  if (message == WM_NCCREATE || message == WM_CREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    if (CreationRecord* rec = CreationRecord::From(cs->lpCreateParams)) {
      // Attaches once, at WM_NCCREATE, and only when no object is found yet and the record's
      // object still has no window.
      if (!pWnd && message == WM_NCCREATE && rec->wnd && !rec->wnd->m_hWnd) {
        rec->wnd->AttachProperty(hWnd);
        pWnd = rec->wnd;
      }
      // Handlers and the original procedure see the lpParam that was given to CreateEx, not the
      // record.
      cs->lpCreateParams = rec->userParam;
    }
  }
  if (!pWnd) {
    // No object (yet, or any more): the original procedure if the window
    // was subclassed, else the platform's default.
    auto super = reinterpret_cast<WNDPROC>(::GetProp(hWnd, kSuperProp));
    LRESULT result = super ? ::CallWindowProc(super, hWnd, message, wParam, lParam)
                           : ::DefWindowProc(hWnd, message, wParam, lParam);
    // The kept original procedure is dropped with the window's last message.
    if (message == WM_NCDESTROY) ::RemoveProp(hWnd, kSuperProp);
    return result;
  }
  // Saving and restoring around the call keeps an outer message's state intact when a message is
  // sent while another is being handled.
  MSG saved = pWnd->m_msgCur;
  LRESULT savedDefault = pWnd->m_lDefResult;
  pWnd->m_msgCur = MSG{hWnd, message, wParam, lParam, 0, {}};
  pWnd->m_lDefResult = 0;
  LRESULT result = pWnd->WindowProc(message, wParam, lParam);
  pWnd->m_msgCur = saved;
  pWnd->m_lDefResult = savedDefault;
  // Runs only when the object still holds this window, so an object that detached during handling
  // is left alone.
  if (message == WM_NCDESTROY && pWnd->m_hWnd == hWnd) pWnd->OnFinalNcDestroy();
  return result;
}

void CWnd::OnFinalNcDestroy() {
  HWND hWnd = m_hWnd;
  // Same rule as Detach: the original procedure goes back only while ours is outermost.
  if (m_pfnSuper && CurrentProc(hWnd) == &WndProc)
    ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  DetachProperty();
  // Destroying the main window ends the message loop with exit code 0.
  if (CWinApp* app = ZmGetApp(); app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  // Runs last, once the object has let go of the window.
  PostNcDestroy();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  MSG saved = m_msgCur;
  LRESULT savedDefault = m_lDefResult;
  // Setting these again lets a direct call to WindowProc, such as an override forwarding a
  // message, see its own message in Default.
  m_msgCur = MSG{m_hWnd, message, wParam, lParam, 0, {}};
  m_lDefResult = 0;
  LRESULT result = 0;
  // A message that OnWndMsg does not take goes to the virtual DefWindowProc.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  m_msgCur = saved;
  m_lDefResult = savedDefault;
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclassed control's original procedure does its default processing.
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Recorded so that OnWndMsg can answer it for handlers that return nothing; a handler that skips
  // Default leaves it at zero.
  m_lDefResult = DefWindowProc(m_msgCur.message, m_msgCur.wParam, m_msgCur.lParam);
  return m_lDefResult;
}

BOOL CWnd::ReflectToChild(HWND hChild, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* pResult) {
  // A window never reflects to itself, and a child the library does not know is not asked.
  if (!hChild || hChild == m_hWnd) return FALSE;
  CWnd* pChild = FromHandle(hChild);
  return pChild && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Decoded once up front; only the mouse, move and hit-test cases use it.
  const CPoint pt(lParam);
  switch (message) {
    case WM_CREATE:
      *pResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_CLOSE:
      OnClose();
      break;
    case WM_PAINT:
      OnPaint();
      break;
    case WM_ERASEBKGND: {
      // The platform lends the context in wParam.
      BorrowedDC dc(reinterpret_cast<HDC>(wParam));
      *pResult = OnEraseBkgnd(&dc);
      return TRUE;
    }
    case WM_TIMER:
      OnTimer(wParam);
      break;
    case WM_SIZE:
      OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_MOVE:
      OnMove(pt.x, pt.y);
      break;
    case WM_SETFOCUS:
      OnSetFocus(reinterpret_cast<HWND>(wParam));
      break;
    case WM_KILLFOCUS:
      OnKillFocus(reinterpret_cast<HWND>(wParam));
      break;
    case WM_COPYDATA:
      *pResult =
          OnCopyData(reinterpret_cast<HWND>(wParam), reinterpret_cast<COPYDATASTRUCT*>(lParam));
      return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // The control named in lParam answers first through its own object; only when it declines
      // does this window's OnCtlColor run.
      if (ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, pResult))
        return TRUE;
      BorrowedDC dc(reinterpret_cast<HDC>(wParam));
      *pResult = reinterpret_cast<LRESULT>(
          OnCtlColor(&dc, reinterpret_cast<HWND>(lParam), message - WM_CTLCOLORMSGBOX));
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      // A menu item has no control window to reflect to.
      if (dis->CtlType != ODT_MENU &&
          ReflectToChild(dis->hwndItem, message, wParam, lParam, pResult))
        return TRUE;
      OnDrawItem(static_cast<int>(wParam), dis);
      break;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
      // WM_MEASUREITEM carries only the control id, so the child is looked up by that id.
      if (mis->CtlType != ODT_MENU &&
          ReflectToChild(::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID)), message, wParam,
                         lParam, pResult))
        return TRUE;
      OnMeasureItem(static_cast<int>(wParam), mis);
      break;
    }
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      break;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<LPNMHDR>(lParam);
      // A notification the child does not take counts as unhandled and reaches DefWindowProc.
      return hdr && ReflectToChild(hdr->hwndFrom, message, wParam, lParam, pResult);
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Only a scroll bar control fills lParam; a window's own scroll bars send zero and get
      // default processing.
      return lParam &&
             ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, pResult);
    case WM_SETCURSOR:
      *pResult = OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_NCCALCSIZE:
      OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      break;
    case WM_NCPAINT:
      OnNcPaint();
      break;
    case WM_NCACTIVATE:
      *pResult = OnNcActivate(static_cast<BOOL>(wParam));
      return TRUE;
    case WM_NCHITTEST:
      *pResult = OnNcHitTest(pt);
      return TRUE;
    case WM_SHOWWINDOW:
      OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), pt);
      break;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wParam), pt);
      break;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(static_cast<UINT>(wParam), pt);
      break;
    case WM_RBUTTONDOWN:
      OnRButtonDown(static_cast<UINT>(wParam), pt);
      break;
    case WM_RBUTTONUP:
      OnRButtonUp(static_cast<UINT>(wParam), pt);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), pt);
      break;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_KEYUP:
      OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    default:
      return FALSE;
  }
  // Handlers without a result of their own answer what the default
  // processing answered (zero when they skipped it).
  *pResult = m_lDefResult;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Only a control's notification has a window in lParam; menus and accelerators send zero.
  if (lParam && ReflectToChild(reinterpret_cast<HWND>(lParam), WM_COMMAND, wParam, lParam, &result))
    return TRUE;
  // LOWORD is the command id and HIWORD the code.
  if (OnCmdMsg(LOWORD(wParam), HIWORD(wParam))) return TRUE;
  Default();
  return FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT* pResult) {
  // Relies on the WM_CTLCOLOR* messages being consecutive, from WM_CTLCOLORMSGBOX to
  // WM_CTLCOLORSTATIC.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    BorrowedDC dc(reinterpret_cast<HDC>(wParam));
    HBRUSH hBrush = CtlColor(&dc, message - WM_CTLCOLORMSGBOX);
    // No brush lets the parent answer.
    if (!hBrush) return FALSE;
    *pResult = reinterpret_cast<LRESULT>(hBrush);
    return TRUE;
  }
  if (message == WM_COMMAND && OnReflectedCommand(HIWORD(wParam))) {
    *pResult = 0;
    return TRUE;
  }
  return FALSE;
}

HBRUSH CWnd::CtlColor(CDC*, UINT) { return nullptr; }
BOOL CWnd::OnReflectedCommand(UINT) { return FALSE; }

// ---- handlers: the default processing ----

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// Each base handler runs Default for the current message; those with a result pass on what Default
// returned.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSetFocus(HWND) { Default(); }
void CWnd::OnKillFocus(HWND) { Default(); }
BOOL CWnd::OnCopyData(HWND, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
HBRUSH CWnd::OnCtlColor(CDC*, HWND, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
BOOL CWnd::OnSetCursor(HWND, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }

// ---- helpers ----

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = GetStyle();
  // For example, style 0x14 with remove 0x10 and add 0x1 gives 0x5. An unchanged style returns
  // FALSE without touching the window.
  DWORD next = (style & ~dwRemove) | dwAdd;
  if (next == style) return FALSE;
  ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(next));
  // Position, size, z-order and activation are kept; nFlags (such as SWP_FRAMECHANGED) makes the
  // platform act on the new style.
  if (nFlags)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

// Same as ModifyStyle, on the extended style.
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = GetExStyle();
  DWORD next = (style & ~dwRemove) | dwAdd;
  if (next == style) return FALSE;
  ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(next));
  if (nFlags)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
             bRepaint);
}

BOOL CWnd::SetWindowPos(HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, hWndInsertAfter, x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  const bool child = (GetStyle() & WS_CHILD) != 0;
  // The alternate owner wins; otherwise the parent for a child, the owner for a top-level window.
  HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd
                                 : (child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
  CRect rcWnd;
  GetWindowRect(&rcWnd);
  CRect rcArea, rcCenter;
  if (child) {
    HWND hParent = ::GetParent(m_hWnd);
    ::GetClientRect(hParent, &rcArea);
    // A child is positioned in its parent's client coordinates, so the centre window's screen
    // rectangle is mapped into them.
    if (hCenter && hCenter != hParent) {
      ::GetWindowRect(hCenter, &rcCenter);
      ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
    } else {
      rcCenter = rcArea;
    }
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rcWnd), 2);
  } else {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    ::GetMonitorInfo(::MonitorFromWindow(hCenter ? hCenter : m_hWnd, MONITOR_DEFAULTTONEAREST),
                     &mi);
    // A top-level window is kept on the work area of the monitor nearest its centre window, or
    // nearest itself.
    rcArea = mi.rcWork;
    if (hCenter && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter))
      ::GetWindowRect(hCenter, &rcCenter);
    else
      rcCenter = rcArea;
  }
  // For example, a centre rectangle from 0 to 800 and a window 300 wide give x = 400 - 150 = 250.
  int x = (rcCenter.left + rcCenter.right) / 2 - rcWnd.Width() / 2;
  int y = (rcCenter.top + rcCenter.bottom) / 2 - rcWnd.Height() / 2;
  if (!child) {
    // Keep a top-level window on the work area.
    if (x + rcWnd.Width() > rcArea.right) x = rcArea.right - rcWnd.Width();
    if (x < rcArea.left) x = rcArea.left;
    if (y + rcWnd.Height() > rcArea.bottom) y = rcArea.bottom - rcWnd.Height();
    if (y < rcArea.top) y = rcArea.top;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }

int CWnd::SetWindowRgn(CRgn& rgn, BOOL bRedraw) {
  int result = ::SetWindowRgn(m_hWnd, rgn, bRedraw);
  // After a successful call the window owns the region, so rgn must let it go.
  if (result) rgn.Detach();
  return result;
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}

TString CWnd::GetWindowText() const {
  int len = ::GetWindowTextLength(m_hWnd);
  if (len <= 0) return {};
  // One extra character for the terminating null that GetWindowText writes.
  TString text(static_cast<size_t>(len) + 1, TEXT('\0'));
  int got = ::GetWindowText(m_hWnd, text.data(), len + 1);
  // The copied text may be shorter than the reported length; resizing to what was copied drops the
  // extra nulls, and a failure yields empty.
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  // WM_SETICON answers the previous icon of that size.
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  // With a null lpfnTimer, the timer arrives as WM_TIMER and reaches OnTimer.
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
