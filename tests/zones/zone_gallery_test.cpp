// The zone gallery as a program: zm_zones.exe started with pipes for its
// standard streams, driven by its commands, its answers read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/classlib.h"

namespace {

// zm_zones.exe beside this test program, its input and output on pipes.
class Gallery {
 public:
  bool Start(const std::wstring& args = L"") {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring exe(path, n);
    exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"zm_zones.exe";

    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
    if (!::CreatePipe(&inRead, &inWrite, &sa, 0)) return false;
    CKernelHandle childIn(inRead);
    m_in.Reset(inWrite);
    if (!::CreatePipe(&outRead, &outWrite, &sa, 0)) return false;
    CKernelHandle childOut(outWrite);
    m_out.Reset(outRead);
    ::SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inRead;
    si.hStdOutput = outWrite;
    si.hStdError = outWrite;
    PROCESS_INFORMATION pi{};
    std::wstring commandLine = L"\"" + exe + L"\" " + args;
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          nullptr, &si, &pi))
      return false;
    m_process.Reset(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return true;
  }

  ~Gallery() {
    if (m_process && ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT) {
      ::TerminateProcess(m_process.Get(), 1);
      ::WaitForSingleObject(m_process.Get(), 5000);
    }
  }

  void Send(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(m_in.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
  void CloseInput() { m_in.Reset(); }

  // The next line of output, or "(timeout)".
  std::string ReadLine(DWORD timeoutMs = 20000) {
    const DWORD deadline = ::GetTickCount() + timeoutMs;
    for (;;) {
      if (const size_t end = m_buffer.find('\n'); end != std::string::npos) {
        std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      DWORD avail = 0;
      if (!::PeekNamedPipe(m_out.Get(), nullptr, 0, nullptr, &avail, nullptr)) return "(closed)";
      if (avail) {
        std::string chunk(avail, '\0');
        DWORD got = 0;
        ::ReadFile(m_out.Get(), chunk.data(), avail, &got, nullptr);
        m_buffer.append(chunk, 0, got);
        continue;
      }
      if (static_cast<LONG>(::GetTickCount() - deadline) > 0) return "(timeout)";
      ::Sleep(10);
    }
  }

  // Sends a command and gathers what it printed up to its answer (the
  // "ok"/"error" line, last).
  std::vector<std::string> Run(const std::string& command) {
    Send(command);
    std::vector<std::string> lines;
    for (;;) {
      lines.push_back(ReadLine());
      const std::string& last = lines.back();
      if (last.rfind("ok ", 0) == 0 || last.rfind("error", 0) == 0 || last[0] == '(') return lines;
    }
  }

  // The dump line of the zone NAME of a family.
  std::string ZoneLine(const std::string& name, const std::string& family = "basic") {
    for (const std::string& line : Run("dump"))
      if (line.rfind("zone " + family + " " + name + " ", 0) == 0) return line;
    return "(no " + name + ")";
  }

  DWORD ExitCode(DWORD timeoutMs = 20000) {
    DWORD code = STILL_ACTIVE;
    if (::WaitForSingleObject(m_process.Get(), timeoutMs) == WAIT_OBJECT_0)
      ::GetExitCodeProcess(m_process.Get(), &code);
    return code;
  }

 private:
  CKernelHandle m_process, m_in, m_out;
  std::string m_buffer;
};

// UTF-8 bytes, which the gallery speaks (narrow literals here are code
// page 949).
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

bool Contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

TEST(ZoneGallery, CommandsDriveTheZonesAndAnswerOneLineEach) {
  Gallery gallery;
  ASSERT_TRUE(gallery.Start());
  ASSERT_EQ(gallery.ReadLine(), "ready 800 600");

  // The dump: the host first, then the zones with their design rectangles.
  const std::vector<std::string> dump = gallery.Run("dump");
  ASSERT_GE(dump.size(), 3u);
  EXPECT_EQ(dump[0], "host 800 600 design 0 0 800 600 scale 1 1 mode 1 buffer 1");
  EXPECT_EQ(dump.back(), "ok dump");
  EXPECT_TRUE(Contains(gallery.ZoneLine("edit"), " window 10 62 390 90"))
      << gallery.ZoneLine("edit");

  // A click at design coordinates reaches the zone under it.
  EXPECT_EQ(gallery.Run("click 20 30").back(), "ok click");
  EXPECT_TRUE(Contains(gallery.ZoneLine("label1"), "clicks=1")) << gallery.ZoneLine("label1");

  // The size scales the design; design coordinates still hit the same zone,
  // and the edit window follows its zone.
  EXPECT_EQ(gallery.Run("size 1200 900").back(), "ok size 1200 900 scale 1.5 1.5");
  EXPECT_TRUE(Contains(gallery.ZoneLine("edit"), " window 15 93 585 135"))
      << gallery.ZoneLine("edit");
  gallery.Run("click 20 30");
  EXPECT_TRUE(Contains(gallery.ZoneLine("label1"), "clicks=2")) << gallery.ZoneLine("label1");

  // A hidden zone gets no messages.
  EXPECT_EQ(gallery.Run("show basic.label1 0").back(), "ok show");
  gallery.Run("click 20 30");
  const std::string hidden = gallery.ZoneLine("label1");
  EXPECT_TRUE(Contains(hidden, " 0 text=") && Contains(hidden, "clicks=2")) << hidden;

  // Scale mode 0: design units are pixels again.
  gallery.Run("scale 0");
  EXPECT_TRUE(Contains(gallery.ZoneLine("edit"), " window 10 62 390 90"))
      << gallery.ZoneLine("edit");
  gallery.Run("edit " + U8(u8"삼성전자"));
  EXPECT_TRUE(Contains(gallery.ZoneLine("edit"), "text=" + U8(u8"삼성전자") + " "))
      << gallery.ZoneLine("edit");

  // A family's own command: rows handed to the grid as its host would.
  const std::string before = gallery.ZoneLine("holdings", "grid");
  EXPECT_TRUE(Contains(before, " rows=14 display=14 ")) << before;
  EXPECT_EQ(gallery.Run("grid addrows 3").back(), "ok grid");
  const std::string after = gallery.ZoneLine("holdings", "grid");
  EXPECT_TRUE(Contains(after, " rows=17 display=17 ")) << after;

  const struct {
    const char* command;
    const char* answer;
  } errors[] = {
      {"bogus 1", "error unknown command: bogus"},
      {"size 0 5", "error usage: size W H"},
      {"click 1", "error usage: click X Y"},
      {"show nosuchzone 1", "error usage: show NAME 0|1 (a zone of dump)"},
      {"label 9 x", "error usage: label N TEXT"},
  };
  for (const auto& e : errors) EXPECT_EQ(gallery.Run(e.command).back(), e.answer) << e.command;

  EXPECT_EQ(gallery.Run("quit").back(), "ok quit");
  EXPECT_EQ(gallery.ExitCode(), 0u);
}

TEST(ZoneGallery, EndsWhenItsInputEnds) {
  Gallery gallery;
  ASSERT_TRUE(gallery.Start());
  ASSERT_EQ(gallery.ReadLine(), "ready 800 600");
  gallery.Send("move 5 5");
  gallery.CloseInput();
  EXPECT_EQ(gallery.ReadLine(), "ok move");
  EXPECT_EQ(gallery.ReadLine(), "ok quit");
  EXPECT_EQ(gallery.ExitCode(), 0u);
}

}  // namespace
