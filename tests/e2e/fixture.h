// The end-to-end fixture: a directory of program copies per test, the demo
// server, the sample client and ZMX under Wine, and the helpers that answer
// message boxes (answer_box) and look at ZMX's windows from outside
// (zm_probe).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/process.h"

namespace e2e {

namespace fs = std::filesystem;
using std::chrono::seconds;

// What the Windows programs print and read is UTF-8.
inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const fs::path kWindowsBuild = ZM_WINDOWS_BUILD;
const fs::path kDemoServer = ZM_DEMO_SERVER;

constexpr auto kStart = seconds(60);  // a Wine program's start, generous under load
constexpr auto kStep = seconds(20);

inline std::string FrameTitle(int seq) { return U8(u8"주마로V1.5(") + std::to_string(seq) + ")"; }

// A display for Wine's windows when the caller gave none.
class DisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    xvfb_ = fork();
    if (xvfb_ == 0) {
      setpgid(0, 0);
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The number and its line feed may come in separate writes; closing the
    // pipe before the line feed would make the server give up.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  void TearDown() override {
    if (xvfb_ <= 0) return;
    kill(xvfb_, SIGTERM);
    waitpid(xvfb_, nullptr, 0);
  }

 private:
  pid_t xvfb_ = -1;
};

// What a finished helper printed, and how it ended.
struct ToolResult {
  std::optional<int> code;
  std::vector<std::string> lines;
  std::string Text() const {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
};

class ZmxEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kWindowsBuild / "bin" / "ZMX.exe"))
      GTEST_SKIP() << "no Windows build at " << kWindowsBuild << " (set ZM_WINDOWS_BUILD)";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = fs::path(ZM_E2E_WORK) / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* file : {"ZMX.exe", "ZMCommDEC.dll", "ZMXLive.exe", "zm_client.exe",
                             "zm_probe.exe", "answer_box.exe"})
      fs::copy_file(kWindowsBuild / "bin" / file, dir_ / file,
                    fs::copy_options::overwrite_existing);
  }

  void TearDown() override {
    for (auto& p : owned_) p->Kill();
    KillLeftovers();
  }

  // Wine starts a program's children in sessions of their own, so a ZMX that
  // the client started is not in the client's process group. Whatever still
  // runs from this test's directory was started here: it is ended by its id,
  // before it can hold the single-instance mutex against the next test.
  void KillLeftovers() {
    const std::string linuxDir = dir_.string() + "/";
    const std::string winDir = WinPath(dir_) + "\\";
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream in(entry.path() / "cmdline", std::ios::binary);
      const std::string cmdline((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
      if (cmdline.find(linuxDir) == std::string::npos && cmdline.find(winDir) == std::string::npos)
        continue;
      const pid_t pid = static_cast<pid_t>(std::stol(name));
      if (pid != getpid()) kill(pid, SIGKILL);
    }
  }

  // The path as a Windows program sees it (Wine's drive Z: is the root).
  static std::string WinPath(const fs::path& p) {
    std::string s = "Z:" + fs::absolute(p).string();
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }

  Process& Own(std::unique_ptr<Process> p) {
    owned_.push_back(std::move(p));
    return *owned_.back();
  }

  Process& StartWine(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{(kWindowsBuild / "wine-run").string(), (dir_ / program).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return Own(std::make_unique<Process>(argv, (dir_ / "stderr.log").string()));
  }

  // A demo server on a free port; its port is read from its first line.
  Process& StartServer(std::vector<std::string> args = {}) {
    std::vector<std::string> argv{kDemoServer.string(), "--port", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    Process& server = Own(std::make_unique<Process>(argv));
    const auto line = server.WaitFor(" 127.0.0.1:", seconds(10));  // listening or refusing
    if (!line) {
      ADD_FAILURE() << "the demo server did not start";
      return server;
    }
    port_ = line->substr(line->rfind(':') + 1);
    return server;
  }

  // The sample client, starting ZMX with the demo server's port and `seq`.
  Process& StartClient(int seq, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--port", port_, "--seq", std::to_string(seq), "--stay"};
    args.insert(args.end(), extra.begin(), extra.end());
    return StartWine("zm_client.exe", args);
  }

  // ZMX started on its own, without a client.
  Process& StartZmx(int seq) {
    return StartWine("ZMX.exe", {"127.0.0.1", port_, std::to_string(seq)});
  }

  // A helper run to its end.
  ToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                     milliseconds timeout = kStart) {
    Process& p = StartWine(program, args);
    ToolResult r;
    const auto deadline = e2e::Clock::now() + timeout;
    while (auto line =
               p.ReadLine(std::chrono::duration_cast<milliseconds>(deadline - e2e::Clock::now())))
      r.lines.push_back(*line);
    r.code = p.Wait(seconds(5));
    return r;
  }

  // Presses `button` on the box titled "ZMX"; the box's text.
  std::string AnswerBox(const std::string& button) {
    const ToolResult r = RunTool("answer_box.exe", {button, "--timeout", "45"});
    EXPECT_EQ(r.code, 0) << "no box answered: " << r.Text();
    return r.Text();
  }

  ToolResult Probe(int seq, const std::vector<std::string>& args) {
    std::vector<std::string> all{"--title", FrameTitle(seq)};
    all.insert(all.end(), args.begin(), args.end());
    return RunTool("zm_probe.exe", all);
  }

  // Waits for the frame of `seq` through the client and registers the
  // client's window with the gateway by asking for the login state.
  void WaitFrameAndRegister(Process& client) {
    client.WriteLine("!wait-frame 45000");
    ASSERT_TRUE(client.WaitFor("frame 0x", kStart)) << "no ZMX frame";
    client.WriteLine("<PKT><GBN>1001</GBN></PKT>");
    ASSERT_TRUE(client.WaitFor("<GBN>1001</GBN>", kStep));
  }

  fs::path dir_;
  std::string port_ = "8484";
  std::vector<std::unique_ptr<Process>> owned_;
};

}  // namespace e2e
