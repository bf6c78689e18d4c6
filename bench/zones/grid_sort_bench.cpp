// The grid's sort: rebuilding the display rows of 1,000, 10,000 and 100,000
// stock rows by a text field and by a number field, with the fast order and
// with the plain insertion walk, on the same rows. Checks that both give the
// same display rows, then prints the best of a few runs and the ratio.
// The walk is skipped at 100,000 rows (it would take many minutes).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "grid_insertion_walk.h"
#include "zmzone/grid_order.h"

namespace {

// Rows as a trading screen holds them: code, name, quantity and price with
// thousands commas, and a few more fields; names and prices repeat.
CPacketArray StockRows(size_t n) {
  static const wchar_t* names[] = {
      L"삼성전자", L"SK하이닉스", L"현대차", L"LG에너지솔루션", L"NAVER",
      L"카카오",   L"셀트리온",   L"기아",   L"POSCO홀딩스",    L"삼성바이오로직스"};
  std::mt19937 rng(7);
  CPacketArray rows;
  rows.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    WPacket p(1003);
    wchar_t code[8];
    swprintf(code, 8, L"%06u", static_cast<unsigned>(rng() % 1000000));
    p.AddString(L"CODE", code);
    p.AddString(L"NAME", std::wstring(names[rng() % 10]) + std::to_wstring(rng() % (n / 4 + 1)));
    p.AddInt64(L"QTY", static_cast<int64_t>(rng() % 5000));
    std::wstring price =
        std::to_wstring(rng() % 900 + 1) + L"," + std::to_wstring(rng() % 900 + 100);
    p.AddString(L"PRICE", price);
    p.AddString(L"GUBUN", rng() % 2 ? L"매수" : L"매도");
    p.AddString(L"TIME", L"09:30:15");
    rows.push_back(p);
  }
  return rows;
}

// What the grid does on a sort: the order, then the display rows copied.
CPacketArray FastRebuild(const CPacketArray& list, const wchar_t* field, bool numeric) {
  const zm::GridRowOrder order =
      numeric ? zm::GridOrderByNumber(list, field, 1) : zm::GridOrderByString(list, field, 1);
  CPacketArray rows;
  rows.reserve(order.size());
  for (int i : order) rows.push_back(list[i]);
  return rows;
}

double BestMs(int runs, const std::function<void()>& f) {
  double best = 1e300;
  for (int r = 0; r < runs; ++r) {
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    f();
    clock_gettime(CLOCK_MONOTONIC, &t1);
    best = std::min(best, (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6);
  }
  return best;
}

bool SameRows(const CPacketArray& a, const CPacketArray& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](const WPacket& x, const WPacket& y) { return x.GetText() == y.GetText(); });
}

}  // namespace

int main() {
  std::printf("%-8s %8s %14s %16s %10s\n", "sort", "rows", "fast ms", "insertion ms", "ratio");
  bool ok = true;
  for (size_t n : {1000, 10000, 100000}) {
    const CPacketArray list = StockRows(n);
    for (bool numeric : {false, true}) {
      const wchar_t* field = numeric ? L"PRICE" : L"NAME";
      CPacketArray fast;
      const double fastMs = BestMs(5, [&] { fast = FastRebuild(list, field, numeric); });
      if (n > 10000) {
        std::printf("%-8s %8zu %14.3f %16s %10s\n", numeric ? "number" : "text", n, fastMs,
                    "skipped", "-");
        continue;
      }
      CPacketArray walk;
      const double walkMs = BestMs(n > 1000 ? 1 : 3, [&] {
        walk = zm::testing::InsertionWalk(list, field, 1, numeric).rows;
      });
      const bool same = SameRows(fast, walk);
      ok = ok && same;
      std::printf("%-8s %8zu %14.3f %16.3f %9.0fx%s\n", numeric ? "number" : "text", n, fastMs,
                  walkMs, walkMs / fastMs, same ? "" : "  ORDERS DIFFER");
    }
  }
  return ok ? 0 : 1;
}
