// zm_zones.exe: the frame, the host window, its commands and the reader of
// standard input. See gallery.h.
#include "gallery.h"

#include "packet/codepage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <mutex>

namespace {

// The design the zones are laid out in, and the client size the frame starts with; ready prints
// it.
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 600;

// A line is waiting in the input queue; the answer of the running command
// is due; consecutive, so the check for other posted messages skips them.
constexpr UINT UM_GALLERY_WAKE = WM_APP + 1;
constexpr UINT UM_GALLERY_ACK = WM_APP + 2;
// How often an answer waits behind messages its command caused.
constexpr int kMaxAckRetries = 200;

// Used both to create the frame and to turn a client size into a window size, so the two must stay
// the same for size W H to give W x H.
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// --help prints it to standard output without its last newline, followed by each family's Help
// lines; a bad argument prints it to standard error.
const char kUsage[] =
    "usage: zm_zones.exe [--stay] [--help]\n"
    "Shows every zone of ZMZone.dll on an 800 x 600 design and reads commands\n"
    "on standard input, one per line. Coordinates are design units. Each\n"
    "command ends with one line \"ok WORD ...\" or \"error TEXT\"; a message a\n"
    "zone sends the window prints as \"MESSAGE WPARAM LPARAM\" (e.g. 1145 101 0).\n"
    "Input ending ends the program unless --stay.\n"
    "  size W H            client area of W x H pixels (the scale follows)\n"
    "  scale 0|1           design units scaled to the client, or pixels\n"
    "  buffer 0|1          painting through an off-screen picture, or direct\n"
    "  move X Y            mouse move\n"
    "  click X Y           left button down and up\n"
    "  dblclick X Y        left double click\n"
    "  rclick X Y          right button down and up\n"
    "  drag X1 Y1 X2 Y2    left button drag\n"
    "  wheel X Y DELTA     mouse wheel (120 a notch; negative is towards you)\n"
    "  key NAME|CODE       key down and up (up down left right enter esc tab\n"
    "                      space home end pgup pgdn, or a virtual-key number)\n"
    "  packet TEXT         hands <PKT>...</PKT> to every zone\n"
    "  show NAME 0|1       shows or hides a zone\n"
    "  dump                the host, then one line per zone\n"
    "  where               the client area on the screen\n"
    "  quit\n";

// ---- standard input on its own thread ----

// Lives until the process ends (ExitProcess), so the reader never sees it go.
struct Input {
  std::mutex mutex;
  std::deque<std::string> lines;
  // The host window the reader posts to; set before the reader thread starts.
  HWND hWnd = nullptr;
  // Set by --stay in main; when false, the end of input queues a quit.
  bool bStay = false;
};
Input g_input;

// Cuts the bytes read at each newline, drops a trailing carriage return and posts one wake per
// queued line. For example dump\r\nsiz followed by end of input queues dump, then siz, then quit
// unless --stay.
DWORD WINAPI ReadInput(void*) {
  HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  std::string partial;
  char buffer[4096];
  for (;;) {
    DWORD got = 0;
    // A missing handle, a failed read and a zero-byte read (end of input) all end the reading.
    if (!in || in == INVALID_HANDLE_VALUE ||
        !::ReadFile(in, buffer, sizeof buffer, &got, nullptr) || got == 0)
      break;
    partial.append(buffer, got);
    for (size_t end; (end = partial.find('\n')) != std::string::npos; partial.erase(0, end + 1)) {
      std::string line = partial.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      {
        std::lock_guard lock(g_input.mutex);
        g_input.lines.push_back(std::move(line));
      }
      ::PostMessageW(g_input.hWnd, UM_GALLERY_WAKE, 0, 0);
    }
  }
  {
    std::lock_guard lock(g_input.mutex);
    if (!partial.empty()) g_input.lines.push_back(partial);
    if (!g_input.bStay) g_input.lines.push_back("quit");
  }
  ::PostMessageW(g_input.hWnd, UM_GALLERY_WAKE, 0, 0);
  return 0;
}

bool PopLine(std::string* pLine) {
  std::lock_guard lock(g_input.mutex);
  if (g_input.lines.empty()) return false;
  *pLine = std::move(g_input.lines.front());
  g_input.lines.pop_front();
  return true;
}

// True while messages other than the gallery's own wait in the queue
// (timers aside, which come when nothing else does).
bool OtherMessagesPending() {
  MSG msg;
  const struct {
    UINT first, last;
  } ranges[] = {
      {0, WM_TIMER - 1}, {WM_TIMER + 1, UM_GALLERY_WAKE - 1}, {UM_GALLERY_ACK + 1, 0xFFFF}};
  // The three ranges cover every message number except WM_TIMER and the two gallery messages;
  // PM_QS_POSTMESSAGE limits the check to posted messages of this thread.
  for (const auto& r : ranges)
    if (::PeekMessageW(&msg, nullptr, r.first, r.last, PM_NOREMOVE | PM_QS_POSTMESSAGE))
      return true;
  return false;
}

// %g drops trailing zeros: 1.25 prints as 1.25 and 1.0 as 1.
std::string FloatText(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

// A name from the table or a virtual-key number from 1 to 255; 0 means neither, which RunCommand
// reports as a usage error. key 13 gives 13.
UINT KeyCode(const std::string& name) {
  static const struct {
    const char* name;
    UINT vk;
  } keys[] = {{"up", VK_UP},        {"down", VK_DOWN},  {"left", VK_LEFT},  {"right", VK_RIGHT},
              {"enter", VK_RETURN}, {"esc", VK_ESCAPE}, {"tab", VK_TAB},    {"space", VK_SPACE},
              {"home", VK_HOME},    {"end", VK_END},    {"pgup", VK_PRIOR}, {"pgdn", VK_NEXT}};
  for (const auto& k : keys)
    if (name == k.name) return k.vk;
  int code = 0;
  return ParseInt(name, &code) && code > 0 && code < 256 ? static_cast<UINT>(code) : 0;
}

// ---- the frame: a top-level window whose client area is the host ----

class CGalleryFrame : public CWnd {
 public:
  // Sizes the frame so its client area is 800 x 600, puts the host over the whole client as child
  // 1, then builds the families into the host once it exists.
  BOOL CreateFrame() {
    CRect rc(0, 0, kDesignWidth, kDesignHeight);
    ::AdjustWindowRectEx(&rc, kFrameStyle, FALSE, 0);
    if (!CreateEx(0, nullptr, L"ZMZone 갤러리", kFrameStyle, 0, 0, rc.Width(), rc.Height(), nullptr,
                  nullptr))
      return FALSE;
    if (!m_host.Create(nullptr, L"", WS_VISIBLE | WS_CLIPCHILDREN,
                       CRect(0, 0, kDesignWidth, kDesignHeight), this, 1))
      return FALSE;
    m_host.BuildFamilies();
    return TRUE;
  }
  // Makes the client area cx × cy.
  void SetClientSize(int cx, int cy) {
    // Setting the frame's size calls OnSize, which resizes the host to the new client area.
    CRect rc(0, 0, cx, cy);
    ::AdjustWindowRectEx(&rc, kFrameStyle, FALSE, 0);
    SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CGalleryWnd m_host;

 protected:
  void OnSize(UINT nType, int cx, int cy) override {
    CWnd::OnSize(nType, cx, cy);
    // A zero width or height, as when minimised, leaves the host as it was.
    if (m_host.m_hWnd && cx > 0 && cy > 0) m_host.MoveWindow(0, 0, cx, cy);
  }
};

class CGalleryApp : public CWinApp {
 public:
  CGalleryApp() : CWinApp(L"zm_zones") {}
  // The host handle goes into g_input before the reader thread starts, so every post from it has a
  // target; closing the thread's handle at once leaves the thread running.
  BOOL InitInstance() override {
    if (!m_frame.CreateFrame()) {
      Print("error the gallery window could not be made");
      return FALSE;
    }
    m_pMainWnd = &m_frame;
    m_frame.ShowWindow(SW_SHOWNORMAL);
    m_frame.UpdateWindow();
    g_input.hWnd = m_frame.m_host.m_hWnd;
    HANDLE hThread = ::CreateThread(nullptr, 0, &ReadInput, nullptr, 0, nullptr);
    if (hThread) ::CloseHandle(hThread);
    Print("ready " + std::to_string(kDesignWidth) + " " + std::to_string(kDesignHeight));
    return TRUE;
  }

 private:
  CGalleryFrame m_frame;
};

}  // namespace

// ---- helpers ----

void Print(const std::string& line) {
  // The line is written as raw bytes with a newline added; nothing is written when there is no
  // standard output.
  const std::string text = line + "\n";
  DWORD written = 0;
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out && out != INVALID_HANDLE_VALUE)
    ::WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring Wide(const std::string& utf8) { return zm::codepage::Utf8ToWide(utf8); }

std::string Utf8(const std::wstring& wide) { return zm::codepage::WideToUtf8(wide); }

// Splits at spaces only, so runs of spaces make no empty words: "  click  10 20" gives click, 10
// and 20. Tabs stay inside words.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const size_t end = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// Skips nWord words and the spaces after them and returns the rest unchanged, inner spaces
// included: for packet <PKT>a b</PKT> and nWord 1 it gives <PKT>a b</PKT>. With fewer words it
// gives an empty string.
std::string RestOfLine(const std::string& line, size_t nWord) {
  size_t at = 0;
  for (size_t i = 0; i < nWord; ++i) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos) return {};
    at = line.find(' ', at);
    if (at == std::string::npos) return {};
  }
  at = line.find_first_not_of(' ', at);
  return at == std::string::npos ? std::string() : line.substr(at);
}

// The whole string must read as a base-10 number: 12x and the empty string fail, -5 and +7 pass,
// and the value must fit an int.
bool ParseInt(const std::string& s, int* pValue) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end || v < INT_MIN || v > INT_MAX) return false;
  *pValue = static_cast<int>(v);
  return true;
}

std::string RectText(const RECT& rc) {
  return std::to_string(rc.left) + " " + std::to_string(rc.top) + " " + std::to_string(rc.right) +
         " " + std::to_string(rc.bottom);
}

// ---- the host window ----

CGalleryWnd::CGalleryWnd() = default;

// The zones go with their families; the list must not point at them then.
CGalleryWnd::~CGalleryWnd() { m_listZone.clear(); }

// Families are made and built in the order GalleryFamilies lists them, so their zones enter the
// lists in that order: basic, grid, combo, buttons, tabs, splitter.
void CGalleryWnd::BuildFamilies() {
  for (const CFamilyEntry& entry : GalleryFamilies()) {
    m_families.push_back(entry.pfnMake());
    m_families.back()->Build(*this, CRect(entry.rcArea));
  }
}

void CGalleryWnd::AddZone(CZoneObj* pZone, const std::string& family, const std::string& name,
                          std::function<std::string()> state) {
  m_listZone.push_back(pZone);
  m_entries.push_back({pZone, family, name, std::move(state)});
}

// Takes a short name or family.name and returns the first entry that matches; order finds the
// combo's order zone, which comes before the buttons family's, so buttons.order is needed for the
// button.
CZoneObj* CGalleryWnd::FindZone(const std::string& name) const {
  for (const Entry& e : m_entries)
    if (e.name == name || e.family + "." + e.name == name) return e.pZone;
  return nullptr;
}

void CGalleryWnd::Dump() {
  CRect rcClient;
  GetClientRect(&rcClient);
  Print("host " + std::to_string(rcClient.Width()) + " " + std::to_string(rcClient.Height()) +
        " design " + RectText(m_rcDesign) + " scale " + FloatText(m_fScaleX) + " " +
        FloatText(m_fScaleY) + " mode " + std::to_string(m_nScaleMode) + " buffer " +
        std::to_string(m_nDubleBufferMode));
  for (const Entry& e : m_entries) {
    CRect rc;
    e.pZone->GetZone(rc);
    std::string line = "zone " + e.family + " " + e.name + " " + RectText(rc) + " " +
                       (e.pZone->IsVisible() ? "1" : "0");
    if (e.state) line += " " + e.state();
    Print(line);
  }
}

void CGalleryWnd::PostMouse(UINT message, WPARAM wParam, int x, int y) {
  CPoint pt(x, y);
  LPtoDP(&pt);
  // The wheel comes with screen coordinates, the others with client ones.
  if (message == WM_MOUSEWHEEL) ClientToScreen(&pt);
  // Posted rather than sent, so the events are handled after RunCommand returns and before the
  // answer, which OnAck holds back while they wait.
  PostMessage(message, wParam, MAKELPARAM(pt.x, pt.y));
}

std::string CGalleryWnd::RunCommand(const std::string& line) {
  const std::vector<std::string> args = SplitWords(line);
  if (args.empty()) return "error empty command";
  const std::string& word = args[0];
  // n holds the numbers right after the command word, stopping at the first word that is not one;
  // needs(k) asks for exactly k words after the command, all numbers. click 10 20 passes needs(2);
  // click 10 x does not.
  std::vector<int> n;
  for (size_t i = 1; i < args.size(); ++i) {
    int v = 0;
    if (!ParseInt(args[i], &v)) break;
    n.push_back(v);
  }
  auto needs = [&](size_t count) { return n.size() == count && args.size() == count + 1; };
  const std::string bad = "error usage: ";

  if (word == "size") {
    if (!needs(2) || n[0] <= 0 || n[1] <= 0) return bad + "size W H";
    // The frame resizes the host inside this call, so the client rectangle read below is already
    // the new one.
    if (auto* pFrame = dynamic_cast<CGalleryFrame*>(GetParent())) pFrame->SetClientSize(n[0], n[1]);
    Invalidate();
    CRect rc;
    GetClientRect(&rc);
    return "ok size " + std::to_string(rc.Width()) + " " + std::to_string(rc.Height()) + " scale " +
           FloatText(m_fScaleX) + " " + FloatText(m_fScaleY);
  }
  if (word == "scale" || word == "buffer") {
    if (!needs(1) || (n[0] != 0 && n[0] != 1)) return bad + word + " 0|1";
    if (word == "scale") {
      SetScaleMode(n[0]);
      // Zones that place things on a resize place them again.
      CRect rc;
      GetClientRect(&rc);
      SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    } else {
      SetDubleBufferMode(n[0]);
    }
    Invalidate();
    return "ok " + word + " " + std::to_string(n[0]);
  }
  if (word == "move" || word == "click" || word == "dblclick" || word == "rclick") {
    if (!needs(2)) return bad + word + " X Y";
    const int x = n[0], y = n[1];
    PostMouse(WM_MOUSEMOVE, 0, x, y);
    if (word == "click" || word == "dblclick") {
      PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
      PostMouse(WM_LBUTTONUP, 0, x, y);
    }
    if (word == "dblclick") {
      PostMouse(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
      PostMouse(WM_LBUTTONUP, 0, x, y);
    }
    if (word == "rclick") {
      PostMouse(WM_RBUTTONDOWN, MK_RBUTTON, x, y);
      PostMouse(WM_RBUTTONUP, 0, x, y);
    }
    return "ok " + word;
  }
  if (word == "drag") {
    if (!needs(4)) return bad + "drag X1 Y1 X2 Y2";
    PostMouse(WM_MOUSEMOVE, 0, n[0], n[1]);
    PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, n[0], n[1]);
    constexpr int kSteps = 4;
    // Four moves with the button held reach the end in even steps by integer division: from 0 0 to
    // 100 10 they go to 25 2, 50 5, 75 7 and 100 10.
    for (int i = 1; i <= kSteps; ++i)
      PostMouse(WM_MOUSEMOVE, MK_LBUTTON, n[0] + (n[2] - n[0]) * i / kSteps,
                n[1] + (n[3] - n[1]) * i / kSteps);
    PostMouse(WM_LBUTTONUP, 0, n[2], n[3]);
    return "ok drag";
  }
  if (word == "wheel") {
    if (!needs(3)) return bad + "wheel X Y DELTA";
    PostMouse(WM_MOUSEMOVE, 0, n[0], n[1]);
    // DELTA goes through short into the high word, so -120 is stored as 0xFF88.
    PostMouse(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(n[2]))), n[0],
              n[1]);
    return "ok wheel";
  }
  if (word == "key") {
    const UINT vk = args.size() == 2 ? KeyCode(args[1]) : 0;
    if (!vk) return bad + "key NAME|CODE";
    // Key down with a repeat count of 1; key up sets bits 30 and 31 of lParam, the previous-state
    // and transition flags, with the same count.
    PostMessage(WM_KEYDOWN, vk, 1);
    PostMessage(WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    return "ok key";
  }
  if (word == "packet") {
    const std::string text = RestOfLine(line, 1);
    if (text.empty()) return bad + "packet <PKT>...</PKT>";
    SetPacket(WPacket(Wide(text).c_str()));
    Invalidate();
    return "ok packet";
  }
  if (word == "show") {
    CZoneObj* pZone = args.size() == 3 ? FindZone(args[1]) : nullptr;
    // args[2] is read only when a zone was found, which needs exactly three words.
    if (!pZone || (args[2] != "0" && args[2] != "1")) return bad + "show NAME 0|1 (a zone of dump)";
    pZone->SetVisible(args[2] == "1");
    Invalidate();
    return "ok show";
  }
  if (word == "dump") {
    Dump();
    return "ok dump";
  }
  if (word == "where") {
    CRect rc;
    GetClientRect(&rc);
    ClientToScreen(&rc);
    return "ok where " + RectText(rc);
  }
  // Families are asked in build order; the first that claims the command answers it, with ok WORD
  // when it left no error text.
  for (const auto& family : m_families) {
    std::string error;
    if (family->Command(*this, args, error)) {
      Invalidate();
      return error.empty() ? "ok " + word : "error " + error;
    }
  }
  return "error unknown command: " + word;
}

// One command at a time: the next line is taken once the answer of the
// previous one is out, and that answer waits until the messages its command
// posted (and those they caused) have been handled.
void CGalleryWnd::OnInputWake() {
  std::string line;
  // A line is taken only while no answer is pending; lines arriving meanwhile wait in the queue
  // until OnAck calls back here.
  while (!m_bBusy && PopLine(&line)) {
    // Only a line whose one word is quit ends the program, spaces around it allowed; the frame is
    // destroyed and no further line is read.
    if (SplitWords(line) == std::vector<std::string>{"quit"}) {
      Print("ok quit");
      if (CWnd* pFrame = GetParent()) pFrame->DestroyWindow();
      return;
    }
    // RunCommand posts the command's events first, so UM_GALLERY_ACK goes behind them and the
    // answer is considered only after they are handled.
    m_strPendingAck = RunCommand(line);
    m_bBusy = true;
    m_nAckRetries = 0;
    PostMessage(UM_GALLERY_ACK);
  }
}

void CGalleryWnd::OnAck() {
  if (!m_bBusy) return;
  // While other messages wait, the answer re-posts itself behind them, up to 200 times; then it
  // prints regardless.
  if (OtherMessagesPending() && ++m_nAckRetries < kMaxAckRetries) {
    PostMessage(UM_GALLERY_ACK);
    return;
  }
  // Whatever the command changed is on the screen before its answer.
  UpdateWindow();
  Print(m_strPendingAck);
  m_bBusy = false;
  OnInputWake();
}

LRESULT CGalleryWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UM_GALLERY_WAKE:
      OnInputWake();
      return 0;
    case UM_GALLERY_ACK:
      OnAck();
      return 0;
    case UM_ZONE_COMMAND:
    case UM_TAB_CHANGE:
      // lParam prints signed, in kUsage's MESSAGE WPARAM LPARAM form; every family then sees the
      // message.
      Print(std::to_string(message) + " " + std::to_string(wParam) + " " +
            std::to_string(static_cast<long long>(lParam)));
      for (const auto& family : m_families) family->OnZoneMessage(*this, message, wParam, lParam);
      return 0;
    default:
      return CBaseWnd::WindowProc(message, wParam, lParam);
  }
}

int main(int argc, char** argv) {
  bool bHelp = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // -h is taken like --help; any other argument prints the usage to standard error and exits
    // with 2.
    if (arg == "--help" || arg == "-h") {
      bHelp = true;
    } else if (arg == "--stay") {
      g_input.bStay = true;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  DWORD mode = 0;
  // Switches the console to UTF-8 only when standard output is a console; redirected output gets
  // Print's UTF-8 bytes as they are.
  if (::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode)) ::SetConsoleOutputCP(CP_UTF8);
  // Help is printed before the app object exists, and each family is made only to read its Help,
  // never built.
  if (bHelp) {
    std::string text = kUsage;
    text.pop_back();
    Print(text);
    // The families' own commands.
    for (const CFamilyEntry& entry : GalleryFamilies())
      for (const std::string& line : entry.pfnMake()->Help()) Print("  " + line);
    return 0;
  }
  static CGalleryApp app;
  // ExitProcess rather than a return: the input thread may still sit in a
  // read, and the objects it uses must not be torn down under it.
  ::ExitProcess(
      static_cast<UINT>(ZmWinMain(::GetModuleHandleW(nullptr), ::GetCommandLineW(), SW_SHOW)));
}
