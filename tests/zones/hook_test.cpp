// The message hook under real input: one low-level hook for every hook
// object, click reports in screen coordinates to every attached window
// (also for clicks on another process's window), the ordinary click still
// arriving, and receivers that detach or consume while they are told.
#include "zmzone/msg_hook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/zones/mouse_input.h"

namespace {

using zmtest::Click;
using zmtest::Pump;
using zmtest::PumpUntil;

// The screen for the test windows: a top-level window over the whole
// virtual display, so that a child's client coordinates differ from screen
// coordinates only by where the child is. (Top-level windows are few: under
// Wine without a window manager each one takes seconds to go.)
class Desk : public CWnd {
 public:
  Desk() {
    // Topmost: windows of tests running beside this one stay beneath.
    CreateEx(WS_EX_TOPMOST, nullptr, L"desk", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
             ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr);
  }
};

std::unique_ptr<Desk> g_pDesk;

// A window on the desk that writes down the left presses and releases it gets.
class Recorder : public CWnd {
 public:
  Recorder(int x, int y, int cx = 100, int cy = 80) {
    CreateEx(0, nullptr, L"recorder", WS_CHILD | WS_VISIBLE, x, y, cx, cy, *g_pDesk, nullptr);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) {
      presses.push_back(CPoint(lParam));
      flags.push_back(wParam);
      if (onPress) onPress();
    } else if (message == WM_LBUTTONUP) {
      ++releases;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  std::vector<CPoint> presses;  // report (screen) or ordinary (client) points
  std::vector<WPARAM> flags;
  int releases = 0;
  std::function<void()> onPress;
};

class HookTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { g_pDesk = std::make_unique<Desk>(); }
  static void TearDownTestSuite() { g_pDesk.reset(); }
  void SetUp() override {
    ASSERT_TRUE(g_pDesk && g_pDesk->IsWindow());
    ASSERT_EQ(CMsgHook::m_nInstances, 0);
    ASSERT_FALSE(CMsgHook::m_hHook);
    ASSERT_TRUE(CMsgHook::m_mapHookedWindows.empty());
  }
  void TearDown() override {
    EXPECT_EQ(CMsgHook::m_nInstances, 0) << "every hook object of a test is gone";
    EXPECT_TRUE(CMsgHook::m_mapHookedWindows.empty()) << "no entry outlives its object";
  }
};

TEST_F(HookTest, OneHookForAllObjectsGoesWithTheLast) {
  auto a = std::make_unique<CMsgHook>();
  const HHOOK hook = CMsgHook::m_hHook.Get();
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(CMsgHook::m_nInstances, 1);
  auto b = std::make_unique<CMsgHook>();
  EXPECT_EQ(CMsgHook::m_hHook.Get(), hook) << "the second object installs no hook of its own";
  EXPECT_EQ(CMsgHook::m_nInstances, 2);

  // With a window attached to the survivor, the remaining hook still reports.
  Recorder w(300, 200);
  ASSERT_EQ(b->Attach(w, w, nullptr), 1);
  a.reset();
  EXPECT_EQ(CMsgHook::m_hHook.Get(), hook);
  EXPECT_EQ(CMsgHook::m_nInstances, 1);
  Click(350, 240);
  ASSERT_EQ(w.presses.size(), 2u) << "the report and the ordinary click";

  b.reset();
  EXPECT_FALSE(CMsgHook::m_hHook) << "the last object removes the hook";
  w.presses.clear();
  Click(350, 240);
  EXPECT_EQ(w.presses, (std::vector<CPoint>{{50, 40}})) << "only the ordinary click";
}

TEST_F(HookTest, AttachNeedsTwoWindows) {
  Recorder w(300, 200), other(450, 200);
  const HWND gone = [] {
    Recorder r(0, 0);
    return r.GetSafeHwnd();
  }();
  struct Case {
    const char* name;
    HWND window, parent;
  } const cases[] = {
      {"parent not a window", w, gone},
      {"parent null", w, nullptr},
      {"window not a window", gone, w},
      {"window null", nullptr, w},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMsgHook hook;
    EXPECT_EQ(hook.Attach(c.window, c.parent, nullptr), 0);
    EXPECT_EQ(hook.IsAttached(), 0);
    EXPECT_TRUE(CMsgHook::m_mapHookedWindows.empty());
    EXPECT_EQ(hook.Detach(), 0);

    // An attached object stays as it was.
    ASSERT_EQ(hook.Attach(other, other, w), 1);
    EXPECT_EQ(hook.Attach(c.window, c.parent, nullptr), 0);
    EXPECT_EQ(hook.m_hWndHooked, other.GetSafeHwnd());
    EXPECT_EQ(hook.m_hWndExtra, w.GetSafeHwnd());
    EXPECT_EQ(CMsgHook::m_mapHookedWindows.at(other), &hook);
  }
}

TEST_F(HookTest, ReportsGoToEveryAttachedWindowBeforeTheOrdinaryClick) {
  Recorder clicked(300, 200), elsewhere(500, 200);
  CMsgHook a, b;
  ASSERT_EQ(a.Attach(clicked, clicked, nullptr), 1);
  ASSERT_EQ(b.Attach(elsewhere, clicked, elsewhere), 1);
  EXPECT_EQ(b.m_hWndParent, clicked.GetSafeHwnd());
  EXPECT_EQ(b.m_hWndExtra, elsewhere.GetSafeHwnd());
  EXPECT_EQ(b.m_nFlags, 0);

  Click(310, 215);
  // The clicked window: the report in screen coordinates, then its own click
  // in client coordinates.
  EXPECT_EQ(clicked.presses, (std::vector<CPoint>{{310, 215}, {10, 15}}));
  EXPECT_EQ(clicked.flags.front(), WPARAM(MK_LBUTTON));
  EXPECT_EQ(clicked.releases, 1);
  EXPECT_EQ(elsewhere.presses, (std::vector<CPoint>{{310, 215}}));
  EXPECT_EQ(elsewhere.releases, 0);

  // Other buttons are not reported.
  Click(310, 215, /*bRight=*/true);
  EXPECT_EQ(clicked.presses.size(), 2u);
  EXPECT_EQ(elsewhere.presses.size(), 1u);

  // Detached: no more reports.
  EXPECT_EQ(b.Detach(), 1);
  EXPECT_EQ(b.IsAttached(), 0);
  EXPECT_EQ(b.m_hWndParent, nullptr);
  EXPECT_EQ(b.Detach(), 0);
  Click(320, 220);
  EXPECT_EQ(elsewhere.presses.size(), 1u);
}

TEST_F(HookTest, AttachingAgainMovesTheEntry) {
  Recorder first(300, 200), second(500, 200);
  CMsgHook hook;
  ASSERT_EQ(hook.Attach(first, first, nullptr), 1);
  ASSERT_EQ(hook.Attach(second, second, nullptr), 1);
  EXPECT_EQ(CMsgHook::m_mapHookedWindows.size(), 1u);
  EXPECT_EQ(CMsgHook::m_mapHookedWindows.count(second), 1u);
  Click(700, 500);
  EXPECT_TRUE(first.presses.empty());
  EXPECT_EQ(second.presses, (std::vector<CPoint>{{700, 500}}));
}

TEST_F(HookTest, TheLastAttachOfAWindowWinsAndTheLoserCannotRemoveIt) {
  Recorder w(300, 200);
  CMsgHook a, b;
  ASSERT_EQ(a.Attach(w, w, nullptr), 1);
  ASSERT_EQ(b.Attach(w, w, nullptr), 1);
  EXPECT_EQ(CMsgHook::m_mapHookedWindows.at(w), &b);
  EXPECT_EQ(a.Detach(), 1);
  EXPECT_EQ(CMsgHook::m_mapHookedWindows.at(w), &b) << "a's detach leaves b's entry";
  Click(700, 500);
  EXPECT_EQ(w.presses.size(), 1u);
}

TEST_F(HookTest, ADestroyedObjectLeavesNoEntry) {
  Recorder w(300, 200);
  {
    CMsgHook hook;
    ASSERT_EQ(hook.Attach(w, w, nullptr), 1);
  }
  EXPECT_TRUE(CMsgHook::m_mapHookedWindows.empty());
  CMsgHook keepsTheHook;
  Click(700, 500);
  EXPECT_TRUE(w.presses.empty());
}

TEST_F(HookTest, ReceiversMayDetachThemselvesAndOthersWhileTold) {
  // Three windows; whichever is told first detaches itself and the others'
  // objects too, destroys one window; nothing is told after it is detached.
  std::vector<std::unique_ptr<Recorder>> windows;
  std::vector<std::unique_ptr<CMsgHook>> hooks;
  for (int i = 0; i < 3; ++i) {
    windows.push_back(std::make_unique<Recorder>(300 + 150 * i, 200));
    hooks.push_back(std::make_unique<CMsgHook>());
    ASSERT_EQ(hooks.back()->Attach(*windows.back(), *windows.back(), nullptr), 1);
  }
  int told = 0;
  for (auto& w : windows) {
    w->onPress = [&] {
      if (++told > 1) return;
      for (auto& h : hooks) h->Detach();
      windows[1]->DestroyWindow();
    };
  }
  Click(700, 600);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(CMsgHook::m_mapHookedWindows.empty());
}

TEST_F(HookTest, PointsLeftOfOrAboveTheScreenTravelAsSigned16BitWords) {
  Recorder w(300, 200);
  CMsgHook hook;
  ASSERT_EQ(hook.Attach(w, w, nullptr), 1);
  struct Case {
    POINT pt;
    LPARAM lParam;
  } const cases[] = {
      {{-5, -300}, 0xFED4FFFB},
      {{-1, 7}, 0x0007FFFF},
      {{1279, -1}, 0xFFFF04FF},
      {{-32768, 32767}, 0x7FFF8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
    LPARAM got = 0;
    w.onPress = [&] { got = w.GetCurrentMessage()->lParam; };
    MSLLHOOKSTRUCT event{};
    event.pt = c.pt;
    CMsgHook::CallMouseProc(HC_ACTION, WM_LBUTTONDOWN, reinterpret_cast<LPARAM>(&event));
    EXPECT_EQ(static_cast<DWORD>(got), static_cast<DWORD>(c.lParam));
    EXPECT_EQ(w.presses.back(), CPoint(c.pt.x, c.pt.y)) << "read back as signed words";
  }
}

TEST_F(HookTest, AConsumedClickGoesNoFurther) {
  Recorder popup(300, 200), under(500, 200);
  CMsgHook hook;
  ASSERT_EQ(hook.Attach(popup, popup, nullptr), 1);
  popup.onPress = [] { CMsgHook::ConsumeClick(); };
  Click(550, 250);
  EXPECT_EQ(popup.presses, (std::vector<CPoint>{{550, 250}}));
  EXPECT_TRUE(under.presses.empty()) << "neither the press";
  EXPECT_EQ(under.releases, 0) << "nor its release";

  popup.onPress = nullptr;
  Click(550, 250);
  EXPECT_EQ(under.presses, (std::vector<CPoint>{{50, 50}})) << "the next click is ordinary";
  EXPECT_EQ(under.releases, 1);
  // Outside a report it means nothing.
  CMsgHook::ConsumeClick();
  Click(560, 250);
  EXPECT_EQ(under.presses.size(), 2u);
}

TEST_F(HookTest, AClickOnAnotherProgramsWindowIsReported) {
  zmtest::ClickTarget other(L"ZmHookTarget", 600, 400, 120, 90);
  ASSERT_TRUE(other.Started());
  HWND target = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (target = other.Find()) != nullptr; }, 20000));
  DWORD pid = 0;
  ::GetWindowThreadProcessId(target, &pid);
  EXPECT_EQ(pid, other.dwProcessId);
  Pump(300);

  Recorder w(300, 200);
  w.ShowWindow(SW_HIDE);  // a report needs no visible window
  CMsgHook hook;
  ASSERT_EQ(hook.Attach(w, w, nullptr), 1);
  Click(650, 440);
  EXPECT_EQ(w.presses, (std::vector<CPoint>{{650, 440}}));

  ::PostMessageW(target, WM_CLOSE, 0, 0);
  ASSERT_EQ(::WaitForSingleObject(other.process.Get(), 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  ::GetExitCodeProcess(other.process.Get(), &code);
  EXPECT_EQ(code, 1u) << "the other program got its click too";
}

}  // namespace
