// The grid under Wine: a full double-buffered paint of a host holding a grid
// of 10, 10,000 and 100,000 rows at scale 1.0 and 1.5 (only the rows in view
// are drawn, so the three should cost about the same), and AddRow of 10,000
// rows one at a time into an unsorted and into a sorted grid. Prints figures.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "zmzone/grid_obj.h"
#include "zmzone/zmzone.h"

namespace {

double Now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

void PumpPending() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

class CHost : public CBaseWnd {
 public:
  bool Open(int w, int h) {
    return CreateEx(0, nullptr, L"grid bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, w, h,
                    nullptr, nullptr);
  }
};

WPacket StockRow(int i) {
  static const wchar_t* names[] = {L"삼성전자", L"SK하이닉스", L"현대차",
                                   L"NAVER",    L"카카오",     L"셀트리온"};
  WPacket p(1003);
  p.AddString(L"CODE", std::to_wstring(100000 + (i * 7919) % 900000));
  p.AddString(L"NAME", std::wstring(names[i % 6]) + std::to_wstring(i % 97));
  p.AddInt64(L"QTY", (i * 31) % 5000);
  p.AddString(L"PRICE", std::to_wstring(1 + i % 900) + L"," + std::to_wstring(100 + i % 900));
  p.AddString(L"GUBUN", i % 2 ? L"매수" : L"매도");
  p.AddString(L"TIME", L"09:30:15");
  return p;
}

void AddColumns(CGridObj& grid) {
  grid.AddCol(L"종목코드", 80, L"CODE", 0);
  grid.AddCol(L"종목명", 140, L"NAME", 0);
  grid.AddCol(L"수량", 80, L"QTY", 1);
  grid.AddCol(L"가격", 90, L"PRICE", 1);
  grid.AddCol(L"구분", 60, L"GUBUN", 0);
  grid.AddCol(L"시각", 90, L"TIME", 0);
}

// The times of `runs` full paints of the host, in milliseconds.
std::vector<double> PaintTimes(CHost& host, int runs) {
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    const double t0 = Now();
    host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    times.push_back(Now() - t0);
  }
  return times;
}

}  // namespace

int main() {
  const int kDesignW = 640, kDesignH = 480;
  const int sizes[] = {10, 10000, 100000};
  std::vector<CPacketArray> lists;
  for (int n : sizes) {
    lists.emplace_back();
    for (int i = 0; i < n; ++i) lists.back().push_back(StockRow(i));
  }
  std::printf("Full double-buffered paint of a 640 x 480 design holding one grid; 30 rounds\n");
  std::printf("of 10 paints, the grids taking turns so that the machine's load falls on all\n");
  std::printf("%6s %8s %10s %12s %12s\n", "scale", "rows", "min ms", "median ms", "vs 10 rows");
  for (double scale : {1.0, 1.5}) {
    CHost host;
    host.Open(static_cast<int>(kDesignW * scale), static_cast<int>(kDesignH * scale));
    host.ResetZone(CRect(0, 0, kDesignW, kDesignH));
    // One grid per list at the same place, one visible at a time; ten rows
    // in view, so every grid paints the same number of rows.
    std::vector<std::unique_ptr<CGridObj>> grids;
    for (size_t g = 0; g < lists.size(); ++g) {
      auto grid = std::make_unique<CGridObj>();
      grid->Create(CRect(10, 10, 630, 254), &host);
      AddColumns(*grid);
      grid->SetList(&lists[g]);
      grid->SortByString(L"GBN");
      grid->ScrollEnd();
      const int n = sizes[g];
      grid->m_wndVScroll.SetScrollPos(n / 2);  // somewhere in the middle
      grid->m_nSelRow = n / 2 + 3;
      grid->SetVisible(false);
      host.m_listZone.push_back(grid.get());
      grids.push_back(std::move(grid));
    }
    std::vector<std::vector<double>> times(grids.size());
    for (int round = 0; round < 31; ++round) {
      for (size_t g = 0; g < grids.size(); ++g) {
        grids[g]->SetVisible(true);
        PumpPending();
        std::vector<double> t = PaintTimes(host, 10);
        if (round > 0) times[g].insert(times[g].end(), t.begin(), t.end());  // round 0 warms up
        grids[g]->SetVisible(false);
      }
    }
    double base = 1;
    for (size_t g = 0; g < grids.size(); ++g) {
      std::sort(times[g].begin(), times[g].end());
      const double median = times[g][times[g].size() / 2];
      if (g == 0) base = median;
      std::printf("%6.1f %8d %10.3f %12.3f %11.2fx\n", scale, sizes[g], times[g].front(), median,
                  median / base);
    }
    host.m_listZone.clear();
  }

  std::printf("\nAddRow of 10,000 rows one at a time\n");
  std::printf("%-10s %10s %14s %14s\n", "grid", "total ms", "last row ms", "first row ms");
  for (bool sorted : {false, true}) {
    CHost host;
    host.Open(kDesignW, kDesignH);
    CGridObj grid;
    grid.Create(CRect(10, 10, 630, 470), &host);
    AddColumns(grid);
    CPacketArray list;
    grid.SetList(&list);
    if (sorted) {  // as after one click on the name's header: descending by name
      grid.m_nSortCol = 1;
      grid.m_nSortOrder = 1;
    }
    double first = 0, last = 0;
    const double t0 = Now();
    for (int i = 0; i < 10000; ++i) {
      const double s = Now();
      grid.AddRow(StockRow(i));
      const double e = Now() - s;
      if (i == 0) first = e;
      if (i == 9999) last = e;
    }
    const double total = Now() - t0;
    std::printf("%-10s %10.1f %14.3f %14.3f\n", sorted ? "sorted" : "unsorted", total, last, first);
  }
  return 0;
}
