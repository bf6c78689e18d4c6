// zm_bench_client: end-to-end throughput and latency of ZMX.exe, run by hand
// (bench/e2e/run.sh starts the demo server and the display).
//
// Plays the trading client: opens the window "주마로-모의투자", starts ZMX.exe,
// waits for the login (the demo server's one account is checked at once),
// then sends requests as WM_COPYDATA 2027 and times every answer with
// QueryPerformanceCounter:
//   1007  pass-through, echoed by the server
//   1006  orders (IDX 8, the quantity the cash buys: one answer each; with
//         --buy-sell, buys and sells of one share, each also bringing a fill
//         notice and throttled refresh queries)
// each in a closed loop (one outstanding) and pipelined (--window W).
// Every request carries a field BQ with its number; the answer brings it back.
//
// The gateway paces its deliveries: one delivery-thread pass (a 1 ms sleep)
// and a 1 ms pause after every chunk, so at best about 2 ms per delivered
// packet. The bound is stated from the sleep as measured here, under the same
// Wine, and every phase prints achieved/bound.
//
//   zm_bench_client.exe --port N [--seq N] [--zmx PATH] [--requests N]
//                       [--window W] [--buy-sell] [--long N] [--every K]
//   --long N   afterwards N pass-through requests pipelined, a line
//              "progress DONE ..." every K (default 10000) answers, so a
//              watcher can sample ZMX's memory
//
// Standard output, UTF-8, one line per result; lines "phase-start NAME" and
// "phase-end NAME" mark each phase for a watcher.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr ULONG_PTR kPacketData = 2027;
constexpr UINT kCloseRequest = 2137;
constexpr DWORD kSendTimeoutMs = 60000;
constexpr double kStallSeconds = 30;
const wchar_t kClientTitle[] = L"주마로-모의투자";
const wchar_t kWindowClass[] = L"ZmBenchClient";

void Out(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line - 1, format, args);
  va_end(args);
  if (n <= 0) return;
  const size_t size = std::min<size_t>(static_cast<size_t>(n), sizeof line - 2);
  line[size] = '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(size + 1), &written, nullptr);
}

class Clock {
 public:
  Clock() { QueryPerformanceFrequency(&m_freq); }
  int64_t Now() const {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
  }
  double Ms(int64_t ticks) const {
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(m_freq.QuadPart);
  }

 private:
  LARGE_INTEGER m_freq;
};

const Clock g_clock;

struct Spread {
  double mean = 0, median = 0, p99 = 0, max = 0;
};

Spread SpreadOf(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  s.mean = sum / static_cast<double>(v.size());
  s.median = v[v.size() / 2];
  s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  s.max = v.back();
  return s;
}

// What one pause of the gateway really costs here: it sleeps with
// std::this_thread::sleep_for; Sleep is the platform call underneath.
template <class F>
Spread TimeSleeps(int count, F sleep) {
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int64_t t0 = g_clock.Now();
    sleep();
    ms.push_back(g_clock.Ms(g_clock.Now() - t0));
  }
  return SpreadOf(std::move(ms));
}

int64_t FieldInt(const std::string& text, const char* name, int64_t fallback) {
  const std::string open = std::string("<") + name + ">";
  const size_t at = text.find(open);
  if (at == std::string::npos) return fallback;
  return std::strtoll(text.c_str() + at + open.size(), nullptr, 10);
}

int64_t Kind(const std::string& text) { return FieldInt(text, "GBN", 0); }

struct Options {
  std::wstring zmx;
  std::wstring port = L"8484";
  int seq = 1;
  int requests = 2000;
  int window = 16;
  bool buy_sell = false;
  int long_run = 0;
  int every = 10000;
};

class Bench {
 public:
  explicit Bench(Options o) : m_opt(std::move(o)) {}
  int Run();
  LRESULT WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

 private:
  struct Tally {
    int64_t deliveries = 0;  // every packet delivered, answers and extras
    int64_t notices = 0;     // 1002 fill notices (each costs the gateway a 10 ms wait)
    int64_t errors = 0;      // answers with ERR or a refusal 1004
  };

  bool Start();
  bool WaitLogin();
  void Pump(DWORD timeout_ms);
  void Drain(DWORD ms);
  bool Send(const std::string& text);
  std::string Request(int kind, int64_t id);
  bool Phase(const char* name, int kind, int count, int window, bool quiet);
  bool LongRun();
  void OnPacket(ULONG_PTR data, const std::string& text);
  void Close();

  Options m_opt;
  HWND m_wnd = nullptr;
  HWND m_frame = nullptr;
  HANDLE m_zmx = nullptr;
  std::string m_pending;                            // chunks of the delivery being joined
  int m_login = -1;                                 // IsLogin of the last 1001 answer
  std::unordered_map<int64_t, int64_t> m_inflight;  // BQ → send time
  std::vector<double> m_latency;
  std::vector<int64_t> m_arrivals;  // when each answer came
  std::vector<double> m_sendMs;     // how long each WM_COPYDATA to ZMX took
  int64_t m_done = 0;
  int64_t m_nextId = 1;
  int64_t m_orders = 0;
  Tally m_tally;
  double m_passMs = 0;  // one 1 ms sleep of the gateway, measured
  double m_waitMs = 0;  // its 10 ms wait after a fill notice, measured
};

Bench* g_bench = nullptr;

LRESULT CALLBACK BenchWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_bench) return g_bench->WindowProc(wnd, msg, wp, lp);
  return DefWindowProcW(wnd, msg, wp, lp);
}

LRESULT Bench::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    const char* bytes = static_cast<const char*>(cds->lpData);
    const size_t size = bytes ? cds->cbData : 0;
    m_pending.append(bytes ? bytes : "", size);
    if (size && bytes[size - 1] == '\0') {
      m_pending.pop_back();
      OnPacket(cds->dwData, m_pending);
      m_pending.clear();
    }
    return 1;
  }
  if (msg == kCloseRequest) return 0;
  return DefWindowProcW(wnd, msg, wp, lp);
}

void Bench::OnPacket(ULONG_PTR, const std::string& text) {
  const int64_t now = g_clock.Now();
  ++m_tally.deliveries;
  const int64_t kind = Kind(text);
  if (kind == 1001) m_login = static_cast<int>(FieldInt(text, "IsLogin", 0));
  if (kind == 1002) ++m_tally.notices;
  if (kind == 1004 || FieldInt(text, "ERR", 0) == 1) ++m_tally.errors;
  const int64_t id = FieldInt(text, "BQ", 0);
  if (!id) return;
  auto it = m_inflight.find(id);
  if (it == m_inflight.end()) return;
  m_latency.push_back(g_clock.Ms(now - it->second));
  m_arrivals.push_back(now);
  m_inflight.erase(it);
  ++m_done;
}

void Bench::Pump(DWORD timeout_ms) {
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Bench::Drain(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end)
    Pump(static_cast<DWORD>(std::min<ULONGLONG>(end - GetTickCount64(), 50)));
}

// Synchronous like the real client's send; deliveries that ZMX sends
// meanwhile are handled inside the wait.
bool Bench::Send(const std::string& text) {
  COPYDATASTRUCT cds{kPacketData, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
  DWORD_PTR result = 0;
  const int64_t t0 = g_clock.Now();
  if (SendMessageTimeoutW(m_frame, WM_COPYDATA, reinterpret_cast<WPARAM>(m_wnd),
                          reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, kSendTimeoutMs, &result)) {
    m_sendMs.push_back(g_clock.Ms(g_clock.Now() - t0));
    return true;
  }
  Out("error send %lu", GetLastError());
  return false;
}

std::string Bench::Request(int kind, int64_t id) {
  const std::string bq = "<BQ>" + std::to_string(id) + "</BQ>";
  if (kind == 1007) return "<PKT><GBN>1007</GBN>" + bq + "</PKT>";
  if (!m_opt.buy_sell) return "<PKT><GBN>1006</GBN><IDX>8</IDX><CODE>005930</CODE>" + bq + "</PKT>";
  // Buys and sells in turn keep the cash and the holding where they were.
  const char* idx = (m_orders++ % 2) ? "2" : "1";
  return std::string("<PKT><GBN>1006</GBN><IDX>") + idx +
         "</IDX><CODE>005930</CODE><QTY>1</QTY><HOCODE>00</HOCODE>" + bq + "</PKT>";
}

bool Bench::Start() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = BenchWndProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kWindowClass;
  if (!RegisterClassW(&wc)) return false;
  m_wnd = CreateWindowExW(0, kWindowClass, kClientTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                          CW_USEDEFAULT, 320, 200, nullptr, nullptr, GetModuleHandleW(nullptr),
                          nullptr);
  if (!m_wnd) return false;

  std::wstring command =
      L"\"" + m_opt.zmx + L"\" 127.0.0.1 " + m_opt.port + L" " + std::to_wstring(m_opt.seq);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(m_opt.zmx.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info)) {
    Out("error start-zmx %lu", GetLastError());
    return false;
  }
  CloseHandle(info.hThread);
  m_zmx = info.hProcess;
  Out("started ZMX pid %lu", info.dwProcessId);

  const std::wstring title = L"주마로V1.5(" + std::to_wstring(m_opt.seq) + L")";
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (!(m_frame = FindWindowW(nullptr, title.c_str()))) {
    if (GetTickCount64() > deadline || WaitForSingleObject(m_zmx, 0) == WAIT_OBJECT_0) {
      Out("error no-frame");
      return false;
    }
    Pump(50);
  }
  return true;
}

// Asks for the login state until the account check has gone through.
bool Bench::WaitLogin() {
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (GetTickCount64() < deadline) {
    m_login = -1;
    if (!Send("<PKT><GBN>1001</GBN></PKT>")) return false;
    for (int i = 0; i < 10 && m_login < 0; ++i) Pump(20);
    if (m_login == 1) {
      Drain(1500);  // the login's own holdings event and answer
      return true;
    }
    Drain(200);
  }
  Out("error no-login");
  return false;
}

bool Bench::Phase(const char* name, int kind, int count, int window, bool quiet) {
  m_latency.clear();
  m_latency.reserve(static_cast<size_t>(count));
  m_arrivals.clear();
  m_arrivals.reserve(static_cast<size_t>(count));
  m_sendMs.clear();
  m_inflight.clear();
  m_done = 0;
  m_tally = {};
  if (!quiet) Out("phase-start %s", name);
  int sent = 0;
  const int64_t t0 = g_clock.Now();
  int64_t last_progress = t0;
  const bool progress = quiet && m_opt.every > 0 && count >= m_opt.every;
  int64_t next_progress = m_opt.every;
  while (m_done < count) {
    while (sent < count && static_cast<int>(m_inflight.size()) < window) {
      const int64_t id = m_nextId++;
      m_inflight.emplace(id, g_clock.Now());
      ++sent;
      if (!Send(Request(kind, id))) return false;
    }
    if (m_done >= count) break;
    const int64_t before = m_done;
    Pump(20);
    const int64_t now = g_clock.Now();
    if (m_done != before) last_progress = now;
    if (g_clock.Ms(now - last_progress) > kStallSeconds * 1000) {
      Out("error stalled %s after %lld of %d answers", name, static_cast<long long>(m_done), count);
      return false;
    }
    if (progress && m_done >= next_progress && m_done < count) {
      Out("progress %lld", static_cast<long long>(m_done));
      next_progress += m_opt.every;
    }
  }
  const double elapsed = g_clock.Ms(g_clock.Now() - t0);
  if (quiet) return true;
  const Tally tally = m_tally;
  Drain(600);  // what trails the last answer stays out of the next phase
  const Spread lat = SpreadOf(m_latency);
  const double rps = 1000.0 * count / elapsed;
  // The gateway's floor: every delivered packet costs a pass and a chunk
  // pause on the delivery thread; every fill notice a 10 ms wait on the
  // interface thread, which runs beside it.
  const double bound_ms = std::max(static_cast<double>(tally.deliveries) * 2 * m_passMs,
                                   static_cast<double>(tally.notices) * m_waitMs);
  const double bound_rps = 1000.0 * count / bound_ms;
  Out("%-22s n %d  %7.0f req/s  latency ms median %.2f p99 %.2f max %.2f  deliveries %lld "
      "(%.2f/req)"
      "  bound %.0f req/s  achieved/bound %.2f%s",
      name, count, rps, lat.median, lat.p99, lat.max, static_cast<long long>(tally.deliveries),
      static_cast<double>(tally.deliveries) / count, bound_rps, rps / bound_rps,
      tally.errors ? "  (with errors)" : "");
  // Where the time goes: the gap between answers is the gateway's delivery
  // cycle once it is saturated; a send is one cross-process WM_COPYDATA
  // round trip, as each delivery to this window is too.
  std::vector<double> gaps;
  for (size_t i = 1; i < m_arrivals.size(); ++i)
    gaps.push_back(g_clock.Ms(m_arrivals[i] - m_arrivals[i - 1]));
  const Spread gap = SpreadOf(std::move(gaps));
  const Spread send = SpreadOf(m_sendMs);
  Out("%-22s gap between answers ms mean %.2f median %.2f; WM_COPYDATA to ZMX ms mean %.2f median "
      "%.2f",
      "", gap.mean, gap.median, send.mean, send.median);
  Out("phase-end %s", name);
  return true;
}

bool Bench::LongRun() {
  Out("phase-start long");
  Out("progress 0");
  const int64_t t0 = g_clock.Now();
  if (!Phase("long", 1007, m_opt.long_run, m_opt.window, true)) return false;
  const double elapsed = g_clock.Ms(g_clock.Now() - t0);
  Out("progress %d", m_opt.long_run);
  const Spread lat = SpreadOf(m_latency);
  Out("%-22s n %d  %7.0f req/s  latency ms median %.2f p99 %.2f max %.2f", "long 1007 pipelined",
      m_opt.long_run, 1000.0 * m_opt.long_run / elapsed, lat.median, lat.p99, lat.max);
  Out("phase-end long");
  return true;
}

void Bench::Close() {
  if (m_frame && IsWindow(m_frame)) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(m_frame, kCloseRequest, reinterpret_cast<WPARAM>(m_wnd), 0, SMTO_NORMAL,
                        kSendTimeoutMs, &result);
  }
  if (m_zmx) {
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (WaitForSingleObject(m_zmx, 0) != WAIT_OBJECT_0 && GetTickCount64() < deadline) Pump(50);
    DWORD code = 0;
    GetExitCodeProcess(m_zmx, &code);
    Out(code == STILL_ACTIVE ? "error zmx-still-running" : "zmx-exited %lu", code);
    CloseHandle(m_zmx);
    m_zmx = nullptr;
  }
}

int Bench::Run() {
  const Spread sleep1 = TimeSleeps(1000, [] { Sleep(1); });
  const Spread sleep_for =
      TimeSleeps(1000, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
  const Spread wait10 =
      TimeSleeps(100, [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
  m_passMs = sleep_for.mean;
  m_waitMs = wait10.mean;
  Out("Sleep(1)          mean %.3f ms  median %.3f  p99 %.3f  max %.3f  (1000 calls)", sleep1.mean,
      sleep1.median, sleep1.p99, sleep1.max);
  Out("sleep_for(1 ms)   mean %.3f ms  median %.3f  p99 %.3f  max %.3f  (what the gateway calls)",
      sleep_for.mean, sleep_for.median, sleep_for.p99, sleep_for.max);
  Out("sleep_for(10 ms)  mean %.3f ms  (its wait after a fill notice)", wait10.mean);
  Out("bound: %.3f ms per delivered packet (pass + chunk pause) = %.0f deliveries/s", 2 * m_passMs,
      1000.0 / (2 * m_passMs));

  int code = 1;
  if (Start() && WaitLogin()) {
    Out("logged in");
    const int n = m_opt.requests;
    const int w = m_opt.window;
    const std::string pipelined = " pipelined W=" + std::to_string(w);
    const char* orders = m_opt.buy_sell ? "1006 buy/sell" : "1006 IDX 8";
    bool ok = Phase("warm-up", 1007, 200, w, true) && Phase("1007 closed", 1007, n, 1, false) &&
              Phase(("1007" + pipelined).c_str(), 1007, n, w, false) &&
              Phase((std::string(orders) + " closed").c_str(), 1006, n, 1, false) &&
              Phase((std::string(orders) + pipelined).c_str(), 1006, n, w, false);
    if (ok && m_opt.long_run > 0) ok = LongRun();
    code = ok ? 0 : 1;
  }
  Close();
  return code;
}

std::wstring ModuleDir() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path);
  const size_t slash = dir.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash);
}

bool ParseOptions(Options& o) {
  o.zmx = ModuleDir() + L"\\ZMX.exe";
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::wstring> args(argv + (argv ? 1 : 0), argv + (argv ? argc : 0));
  if (argv) LocalFree(argv);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::wstring& a = args[i];
    const bool more = i + 1 < args.size();
    if (a == L"--buy-sell")
      o.buy_sell = true;
    else if (more && a == L"--zmx")
      o.zmx = args[++i];
    else if (more && a == L"--port")
      o.port = args[++i];
    else if (more && a == L"--seq")
      o.seq = _wtoi(args[++i].c_str());
    else if (more && a == L"--requests")
      o.requests = _wtoi(args[++i].c_str());
    else if (more && a == L"--window")
      o.window = _wtoi(args[++i].c_str());
    else if (more && a == L"--long")
      o.long_run = _wtoi(args[++i].c_str());
    else if (more && a == L"--every")
      o.every = _wtoi(args[++i].c_str());
    else
      return false;
  }
  return o.requests > 0 && o.window > 0;
}

}  // namespace

int main() {
  Options options;
  if (!ParseOptions(options)) {
    Out("usage: zm_bench_client.exe --port N [--seq N] [--zmx PATH] [--requests N] [--window W] "
        "[--buy-sell]"
        " [--long N] [--every K]");
    ExitProcess(2);
  }
  static Bench bench(std::move(options));
  g_bench = &bench;
  ExitProcess(static_cast<UINT>(bench.Run()));
}
