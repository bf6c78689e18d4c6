// zm_trader: the trading screen. A window built from ZMZone's zones that
// starts ZMX.exe and trades through it.
//
//   zm_trader.exe [--zmx PATH] [--server HOST] [--port N] [--seq N] [--x]
//                 [--no-start] [--scale F] [--refresh MS] [--script]
//   --zmx PATH     the gateway (default: ZMX.exe beside zm_trader.exe)
//   --server HOST  --port N  --seq N  --x   ZMX's command line (127.0.0.1,
//                  8484, 1; X adds the house-code switch)
//   --no-start     do not start ZMX (one runs already)
//   --scale F      the window's client area is the design size (1000 × 640)
//                  times F (default 1)
//   --refresh MS   ask for the holdings this often once logged in
//   --script       one line per event on standard output (UTF-8): the
//                  packets sent and delivered, what each did, the grids'
//                  rows when they change, and the zones' places on screen
//
// The zones load the combo arrow from ../images/buttons/combo.bmp: the
// program makes its own folder the current one, so the arrow sits in
// images/buttons/ beside the folder of zm_trader.exe.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/trading_client/trader_wnd.h"

namespace {

std::wstring ModuleDir() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path);
  const size_t slash = dir.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash);
}

class CTraderApp : public CWinApp {
 public:
  CTraderApp() : CWinApp(L"zm_trader") {}

  BOOL InitInstance() override {
    trader::CTraderWnd::Options options;
    options.zmx.zmx = ModuleDir() + L"\\ZMX.exe";
    double scale = 1.0;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::wstring> args(argv + (argv ? 1 : 0), argv + (argv ? argc : 0));
    if (argv) LocalFree(argv);
    for (size_t i = 0; i < args.size(); ++i) {
      const std::wstring& a = args[i];
      const bool more = i + 1 < args.size();
      if (a == L"--x")
        options.zmx.x = true;
      else if (a == L"--no-start")
        options.start = false;
      else if (a == L"--script")
        options.script = true;
      else if (more && a == L"--zmx")
        options.zmx.zmx = args[++i];
      else if (more && a == L"--server")
        options.zmx.server = args[++i];
      else if (more && a == L"--port")
        options.zmx.port = args[++i];
      else if (more && a == L"--seq")
        options.zmx.seq = args[++i];
      else if (more && a == L"--scale")
        scale = _wtof(args[++i].c_str());
      else if (more && a == L"--refresh")
        options.refresh_ms = _wtoi(args[++i].c_str());
      else {
        DoMessageBox((L"알 수 없는 옵션: " + a).c_str(), MB_OK | MB_ICONWARNING);
        return FALSE;
      }
    }
    if (scale < 0.3 || scale > 4) scale = 1.0;
    // A relative --zmx still names the same file after the change of folder.
    wchar_t full[MAX_PATH] = {};
    if (GetFullPathNameW(options.zmx.zmx.c_str(), MAX_PATH, full, nullptr)) options.zmx.zmx = full;
    SetCurrentDirectoryW(ModuleDir().c_str());
    m_wnd = std::make_unique<trader::CTraderWnd>(std::move(options));
    if (!m_wnd->CreateScreen(scale)) return FALSE;
    m_pMainWnd = m_wnd.get();
    return TRUE;
  }

  int ExitInstance() override {
    m_pMainWnd = nullptr;
    m_wnd.reset();
    return CWinApp::ExitInstance();
  }

 private:
  std::unique_ptr<trader::CTraderWnd> m_wnd;
};

CTraderApp theApp;

}  // namespace
