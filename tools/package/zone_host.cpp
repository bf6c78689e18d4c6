// A small host program of ZMZone.dll, built by the package check against the
// unpacked package alone: a window derived from CBaseWnd with one grid that
// shows one row. It looks at its own window on the display and prints what
// it saw; the exit code is 0 when the grid drew its header and its row.
#include "zmzone/zmzone.h"

#include <cstdio>

namespace {

class CHostWnd : public CBaseWnd {};

void Pump(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  MSG msg;
  while (GetTickCount64() < end) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

// Pixels of the row [x0, x1) × [y0, y1) of the client area that are neither
// white nor the given background.
int Ink(HDC dc, int x0, int y0, int x1, int y1, COLORREF background) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      if (c != RGB(255, 255, 255) && c != background && c != CLR_INVALID) ++n;
    }
  return n;
}

}  // namespace

int main() {
  CHostWnd wnd;
  if (!wnd.CreateEx(0, nullptr, L"ZMZone host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 240,
                    nullptr, nullptr)) {
    std::printf("error window\n");
    return 1;
  }
  CRect client;
  wnd.GetClientRect(&client);
  wnd.ResetZone(client);  // design units are pixels at this size
  CPacketArray rows;
  CGridObj grid;
  grid.Create(CRect(10, 10, 390, 160), &wnd);
  grid.AddCol(L"종목코드", 100, L"CODE", 0);
  grid.AddCol(L"종목명", 160, L"NAME", 0);
  grid.SetList(&rows);
  grid.AddRow(WPacket(L"<PKT><CODE>005930</CODE><NAME>삼성전자</NAME></PKT>"));
  wnd.m_listZone.push_back(&grid);
  wnd.Invalidate();
  Pump(500);
  wnd.UpdateWindow();
  HDC dc = GetDC(wnd);
  // Header 25 units high, rows 22 below it.
  const int header = Ink(dc, 12, 12, 380, 33, RGB(220, 220, 220));
  const COLORREF header_bk = GetPixel(dc, 60, 20);
  const int row = Ink(dc, 12, 37, 350, 56, RGB(220, 220, 220));
  const int below = Ink(dc, 12, 60, 350, 150, RGB(220, 220, 220));
  ReleaseDC(wnd, dc);
  std::printf("grid rows %u\n", static_cast<unsigned>(rows.size()));
  std::printf("header ink %d background %06lX\n", header, static_cast<unsigned long>(header_bk));
  std::printf("row ink %d, ink below %d\n", row, below);
  const bool ok = rows.size() == 1 && header > 0 && row > 20 && below == 0;
  wnd.m_listZone.clear();
  wnd.DestroyWindow();
  std::printf(ok ? "host ok\n" : "host failed\n");
  return ok ? 0 : 1;
}
