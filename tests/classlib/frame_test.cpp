// The frame: creation from a resource set through PreCreateWindow, the pane
// filling the client area, commands offered to the pane first, focus
// passed to the pane.
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Shared by all tests here; the command test clears it before each case, and Note entries compare
// as "name:id" text.
Log g_log;

class CTestView : public CWnd {
 public:
  // The view removes WS_BORDER itself, so the border the frame asks for when creating it does not
  // survive.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    cs.style &= ~WS_BORDER;
    return CWnd::PreCreateWindow(cs);
  }
  // Every offer is logged before the base class passes it on, which calls HandleCommand.
  BOOL OnCmdMsg(UINT id, int code) override {
    g_log.push_back(Note("view-offered", id));
    return CWnd::OnCmdMsg(id, code);
  }

 protected:
  // The view handles only command 100.
  BOOL HandleCommand(UINT id, int) override {
    if (id != 100) return FALSE;
    g_log.push_back(Note("view-handled", id));
    return TRUE;
  }
};

class CTestFrame : public CFrameWnd {
 public:
  CTestView m_wndView;

  // Once the base class accepts, the frame replaces the style passed to LoadFrame and sets the
  // window to 520 by 360 plus a sizing border on each side.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.style = WS_POPUP | WS_THICKFRAME;
    cs.dwExStyle = WS_EX_TOOLWINDOW;
    cs.cx = 520 + 2 * ::GetSystemMetrics(SM_CXSIZEFRAME);
    cs.cy = 360 + 2 * ::GetSystemMetrics(SM_CYSIZEFRAME);
    return TRUE;
  }

 protected:
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    // The pane starts with an empty rectangle; returning -1 when it cannot be made ends creation
    // of the frame.
    return m_wndView.Create(nullptr, nullptr, WS_VISIBLE | WS_BORDER, CRect(), this, IDW_PANE_FIRST)
               ? 0
               : -1;
  }
  // Command 100 never reaches this handler while the view takes it first.
  BOOL HandleCommand(UINT id, int) override {
    if (id != 100 && id != 200) return FALSE;
    g_log.push_back(Note("frame-handled", id));
    return TRUE;
  }
};

TEST(Frame, LoadFrameTakesTitleAndMenuFromTheResourceSetAndLetsTheFrameShapeItself) {
  CTestFrame frame;
  // Resource set 128 supplies the title and the menu; the caption in WS_OVERLAPPEDWINDOW is gone
  // because PreCreateWindow replaced the style.
  ASSERT_TRUE(frame.LoadFrame(128, WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(frame.GetWindowText(), TEXT("프레임 제목"));
  EXPECT_NE(frame.GetMenu(), nullptr);
  EXPECT_EQ(frame.GetStyle() & (WS_POPUP | WS_CAPTION | WS_THICKFRAME),
            DWORD(WS_POPUP | WS_THICKFRAME));
  CRect rc;
  frame.GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(520 + 2 * ::GetSystemMetrics(SM_CXSIZEFRAME),
                             360 + 2 * ::GetSystemMetrics(SM_CYSIZEFRAME)));
  EXPECT_FALSE(frame.m_wndView.GetStyle() & WS_BORDER) << "the view's own creation settings hold";

  CTestFrame bare;
  // A set with no resources still creates the frame, with an empty title and no menu.
  ASSERT_TRUE(bare.LoadFrame(999, WS_POPUP));
  EXPECT_EQ(bare.GetWindowText(), TEXT(""));
  EXPECT_EQ(bare.GetMenu(), nullptr);
}

TEST(Frame, PaneFillsTheClientAreaAfterEveryResize) {
  CTestFrame frame;
  ASSERT_TRUE(frame.LoadFrame(128));
  ASSERT_EQ(frame.GetPane(), &frame.m_wndView);
  // The sizes both grow and shrink the frame, and each one is checked straight after its
  // SetWindowPos.
  const CSize sizes[] = {{600, 400}, {300, 200}, {150, 120}, {800, 500}};
  for (CSize size : sizes) {
    SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy);
    frame.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client, pane;
    frame.GetClientRect(&client);
    frame.m_wndView.GetWindowRect(&pane);
    frame.ScreenToClient(&pane);
    // The pane's rectangle, mapped into frame client coordinates, must match the client area
    // exactly.
    EXPECT_EQ(pane, client);
  }
}

TEST(Frame, CommandsAreOfferedToThePaneFirst) {
  CTestFrame frame;
  ASSERT_TRUE(frame.LoadFrame(128));
  const struct {
    UINT id;
    Log expected;
  } cases[] = {
      {100, {"view-offered:100", "view-handled:100"}},
      {200, {"view-offered:200", "frame-handled:200"}},
      {300, {"view-offered:300"}},
  };
  // 200 is offered to the view, which declines, and the frame handles it; 300 is only offered. The
  // frame's own offer is never logged because only the view logs offers.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    g_log.clear();
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    EXPECT_EQ(g_log, c.expected);
  }
}

TEST(Frame, FocusGivenToTheFramePassesToThePane) {
  CTestFrame frame;
  ASSERT_TRUE(frame.LoadFrame(128));
  frame.ShowWindow(SW_SHOW);
  frame.SetForegroundWindow();
  // The frame is shown, brought forward and its pending messages handled, so activation has
  // settled before focus is set.
  PumpPending();
  frame.SetFocus();
  EXPECT_EQ(::GetFocus(), frame.m_wndView.m_hWnd);
  // The wrapper returned for the focus handle is the pane object itself.
  EXPECT_EQ(CWnd::GetFocus(), &frame.m_wndView);
}

}  // namespace
