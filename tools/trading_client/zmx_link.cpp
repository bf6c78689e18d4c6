/*
 * Runs ZMX.exe, finds its frame window and exchanges ANSI text with it over WM_COPYDATA. Send
 * queues requests and Flush delivers them later from UM_FLUSH, refusing while a DeliveryScope is
 * open and re-posting instead. Incoming chunks are appended until one ends with NUL, which
 * completes a Delivery. Close posts the close request and waits for the process while dispatching
 * the window's messages.
 */
#include "tools/trading_client/zmx_link.h"

#include "packet/codepage.h"

#include <cwchar>
#include <string_view>

#include "tools/trading_client/trader_core.h"

namespace trader {

namespace {

// Longest time one request may block in SendMessageTimeoutW before Flush moves on.
constexpr DWORD kSendTimeoutMs = 30000;
const wchar_t kFrameTitlePrefix[] = L"주마로V1.5(";

struct FrameSearch {
  DWORD pid;
  HWND found;
};

// EnumWindows callback: a pid of 0 accepts windows of any process; returning FALSE stops at the
// first window whose title starts with the prefix.
BOOL CALLBACK MatchFrame(HWND wnd, LPARAM lp) {
  auto* search = reinterpret_cast<FrameSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if (search->pid && pid != search->pid) return TRUE;
  wchar_t title[128] = {};
  GetWindowTextW(wnd, title, 128);
  if (std::wcsncmp(title, kFrameTitlePrefix, std::wcslen(kFrameTitlePrefix)) != 0) return TRUE;
  search->found = wnd;
  return FALSE;
}

}  // namespace

bool ZmxLink::Start(const StartInfo& info, std::string& error) {
  info_ = info;
  // The path is quoted so spaces in it survive: "<zmx>" <server> <port> <seq>, plus X when
  // requested.
  std::wstring command =
      L"\"" + info.zmx + L"\" " + info.server + L" " + info.port + L" " + info.seq;
  if (info.x) command += L" X";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION pi{};
  // No handles inherited: the gateway must not hold our output open.
  if (!CreateProcessW(info.zmx.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &pi)) {
    // The Windows error code and the path, for the caller to report.
    error = std::to_string(GetLastError()) + " " + zm::codepage::WideToUtf8(info.zmx);
    return false;
  }
  CloseHandle(pi.hThread);
  // Only the process handle is kept, for the running and exit-code checks.
  process_.Reset(pi.hProcess);
  pid_ = pi.dwProcessId;
  return true;
}

bool ZmxLink::ZmxRunning() const {
  return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> ZmxLink::ZmxExitCode() const {
  DWORD code = 0;
  if (!process_ || ZmxRunning() || !GetExitCodeProcess(process_.Get(), &code)) return std::nullopt;
  return code;
}

// The frame's title carries the sequence number; a window of the started ZMX
// with the frame's title prefix serves as well.
HWND ZmxLink::Frame() {
  // A cached frame is kept until its window is gone, then searched for again.
  if (frame_ && IsWindow(frame_)) return frame_;
  frame_ = nullptr;
  // The seq text is read as a number, so "01" looks for the title ending "(1)".
  const std::wstring title = kFrameTitlePrefix + std::to_wstring(_wtoi(info_.seq.c_str())) + L")";
  if (HWND wnd = FindWindowW(nullptr, title.c_str())) {
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    // A window of another process is ignored once ZMX was started here.
    if (!pid_ || pid == pid_) frame_ = wnd;
  }
  if (!frame_) {
    FrameSearch search{pid_, nullptr};
    EnumWindows(MatchFrame, reinterpret_cast<LPARAM>(&search));
    frame_ = search.found;
  }
  return frame_;
}

void ZmxLink::Send(std::string text) {
  outbox_.push_back(std::move(text));
  // At most one UM_FLUSH is outstanding; Flush clears the flag when it runs.
  if (!flush_posted_ && wnd_) flush_posted_ = PostMessageW(wnd_, UM_FLUSH, 0, 0) != FALSE;
}

void ZmxLink::Flush(const std::function<void(const std::string&)>& sent) {
  flush_posted_ = false;
  // Never from inside a delivery: try again once it has been handled.
  if (InsideCopyData()) {
    flush_posted_ = PostMessageW(wnd_, UM_FLUSH, 0, 0) != FALSE;
    return;
  }
  while (!outbox_.empty()) {
    HWND frame = Frame();
    // The remaining requests stay queued in order.
    if (!frame) return;  // the next flush tries again
    const std::string text = std::move(outbox_.front());
    outbox_.pop_front();
    COPYDATASTRUCT cds{kPacketData, static_cast<DWORD>(text.size()),
                       const_cast<char*>(text.data())};
    DWORD_PTR result = 0;
    // Waits like SendMessage and, like it, takes the deliveries sent to us
    // meanwhile (they only queue further requests).
    SendMessageTimeoutW(frame, WM_COPYDATA, reinterpret_cast<WPARAM>(wnd_),
                        reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, kSendTimeoutMs, &result);
    // Reported after the send whether or not it timed out.
    if (sent) sent(text);
  }
}

std::optional<ZmxLink::Delivery> ZmxLink::OnCopyData(const COPYDATASTRUCT* cds) {
  const char* bytes = static_cast<const char*>(cds->lpData);
  // A null data pointer counts as an empty chunk.
  const size_t size = bytes ? cds->cbData : 0;
  std::optional<Delivery> done;
  // A delivery of another kind starting means the previous one was cut off.
  if (pending_chunks_ && cds->dwData != pending_data_) {
    pending_.clear();
    pending_chunks_ = 0;
  }
  // The chunk count starts again after a completed or abandoned delivery, e.g. "AB" then "C\0" of
  // one kind joins to "ABC" in 2 chunks.
  pending_data_ = static_cast<unsigned>(cds->dwData);
  ++pending_chunks_;
  pending_.append(bytes ? bytes : "", size);
  if (size > 0 && bytes[size - 1] == '\0') {
    pending_.pop_back();
    done = Delivery{pending_data_, std::move(pending_), pending_chunks_};
    pending_.clear();
    pending_chunks_ = 0;
  }
  return done;
}

bool ZmxLink::Close(DWORD ms) {
  if (HWND frame = Frame())
    PostMessageW(frame, UM_CLOSE_REQUEST, reinterpret_cast<WPARAM>(wnd_), 0);
  // Without a started process there is nothing to wait for.
  if (!process_) return true;
  const ULONGLONG end = GetTickCount64() + ms;
  while (ZmxRunning()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    HANDLE process = process_.Get();
    MsgWaitForMultipleObjectsEx(1, &process, static_cast<DWORD>(end - now), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A quit seen here is posted again so the outer message loop still ends.
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return !ZmxRunning();
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

}  // namespace trader
