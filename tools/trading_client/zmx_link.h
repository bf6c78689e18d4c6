// The trading screen's link to ZMX.exe: starts the gateway with server, port,
// sequence number (and X), finds its frame by title, sends it requests as
// WM_COPYDATA 2027 with the screen's window as wParam, and joins the chunks
// it delivers back.
//
// Requests never leave from inside the screen's WM_COPYDATA handler: ZMX
// holds its gateway lock while it waits for the screen to handle a delivery,
// so a request sent from there would wait for ever on a gateway that waits
// on us. Send() only queues and posts UM_FLUSH to the screen's window; the
// queue is sent when that message arrives, outside any delivery.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "classlib/handle.h"

namespace trader {

// Posted by the link to its window: send what waits in the queue.
inline constexpr UINT UM_FLUSH = WM_APP + 1;
// Both ways: asks the other side to end.
inline constexpr UINT UM_CLOSE_REQUEST = 2137;

class ZmxLink {
 public:
  struct StartInfo {
    std::wstring zmx;  // path of ZMX.exe
    std::wstring server = L"127.0.0.1";
    std::wstring port = L"8484";
    std::wstring seq = L"1";
    bool x = false;
  };
  // A joined delivery: dwData and the text (ANSI code page) without its NUL.
  struct Delivery {
    unsigned data;
    std::string text;
    int chunks;
  };

  // `wnd` is the screen's window: the sender of every request, and where
  // UM_FLUSH is posted.
  void SetWindow(HWND wnd) { wnd_ = wnd; }
  // Runs ZMX.exe; false when it could not be started (error in `error`).
  bool Start(const StartInfo& info, std::string& error);
  DWORD ZmxPid() const { return pid_; }
  bool ZmxRunning() const;
  // The exit code once ZMX has ended.
  std::optional<DWORD> ZmxExitCode() const;
  // The gateway frame, looked for by its title while not known.
  HWND Frame();

  // Queues one request (ANSI text) and asks the window to send it.
  void Send(std::string text);
  // Sends what is queued; called on UM_FLUSH. Requests that find no frame
  // wait for the next flush. `sent` is told of each request sent.
  void Flush(const std::function<void(const std::string&)>& sent);
  size_t Waiting() const { return outbox_.size(); }

  // One chunk of WM_COPYDATA from ZMX; the whole delivery once its last
  // chunk (the one ending with NUL) is in.
  std::optional<Delivery> OnCopyData(const COPYDATASTRUCT* cds);

  // Brackets the window's whole handling of one WM_COPYDATA: no flush sends
  // while one is open.
  class DeliveryScope {
   public:
    explicit DeliveryScope(ZmxLink& link) : link_(link) { ++link_.copydata_depth_; }
    ~DeliveryScope() { --link_.copydata_depth_; }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

   private:
    ZmxLink& link_;
  };
  bool InsideCopyData() const { return copydata_depth_ > 0; }

  // Asks ZMX to close (2137 to its frame, wParam our window) and waits up to
  // `ms` for it to end, handling our messages meanwhile; true when it ended.
  bool Close(DWORD ms);

 private:
  HWND wnd_ = nullptr;
  HWND frame_ = nullptr;
  StartInfo info_;
  CKernelHandle process_;
  DWORD pid_ = 0;
  std::deque<std::string> outbox_;
  bool flush_posted_ = false;
  std::string pending_;
  unsigned pending_data_ = 0;
  int pending_chunks_ = 0;
  int copydata_depth_ = 0;
};

}  // namespace trader
