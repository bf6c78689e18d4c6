// A window of another process for the zone tests to click on:
//
//   zm_click_target.exe TITLE X Y WIDTH HEIGHT
//
// Shows a top-level window titled TITLE at the given screen rectangle and
// counts the left-button presses it gets. It ends on WM_CLOSE (or after a
// minute, so that a failed test leaves nothing behind); its exit code is the
// number of presses.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

int g_nPresses = 0;

LRESULT CALLBACK TargetProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      ++g_nPresses;
      return 0;
    case WM_TIMER:
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(g_nPresses);
      return 0;
  }
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 6) return -1;
  const int x = _wtoi(argv[2]), y = _wtoi(argv[3]);
  const int cx = _wtoi(argv[4]), cy = _wtoi(argv[5]);

  WNDCLASSW wc{};
  wc.lpfnWndProc = TargetProc;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = L"ZmClickTarget";
  RegisterClassW(&wc);
  HWND hWnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, argv[1], WS_POPUP | WS_VISIBLE, x, y,
                              cx, cy, nullptr, nullptr, hInstance, nullptr);
  LocalFree(argv);
  if (!hWnd) return -1;
  SetTimer(hWnd, 1, 60000, nullptr);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
