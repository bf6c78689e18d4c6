// The trading screen's link to ZMX, against a stand-in gateway with real
// windows: a frame on its own thread and a delivery thread that, like ZMX's,
// sends each packet to the client in chunks while it holds the gateway's
// lock. Requests the client makes while handling a delivery must reach the
// frame only after the delivery is over.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/trading_client/trader_core.h"
#include "tools/trading_client/zmx_link.h"

namespace {

using trader::ZmxLink;

struct Request {
  std::string text;
  bool inside_handler;  // the client was handling a delivery meanwhile
  HWND sender;
};

// The stand-in gateway: a frame titled like ZMX's, on a thread of its own.
class FakeGateway {
 public:
  FakeGateway() {
    thread_ = std::thread([this] { Run(); });
    while (!frame_) Sleep(1);
  }
  ~FakeGateway() {
    PostMessageW(frame_, WM_CLOSE, 0, 0);
    thread_.join();
    if (delivery_.joinable()) delivery_.join();
  }

  HWND Frame() const { return frame_; }
  std::vector<Request> Requests() {
    std::lock_guard lock(lock_);
    return requests_;
  }

  // Delivers `text` to `client` from a delivery thread, as ZMX does: under
  // the gateway lock, in chunks of at most 4096 bytes, the last ending in NUL.
  void Deliver(HWND client, std::string text, unsigned data) {
    if (delivery_.joinable()) delivery_.join();
    delivery_ = std::thread([this, client, text = std::move(text), data] {
      std::lock_guard lock(gateway_lock_);
      std::string bytes = text;
      bytes.push_back('\0');
      for (size_t at = 0; at < bytes.size(); at += 4096) {
        std::string chunk = bytes.substr(at, 4096);
        COPYDATASTRUCT cds{data, static_cast<DWORD>(chunk.size()), chunk.data()};
        SendMessageW(client, WM_COPYDATA, reinterpret_cast<WPARAM>(frame_.load()),
                     reinterpret_cast<LPARAM>(&cds));
        Sleep(1);
      }
    });
  }

 private:
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<FakeGateway*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (msg == WM_COPYDATA && self) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
      Request r{std::string(static_cast<const char*>(cds->lpData), cds->cbData),
                self->client_busy && self->client_busy->load(), reinterpret_cast<HWND>(wp)};
      // The dispatch takes the gateway lock, as ZMX's does.
      std::lock_guard gateway(self->gateway_lock_);
      std::lock_guard lock(self->lock_);
      self->requests_.push_back(r);
      return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(wnd, msg, wp, lp);
  }

  void Run() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FakeZmxFrame";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"주마로V1.5(1)", WS_OVERLAPPED, 0, 0, 100, 100,
                               nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    frame_ = wnd;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  }

  std::thread thread_, delivery_;
  std::atomic<HWND> frame_{nullptr};

 public:
  // Set by the client while its WM_COPYDATA handler runs.
  std::atomic<bool>* client_busy = nullptr;

 private:
  std::recursive_mutex gateway_lock_;
  std::mutex lock_;
  std::vector<Request> requests_;
};

// The client: a window whose handler asks for the holdings whenever a
// delivery is complete, from inside WM_COPYDATA.
struct Client {
  ZmxLink link;
  HWND wnd = nullptr;
  std::vector<ZmxLink::Delivery> deliveries;
  std::vector<std::string> sent;
  std::atomic<bool> busy{false};

  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Client*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (self && msg == WM_COPYDATA) {
      self->busy = true;
      ZmxLink::DeliveryScope scope(self->link);
      if (auto d = self->link.OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lp))) {
        self->deliveries.push_back(*d);
        self->link.Send(trader::request::Query(101));
        // Even a flush asked for in here waits for the delivery to end.
        self->link.Flush([self](const std::string& t) { self->sent.push_back(t); });
      }
      self->busy = false;
      return TRUE;
    }
    if (self && msg == trader::UM_FLUSH) {
      self->link.Flush([self](const std::string& t) { self->sent.push_back(t); });
      return 0;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
  }

  Client() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LinkTestClient";
    RegisterClassW(&wc);
    wnd = CreateWindowExW(0, wc.lpszClassName, L"주마로-모의투자", WS_OVERLAPPED, 0, 0, 100, 100,
                          nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    link.SetWindow(wnd);
  }
  ~Client() { DestroyWindow(wnd); }

  // Handles messages until `done` or two seconds.
  template <class Done>
  bool PumpUntil(Done done) {
    const ULONGLONG end = GetTickCount64() + 2000;
    MSG msg;
    while (GetTickCount64() < end) {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      if (done()) return true;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return done();
  }
};

TEST(ZmxLink, RequestsMadeDuringADeliveryLeaveAfterIt) {
  FakeGateway gateway;
  Client client;
  gateway.client_busy = &client.busy;
  ASSERT_EQ(client.link.Frame(), gateway.Frame());

  // A request from outside any delivery goes at once, with our window.
  client.link.Send(trader::request::LoginState());
  ASSERT_TRUE(client.PumpUntil([&] { return gateway.Requests().size() == 1; }));

  // A delivery of three chunks; the client asks for more while handling it.
  std::string big = "<PKT><GBN>1003</GBN><IDX>101</IDX><DATA>";
  big.append(9000, 'x');
  big += "</DATA></PKT>";
  gateway.Deliver(client.wnd, big, trader::kPacketData);
  ASSERT_TRUE(client.PumpUntil([&] { return gateway.Requests().size() == 2; }))
      << "the request never left";

  const auto requests = gateway.Requests();
  EXPECT_EQ(requests[0].text, "<PKT><GBN>1001</GBN></PKT>");
  EXPECT_EQ(requests[1].text, "<PKT><GBN>1003</GBN><IDX>101</IDX></PKT>");
  for (const Request& r : requests) {
    EXPECT_FALSE(r.inside_handler) << r.text << " was sent from inside a delivery";
    EXPECT_EQ(r.sender, client.wnd);
  }
  ASSERT_EQ(client.deliveries.size(), 1u);
  EXPECT_EQ(client.deliveries[0].text, big);
  EXPECT_EQ(client.deliveries[0].chunks, 3);
  EXPECT_EQ(client.deliveries[0].data, trader::kPacketData);
  EXPECT_EQ(client.sent, (std::vector<std::string>{requests[0].text, requests[1].text}));
}

TEST(ZmxLink, JoinsChunksAndDropsACutOffDelivery) {
  ZmxLink link;
  auto chunk = [&](unsigned data, std::string bytes) {
    COPYDATASTRUCT cds{data, static_cast<DWORD>(bytes.size()), bytes.data()};
    return link.OnCopyData(&cds);
  };
  // A text of exactly 4096 bytes comes as 4096 and the NUL alone.
  const std::string text(4096, 'a');
  EXPECT_FALSE(chunk(2027, text));
  auto d = chunk(2027, std::string(1, '\0'));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text, text);
  EXPECT_EQ(d->chunks, 2);
  // An event starting while an answer is unfinished: the answer is lost,
  // the event stands alone.
  EXPECT_FALSE(chunk(2027, "<PKT><GBN>1003"));
  d = chunk(2144, std::string("<PKT><GBN>8003</GBN></PKT>") + '\0');
  ASSERT_TRUE(d);
  EXPECT_EQ(d->data, 2144u);
  EXPECT_EQ(d->text, "<PKT><GBN>8003</GBN></PKT>");
  EXPECT_EQ(d->chunks, 1);
}

}  // namespace
