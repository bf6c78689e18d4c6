// A host window for the button, tab and splitter tests: a real CBaseWnd on
// the virtual display that records the zone messages it receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/canvas.h"
#include "tests/zones/mouse_input.h"
#include "zmzone/zmzone.h"

// Rectangles and points readable in failure messages.
inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const CRect& r, std::ostream* out) {
  PrintTo(static_cast<const RECT&>(r), out);
}
inline void PrintTo(const CPoint& p, std::ostream* out) { *out << "(" << p.x << "," << p.y << ")"; }

namespace zone_test {

using zmtest::Canvas;
using zmtest::Rgb;

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  friend bool operator==(const Received&, const Received&) = default;
};

inline void PrintTo(const Received& r, std::ostream* out) {
  *out << "{" << r.message << ", " << r.wParam << ", " << r.lParam << "}";
}

// A host that keeps the zone command and tab change messages it is sent.
// onMessage runs inside the send, while the sender waits.
class RecordingHost : public CBaseWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == UM_ZONE_COMMAND || message == UM_TAB_CHANGE) {
      received.push_back({message, wParam, lParam});
      if (onMessage) onMessage();
      return 0;
    }
    return CBaseWnd::WindowProc(message, wParam, lParam);
  }

  std::vector<Received> received;
  std::function<void()> onMessage;
};

// The host of the test program: a top-level window at the given place (by
// default near the screen's bottom-right corner, out of the way of other
// programs' windows) and above them, 400 × 300 pixels of client area,
// active, with no zones,
// the design size given (the scale is client / design), freshly painted.
// One window serves every test, because Wine waits for a window manager
// whenever an active top-level window goes.
inline RecordingHost* MakeHost(int designCx, int designCy, CPoint at = CPoint(860, 700)) {
  // Gone before the program ends, while the platform still takes messages.
  struct Closer : ::testing::Environment {
    void TearDown() override { host.reset(); }
    std::unique_ptr<RecordingHost> host;
  };
  static Closer* closer = static_cast<Closer*>(::testing::AddGlobalTestEnvironment(new Closer));
  std::unique_ptr<RecordingHost>& host = closer->host;
  if (!host) {
    host = std::make_unique<RecordingHost>();
    EXPECT_TRUE(host->CreateEx(WS_EX_TOPMOST, nullptr, L"zone host",
                               WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, at.x, at.y, 400, 300,
                               nullptr, nullptr));
  }
  host->m_listZone.clear();
  host->received.clear();
  host->onMessage = nullptr;
  host->ResetZone(CRect(0, 0, designCx, designCy));
  host->SetForegroundWindow();
  host->Invalidate();
  host->UpdateWindow();
  zmtest::PumpPending();
  return host.get();
}

// A left press (or another mouse message) at client pixel (x, y), sent
// through the host's window procedure.
inline void Mouse(CWnd& host, int x, int y, UINT message = WM_LBUTTONDOWN) {
  host.SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

// The part of the update region of the window, empty when it is valid.
inline CRect UpdateRect(CWnd& wnd) {
  CRect rc;
  if (!::GetUpdateRect(wnd.GetSafeHwnd(), &rc, FALSE)) rc.SetRectEmpty();
  return rc;
}

// Paints whatever is invalid now and validates everything.
inline void PaintNow(CWnd& wnd) {
  wnd.UpdateWindow();
  ::ValidateRect(wnd.GetSafeHwnd(), nullptr);
}

// A test on the shared host with the design size given; Add puts a zone on
// it and paints it.
template <int DesignCx, int DesignCy>
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { host = MakeHost(DesignCx, DesignCy); }
  void TearDown() override { host->m_listZone.clear(); }
  void Add(CZoneObj& zone) {
    host->m_listZone.push_back(&zone);
    host->Invalidate();
    PaintNow(*host);
  }

  RecordingHost* host = nullptr;
};

}  // namespace zone_test
