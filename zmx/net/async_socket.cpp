/*
 * Each thread that creates sockets gets one record in a global list, holding a hidden helper
 * window and a table from message number to socket. Create attaches the socket to its thread's
 * record, takes a table index and asks Winsock to post the socket's events as message
 * kFirstSocketMessage plus that index. The window procedure maps each message back to its socket,
 * checks that the handle still matches, and calls the matching callback. Host-name lookups
 * complete through kLookupMessage and then connect to the first address. Close frees the table
 * entry, and the last socket detached from a thread destroys that thread's record and window.
 */
#include "zmx/net/async_socket.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr const char* kHelperWindowName = "CAsyncSocketEx Helper Window";
// The table grows by this many entries at a time.
constexpr size_t kTableStep = 512;
// 1026 + index stays below 0xC000, where registered messages begin.
constexpr size_t kTableMax = 48126;
constexpr int kLookupBufferSize = 1024;  // MAXGETHOSTSTRUCT
constexpr int kForcedRead = 0x8000;

}  // namespace

// One per thread that owns sockets: the hidden window Winsock posts the
// sockets' events to, and the table from message number to socket.
class CAsyncSocketExHelperWindow {
 public:
  // Storing this in GWLP_USERDATA is how the static WindowProc finds the object; the table starts
  // with 512 empty entries.
  CAsyncSocketExHelperWindow() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kHelperWindowName;
    RegisterClassExA(&wc);  // fails harmlessly when the class exists already
    m_hWnd = CreateWindowExA(0, kHelperWindowName, kHelperWindowName, 0, 0, 0, 0, 0, nullptr,
                             nullptr, instance, nullptr);
    if (m_hWnd) SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_table.resize(kTableStep);
  }

  // Clearing the user data first makes any message arriving during DestroyWindow go to
  // DefWindowProcA instead of reaching an object being destroyed.
  ~CAsyncSocketExHelperWindow() {
    if (m_hWnd) {
      SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
      DestroyWindow(m_hWnd);
    }
    // A lookup still running may write its buffer later; let it have it.
    for (auto& [handle, buffer] : m_abandoned) buffer.release();
  }

  CAsyncSocketExHelperWindow(const CAsyncSocketExHelperWindow&) = delete;
  CAsyncSocketExHelperWindow& operator=(const CAsyncSocketExHelperWindow&) = delete;

  HWND GetHwnd() const { return m_hWnd; }

  // Returns true at once for a socket that already has an index. The table grows when within 10
  // entries of full: with 512 entries and 502 sockets, 502 + 10 >= 512 grows it to 1024, capped at
  // kTableMax. The search starts after the last entry handed out and wraps around, so a freed
  // index is not reused at once. False only when every entry holds a socket.
  bool AddSocket(CAsyncSocketEx* socket) {
    // Keeps the table non-empty so the modulo below never divides by zero.
    if (m_table.empty()) m_table.resize(kTableStep);
    if (socket->m_SocketData.nSocketIndex != -1) return true;
    if (m_nSocketCount + 10 >= m_table.size() && m_table.size() < kTableMax)
      m_table.resize(std::min(m_table.size() + kTableStep, kTableMax));
    const size_t size = m_table.size();
    for (size_t k = 0; k < size; ++k) {
      const size_t i = (m_nWindowDataPos + k) % size;
      if (m_table[i]) continue;
      m_table[i] = socket;
      socket->m_SocketData.nSocketIndex = static_cast<int>(i);
      ++m_nSocketCount;
      m_nWindowDataPos = (i + 1) % size;
      return true;
    }
    return false;
  }

  // Out-of-range or empty indices are ignored, so the count falls only for an entry that held a
  // socket; Close passes -1 for a socket that never got an index.
  void RemoveSocket(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_table.size() || !m_table[index]) return;
    m_table[index] = nullptr;
    --m_nSocketCount;
  }

  // A lookup whose socket closed: its buffer lives on until the lookup ends.
  void Abandon(HANDLE lookup, std::unique_ptr<char[]> buffer) {
    m_abandoned[lookup] = std::move(buffer);
  }

 private:
  // self is null before the constructor stores it and after the destructor clears it, so such
  // messages go to DefWindowProcA. The lookup message lies just below the socket range, so the two
  // never overlap.
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self =
        reinterpret_cast<CAsyncSocketExHelperWindow*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (self && message >= CAsyncSocketEx::kFirstSocketMessage &&
        message - CAsyncSocketEx::kFirstSocketMessage < self->m_table.size()) {
      self->OnSocketEvent(message - CAsyncSocketEx::kFirstSocketMessage, wParam, lParam);
      return 0;
    }
    if (self && message == CAsyncSocketEx::kLookupMessage) {
      self->OnLookupDone(reinterpret_cast<HANDLE>(wParam), WSAGETASYNCERROR(lParam));
      return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
  }

  // Comparing wParam with the socket's current handle also rejects events that a closed socket
  // left queued for an index now held by another socket.
  void OnSocketEvent(size_t index, WPARAM wParam, LPARAM lParam) {
    CAsyncSocketEx* socket = m_table[index];
    // A late event of a closed socket finds its entry empty or reused.
    if (!socket || static_cast<SOCKET>(wParam) == INVALID_SOCKET ||
        static_cast<SOCKET>(wParam) != socket->m_SocketData.hSocket)
      return;
    // For FD_READ this error may be replaced by the failure of the pending-byte check below.
    int error = WSAGETSELECTERROR(lParam);
    switch (WSAGETSELECTEVENT(lParam)) {
      case FD_READ: {
        u_long waiting = 0;
        if (ioctlsocket(socket->m_SocketData.hSocket, FIONREAD, &waiting) == SOCKET_ERROR)
          error = WSAGetLastError();
        // A read notification with no bytes waiting and no error calls nothing.
        if (waiting > 0 || error != 0) socket->OnReceive(error);  // empty notifications are dropped
        break;
      }
      // This event calls OnReceive without the pending-byte check.
      case kForcedRead:
        socket->OnReceive(error);
        break;
      case FD_WRITE:
        socket->OnSend(error);
        break;
      case FD_ACCEPT:
        socket->OnAccept(error);
        break;
      case FD_CONNECT:
        socket->OnConnect(error);
        break;
      case FD_CLOSE:
        socket->OnClose(error);
        break;
      default:
        break;
    }
  }

  // A completion listed as abandoned only frees its kept buffer. Otherwise the socket whose lookup
  // handle matches takes the buffer back, so it is freed on return. A lookup error or an entry
  // without addresses is reported through OnConnect. Otherwise the first address is connected, and
  // WSAEWOULDBLOCK means FD_CONNECT reports the outcome later.
  void OnLookupDone(HANDLE lookup, int error) {
    if (m_abandoned.erase(lookup)) return;
    auto it = std::find_if(m_table.begin(), m_table.end(), [&](CAsyncSocketEx* s) {
      return s && s->m_hAsyncGetHostByNameHandle == lookup;
    });
    if (it == m_table.end()) return;
    CAsyncSocketEx* socket = *it;
    std::unique_ptr<char[]> buffer = std::move(socket->m_pAsyncGetHostByNameBuffer);
    socket->m_hAsyncGetHostByNameHandle = nullptr;
    if (error != 0) {
      socket->OnConnect(error);
      return;
    }
    const hostent* host = reinterpret_cast<const hostent*>(buffer.get());
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(socket->m_nAsyncGetHostByNamePort);
    if (!host->h_addr_list || !host->h_addr_list[0]) {
      socket->OnConnect(WSAHOST_NOT_FOUND);
      return;
    }
    std::memcpy(&addr.sin_addr, host->h_addr_list[0], sizeof addr.sin_addr);
    if (!socket->Connect(reinterpret_cast<const SOCKADDR*>(&addr), sizeof addr)) {
      const int e = WSAGetLastError();
      if (e != WSAEWOULDBLOCK) socket->OnConnect(e);
    }
  }

  HWND m_hWnd = nullptr;
  std::vector<CAsyncSocketEx*> m_table;
  size_t m_nSocketCount = 0;
  size_t m_nWindowDataPos = 0;
  std::map<HANDLE, std::unique_ptr<char[]>> m_abandoned;
};

// One record per thread id; nInstanceCount counts the sockets attached to it.
struct CAsyncSocketExThreadData {
  DWORD nThreadId = 0;
  int nInstanceCount = 0;
  std::unique_ptr<CAsyncSocketExHelperWindow> m_pHelperWindow;
};

namespace {

// Every thread's record, under one lock.
std::mutex& ThreadListLock() {
  // Function-local statics are built on first use, so the lock and list exist before any socket
  // attaches.
  static std::mutex lock;
  return lock;
}
std::list<std::unique_ptr<CAsyncSocketExThreadData>>& ThreadList() {
  static std::list<std::unique_ptr<CAsyncSocketExThreadData>> list;
  return list;
}

}  // namespace

CAsyncSocketEx::CAsyncSocketEx() = default;

CAsyncSocketEx::~CAsyncSocketEx() {
  CAsyncSocketEx::Close();
  DetachFromThread();
}

// A socket attaches once. It joins the current thread's record, raising its count, or creates a
// record with a new helper window. If that window cannot be created, the new record is discarded
// and false is returned.
bool CAsyncSocketEx::AttachToThread() {
  if (m_pLocalAsyncSocketExThreadData) return true;
  std::lock_guard<std::mutex> guard(ThreadListLock());
  const DWORD id = GetCurrentThreadId();
  auto& list = ThreadList();
  auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& d) { return d->nThreadId == id; });
  if (it != list.end()) {
    ++(*it)->nInstanceCount;
    m_pLocalAsyncSocketExThreadData = it->get();
    return true;
  }
  auto data = std::make_unique<CAsyncSocketExThreadData>();
  data->nThreadId = id;
  data->nInstanceCount = 1;
  data->m_pHelperWindow = std::make_unique<CAsyncSocketExHelperWindow>();
  if (!data->m_pHelperWindow->GetHwnd()) return false;
  m_pLocalAsyncSocketExThreadData = data.get();
  list.push_front(std::move(data));
  return true;
}

// The record is found by pointer rather than by the calling thread, so a socket destroyed on
// another thread still lowers its own thread's count.
void CAsyncSocketEx::DetachFromThread() {
  if (!m_pLocalAsyncSocketExThreadData) return;
  std::lock_guard<std::mutex> guard(ThreadListLock());
  auto& list = ThreadList();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const auto& d) { return d.get() == m_pLocalAsyncSocketExThreadData; });
  m_pLocalAsyncSocketExThreadData = nullptr;
  if (it == list.end()) return;
  if (--(*it)->nInstanceCount == 0) list.erase(it);  // destroys the helper window
}

HWND CAsyncSocketEx::GetHelperWindow() const {
  return m_pLocalAsyncSocketExThreadData
             ? m_pLocalAsyncSocketExThreadData->m_pHelperWindow->GetHwnd()
             : nullptr;
}

// Index 3 gives WM_USER + 5, that is 1029; a socket without an index gives 0.
UINT CAsyncSocketEx::GetEventMessage() const {
  return m_SocketData.nSocketIndex < 0 ? 0 : kFirstSocketMessage + m_SocketData.nSocketIndex;
}

bool CAsyncSocketEx::RegisterInTable() {
  return m_pLocalAsyncSocketExThreadData &&
         m_pLocalAsyncSocketExThreadData->m_pHelperWindow->AddSocket(this);
}

// A socket already open is refused with WSAEALREADY. If the table is full, the index stays at -1
// and AsyncSelect below fails with WSAENOBUFS. On any failure the error is read before Close,
// whose calls could overwrite it, and then restored.
BOOL CAsyncSocketEx::Create(UINT nSocketPort, int nSocketType, long lEvent,
                            LPCSTR lpszSocketAddress) {
  if (m_SocketData.hSocket != INVALID_SOCKET) {
    WSASetLastError(WSAEALREADY);
    return FALSE;
  }
  if (!AttachToThread()) {
    WSASetLastError(WSANOTINITIALISED);
    return FALSE;
  }
  const SOCKET s = socket(AF_INET, nSocketType, 0);
  if (s == INVALID_SOCKET) return FALSE;
  m_SocketData.hSocket = s;
  RegisterInTable();
  if (!AsyncSelect(lEvent) || !Bind(nSocketPort, lpszSocketAddress)) {
    const int error = WSAGetLastError();
    Close();
    WSASetLastError(error);
    return FALSE;
  }
  return TRUE;
}

// The event mask is stored even when the selection fails.
BOOL CAsyncSocketEx::AsyncSelect(long lEvent) {
  m_lEvent = lEvent;
  if (m_SocketData.nSocketIndex < 0) {
    WSASetLastError(WSAENOBUFS);  // the thread's table is full
    return FALSE;
  }
  return WSAAsyncSelect(m_SocketData.hSocket, GetHelperWindow(), GetEventMessage(), lEvent) == 0;
}

// A null address binds to any local address; a string inet_addr cannot parse gives WSAEINVAL.
BOOL CAsyncSocketEx::Bind(UINT nSocketPort, LPCSTR lpszSocketAddress) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<u_short>(nSocketPort));
  if (!lpszSocketAddress) {
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
  } else {
    addr.sin_addr.s_addr = inet_addr(lpszSocketAddress);
    if (addr.sin_addr.s_addr == INADDR_NONE) {
      WSASetLastError(WSAEINVAL);
      return FALSE;
    }
  }
  return bind(m_SocketData.hSocket, reinterpret_cast<const SOCKADDR*>(&addr), sizeof addr) == 0;
}

// On a non-blocking socket a connection in progress returns FALSE with WSAEWOULDBLOCK;
// OnLookupDone treats that as not an error.
BOOL CAsyncSocketEx::Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen) {
  return connect(m_SocketData.hSocket, lpSockAddr, nSockAddrLen) == 0;
}

// A previous lookup is cancelled first. The port is kept for OnLookupDone, which connects once the
// name resolves.
BOOL CAsyncSocketEx::Connect(LPCSTR lpszHostAddress, UINT nHostPort) {
  if (!lpszHostAddress) {
    WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  const unsigned long ip = inet_addr(lpszHostAddress);
  if (ip != INADDR_NONE) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = ip;
    addr.sin_port = htons(static_cast<u_short>(nHostPort));
    return Connect(reinterpret_cast<const SOCKADDR*>(&addr), sizeof addr);
  }
  FreeLookup();
  m_pAsyncGetHostByNameBuffer = std::make_unique<char[]>(kLookupBufferSize);
  m_nAsyncGetHostByNamePort = static_cast<USHORT>(nHostPort);
  const HANDLE lookup = WSAAsyncGetHostByName(GetHelperWindow(), kLookupMessage, lpszHostAddress,
                                              m_pAsyncGetHostByNameBuffer.get(), kLookupBufferSize);
  if (!lookup) {
    m_pAsyncGetHostByNameBuffer.reset();
    return FALSE;
  }
  m_hAsyncGetHostByNameHandle = lookup;
  WSASetLastError(WSAEWOULDBLOCK);
  return TRUE;
}

// After a cancel the buffer goes to the helper window's abandoned map and is freed when the
// completion message arrives. Without a thread record it is released instead. The final reset
// frees the buffer when no lookup was pending.
void CAsyncSocketEx::FreeLookup() {
  if (m_hAsyncGetHostByNameHandle) {
    WSACancelAsyncRequest(m_hAsyncGetHostByNameHandle);
    // The lookup may finish anyway and write its buffer: keep the buffer
    // until its completion message comes.
    if (m_pLocalAsyncSocketExThreadData)
      m_pLocalAsyncSocketExThreadData->m_pHelperWindow->Abandon(
          m_hAsyncGetHostByNameHandle, std::move(m_pAsyncGetHostByNameBuffer));
    else
      m_pAsyncGetHostByNameBuffer.release();
    m_hAsyncGetHostByNameHandle = nullptr;
  }
  m_pAsyncGetHostByNameBuffer.reset();
}

// The table entry is freed before the index is reset, so events still queued find the entry empty;
// any lookup is freed even when no socket is open.
void CAsyncSocketEx::Close() {
  if (m_SocketData.hSocket != INVALID_SOCKET) {
    closesocket(m_SocketData.hSocket);
    if (m_pLocalAsyncSocketExThreadData)
      m_pLocalAsyncSocketExThreadData->m_pHelperWindow->RemoveSocket(m_SocketData.nSocketIndex);
    m_SocketData.nSocketIndex = -1;
    m_SocketData.hSocket = INVALID_SOCKET;
  }
  FreeLookup();
}

// Returns recv's result unchanged; on a non-blocking socket SOCKET_ERROR with WSAEWOULDBLOCK means
// no data is waiting.
int CAsyncSocketEx::Receive(void* lpBuf, int nBufLen, int nFlags) {
  return recv(m_SocketData.hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
}

// Returns send's result unchanged; it may be fewer bytes than nBufLen.
int CAsyncSocketEx::Send(const void* lpBuf, int nBufLen, int nFlags) {
  return send(m_SocketData.hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags);
}

// The default callbacks do nothing; subclasses override the ones they need.
void CAsyncSocketEx::OnAccept(int) {}
void CAsyncSocketEx::OnClose(int) {}
void CAsyncSocketEx::OnConnect(int) {}
void CAsyncSocketEx::OnReceive(int) {}
void CAsyncSocketEx::OnSend(int) {}
