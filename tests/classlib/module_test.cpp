// A window class exported from a DLL (with its own copy of the library)
// and derived from here: the object is found from its window by both
// copies, and messages reach the handlers of both modules whichever copy
// created the window.
#include "test_support.h"
#include "testhost.h"

#include <gtest/gtest.h>

namespace {

// Derived in this module from the DLL's class; each override records and then calls the DLL's
// version, so one message shows up in both modules' counters.
class CDerivedHost : public CTestHost {
 public:
  int m_nExeSizes = 0;
  int m_nLastEvent = 0;
  // Keeps the event number, then lets the DLL's version count it.
  void OnHostEvent(int nEvent) override {
    m_nLastEvent = nEvent;
    CTestHost::OnHostEvent(nEvent);
  }

 protected:
  void OnSize(UINT nType, int cx, int cy) override {
    ++m_nExeSizes;
    CTestHost::OnSize(nType, cx, cy);
  }
};

// Finds the module whose image holds address; the refcount flag leaves the load count as it was,
// so nothing needs freeing. On failure h stays null.
HMODULE ModuleOf(const void* address) {
  HMODULE h = nullptr;
  ::GetModuleHandleEx(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      static_cast<LPCTSTR>(address), &h);
  return h;
}

TEST(Modules, EachCopyKnowsItsOwnModule) {
  // The exported function's address lies inside the DLL's image.
  HMODULE dll = ModuleOf(reinterpret_cast<const void*>(&TestHostFromHandle));
  ASSERT_NE(dll, nullptr);
  EXPECT_NE(dll, ::GetModuleHandle(nullptr));
  // The DLL's copy of the library reports the DLL, this module's copy the executable.
  EXPECT_EQ(TestHostInstance(), dll);
  EXPECT_EQ(ZmGetInstanceHandle(), ::GetModuleHandle(nullptr));
}

TEST(Modules, ClassFromADllDerivedHereWorksWhoeverCreatesIt) {
  // Three routes that vary which module creates the window and whose registered class it uses.
  const struct {
    const char* what;
    BOOL (*create)(CDerivedHost&);
  } routes[] = {
      {"the DLL creates it with its own class",
       [](CDerivedHost& w) { return w.CreateHost(nullptr); }},
      {"this module creates it with the DLL's class",
       [](CDerivedHost& w) {
         return w.CreateEx(0, CTestHost::HostClass(), nullptr, WS_POPUP, 0, 0, 120, 80, nullptr,
                           nullptr);
       }},
      {"this module creates it with its own class",
       [](CDerivedHost& w) {
         return w.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 120, 80, nullptr, nullptr);
       }},
  };
  for (const auto& route : routes) {
    SCOPED_TRACE(route.what);
    CDerivedHost host;
    ASSERT_TRUE(route.create(host));
    HWND h = host.m_hWnd;
    EXPECT_EQ(host.m_nCreates, 1) << "the DLL's OnCreate ran";
    // Both copies of the library must map the window to the same object.
    EXPECT_EQ(CWnd::FromHandle(h), &host);
    EXPECT_EQ(TestHostFromHandle(h), &host);

    // Counters are read before the send, so sizes sent during creation don't count.
    const int exeSizes = host.m_nExeSizes, dllSizes = host.m_nHostSizes;
    host.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
    EXPECT_EQ(host.m_nExeSizes, exeSizes + 1);
    EXPECT_EQ(host.m_nHostSizes, dllSizes + 1);

    // The DLL's WindowProc answers 1 and calls the virtual OnHostEvent, which lands in the derived
    // override first.
    EXPECT_EQ(host.SendMessage(UM_HOST_EVENT, 5), 1);
    EXPECT_EQ(host.m_nLastEvent, 5);
    EXPECT_EQ(host.m_nHostEvents, 1);

    host.DestroyWindow();
    EXPECT_EQ(host.m_hWnd, nullptr);
    // After destruction neither copy finds an object for the old handle.
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    EXPECT_EQ(TestHostFromHandle(h), nullptr);
  }
}

TEST(Modules, ChildOfTheDllClassTakesPartInThisModulesLoop) {
  class CApp : public CWinApp {
  } app;
  class CTop : public CWnd {
   public:
    int offered = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override {
      if (pMsg->message == WM_KEYDOWN) ++offered;
      return FALSE;
    }
  } top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  CDerivedHost host;
  ASSERT_TRUE(host.CreateHost(top.m_hWnd));
  app.m_pMainWnd = &top;
  // The key goes to the DLL-class child; this module's loop must still offer it to the top
  // window's PreTranslateMessage.
  host.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) app.PumpMessage();
  EXPECT_EQ(top.offered, 1);
  // top is destroyed before app, so the pointer is cleared while top still exists.
  app.m_pMainWnd = nullptr;
}

}  // namespace
