// ZMX.exe under faults and bad input, end to end: the demo server playing a
// broken or hostile trading server, the sample client sending what no
// client should, and config.dat in every state a disk can leave it in. Each
// case ends with the same questions: does ZMX still run and its frame
// answer, is every request answered or handed back with ERR 1, and does
// everything that is meant to arrive arrive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "packet/packet.h"
#include "tests/e2e/fixture.h"
#include "zmx/app/command_line.h"
#include "zmx/app/config_file.h"
#include "zmx/app/rijndael.h"

using namespace e2e;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

const std::string kHoldingsEvent = "2144 1 <PKT><GBN>8003</GBN>";

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Lines of the client's output that hold `part`.
size_t CountLines(const Process& p, const std::string& part) {
  return static_cast<size_t>(std::count_if(p.History().begin(), p.History().end(),
                                           [&](const std::string& l) { return Has(l, part); }));
}

std::string Buy(const std::string& tag) {
  return "<PKT><GBN>1006</GBN><IDX>1</IDX><CODE>005930</CODE><QTY>1</QTY><TAG>" + tag +
         "</TAG></PKT>";
}
std::string Sell(const std::string& tag) {
  return "<PKT><GBN>1006</GBN><IDX>2</IDX><CODE>005930</CODE><QTY>1</QTY><TAG>" + tag +
         "</TAG></PKT>";
}
std::string Echo(const std::string& tag) {
  return "<PKT><GBN>1007</GBN><ZMQ>" + tag + "</ZMQ></PKT>";
}

// Waits for `needle` from `p` while reading `other` too, whose pipe would
// otherwise fill with long lines and stop it.
std::optional<std::string> WaitForDraining(Process& p, const std::string& needle, Process& other,
                                           milliseconds timeout) {
  const auto deadline = e2e::Clock::now() + timeout;
  while (e2e::Clock::now() < deadline) {
    while (other.ReadLine(milliseconds(10))) {
    }
    if (auto line = p.ReadLine(milliseconds(50)); line && Has(*line, needle)) return line;
  }
  return std::nullopt;
}

std::string Dump(const Process& p) {
  std::string out = "\n---\n";
  for (const auto& l : p.History()) out += l.substr(0, 300) + "\n";
  return out;
}

bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

class ZmxFault : public ZmxEndToEnd {
 protected:
  // ZMX still runs and its frame answers a look from outside.
  void ExpectAlive(int seq) {
    const ToolResult r = Probe(seq, {"--timeout", "5000", "--state"});
    EXPECT_EQ(r.code, 0) << "the frame of ZMX " << seq << " is gone: " << r.Text();
  }

  // The login as the gateway runs it by itself with one account: it ends
  // with the holdings event and the holdings answer.
  void ExpectLogin(Process& client) {
    EXPECT_TRUE(client.WaitFor(kHoldingsEvent, kStep))
        << "the login did not end with the holdings event";
    EXPECT_TRUE(client.WaitFor("2027 1 <PKT><GBN>1003</GBN><IDX>101</IDX>", kStep))
        << "no holdings answer";
  }

  void ExpectLoginState(Process& client, int login) {
    client.WriteLine("<PKT><GBN>1001</GBN><TAG>state</TAG></PKT>");
    const std::string l = std::to_string(login);
    EXPECT_TRUE(client.WaitFor("<TAG>state</TAG><IsLogin>" + l + "</IsLogin><CERT>" + l + "</CERT>",
                               kStep));
  }

  void End(Process& client) { client.WriteLine("!send-2137"); }

  // The Linux process ids of `program` (e.g. "ZMX.exe") started from this
  // test's directory, found the way KillLeftovers finds them.
  std::vector<pid_t> PidsOf(const std::string& program) const {
    const std::string linuxPath = (dir_ / program).string();
    const std::string winPath = WinPath(dir_ / program);
    std::vector<pid_t> pids;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream in(entry.path() / "cmdline", std::ios::binary);
      const std::string cmdline((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
      // The program's own path stands first; a path given as an argument
      // (the client's --zmx) does not count.
      const std::string first = cmdline.substr(0, cmdline.find('\0'));
      const bool quoted = !first.empty() && first[0] == '"';
      const std::string path =
          quoted ? first.substr(1, first.find('"', 1) - 1) : first.substr(0, first.find(' '));
      if (path == linuxPath || path == winPath) pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
  }

  // Resident memory of a process in KiB, from /proc/<pid>/status; nullopt
  // once it has gone.
  static std::optional<long> VmRssKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return std::nullopt;
  }
};

// ---- closing and other programs

// The refused account check's box runs its loop inside a dispatch that holds
// the gateway lock. A request answered while it is open has its delivery
// waiting for that lock; the client's 2137 then closes ZMX from inside the
// box. The close must not wait for the delivery thread.
TEST_F(ZmxFault, CloseWhileTheRefusedAccountBoxIsOpenEndsZmx) {
  constexpr int kSeq = 271;
  StartServer({"--refuse-accounts"});
  Process& client = StartClient(kSeq);
  client.WriteLine("!wait-frame 45000");
  ASSERT_TRUE(client.WaitFor("frame 0x", kStart)) << "no ZMX frame";
  const ToolResult box = RunTool(
      "zm_probe.exe", {"--class", "#32770", "--title", "ZMX", "--timeout", "45000", "--state"});
  ASSERT_EQ(box.code, 0) << "no refusal box";
  client.WriteLine("<PKT><GBN>1001</GBN><TAG>waits</TAG></PKT>");
  client.WriteLine("!sleep 500");
  client.WriteLine("!send-2137");
  client.WriteLine("!echo closed");
  ASSERT_TRUE(client.WaitFor("echo closed", kStep));
  // Whoever answers the box now (if it is still there) finds ZMX ending.
  RunTool("answer_box.exe", {"ok", "--timeout", "5"});
  client.WriteLine("!wait-zmx-exit 15000");
  const auto exited = client.WaitFor("zmx-exited", seconds(30));
  ASSERT_TRUE(exited) << "ZMX hung in its close" << Dump(client);
  EXPECT_EQ(*exited, "zmx-exited 0");
}

// UM_PACKET (2027) and the owned-window messages (2033, 2124) carry pointers
// of ZMX's own; sent or posted by another program they carry junk. ZMX must
// neither read it nor keep it, and still serve its client afterwards.
TEST_F(ZmxFault, PointerMessagesFromAnotherProgramAreIgnored) {
  constexpr int kSeq = 261;
  StartServer();
  Process& client = StartClient(kSeq);
  WaitFrameAndRegister(client);
  ExpectLogin(client);
  const struct {
    const char* message;
    const char* wParam;
    const char* lParam;
  } junk[] = {
      {"2027", "1", "0x1234"},         // login request
      {"2027", "2", "0x7ff00010"},     // account request
      {"2027", "1002", "0x5678"},      // a packet to forward, taken over
      {"2027", "1006", "0xdead0000"},  // a packet to dispatch, taken over
      {"2033", "0x4321", "0"},         // a window object to own
      {"2124", "0x8765", "0"},         // a window object to destroy
  };
  for (const auto& j : junk) {
    for (const char* how : {"--send", "--post"}) {
      SCOPED_TRACE(std::string(how) + " " + j.message + " " + j.wParam + " " + j.lParam);
      const ToolResult r = Probe(kSeq, {"--timeout", "5000", how, j.message, j.wParam, j.lParam});
      EXPECT_EQ(r.code, 0) << "the frame is gone: " << r.Text();
    }
  }
  client.WriteLine("<PKT><GBN>1001</GBN><TAG>after</TAG></PKT>");
  EXPECT_TRUE(client.WaitFor("<TAG>after</TAG><IsLogin>1</IsLogin>", kStep))
      << "no answer after the junk";
  client.WriteLine(Buy("after-buy"));
  EXPECT_TRUE(client.WaitFor("<TAG>after-buy</TAG>", kStep)) << "no order served after the junk";
  // The teardown destroys what the frame owns: nothing of the junk is there.
  End(client);
  client.WriteLine("!wait-zmx-exit 30000");
  const auto exited = client.WaitFor("zmx-exited", kStart);
  ASSERT_TRUE(exited);
  EXPECT_EQ(*exited, "zmx-exited 0");
}

// ---- the server misbehaving

// What the fault leaves of the exchange.
enum class Outcome {
  kAll,              // everything answered
  kBuyPending,       // buys are never answered; the rest is
  kOnlyPassThrough,  // answers match no request: only pass-through answers reach the client
  kNothing,          // no answer ever completes a frame
};

struct ServerFaultCase {
  const char* name;
  std::vector<std::string> args;
  Outcome outcome;
};

class ServerFault : public ZmxFault, public ::testing::WithParamInterface<ServerFaultCase> {};

TEST_P(ServerFault, RequestsAnsweredOrPendingAndZmxRuns) {
  const ServerFaultCase& c = GetParam();
  constexpr int kSeq = 201;
  Process& server = StartServer(c.args);
  Process& client = StartClient(kSeq);
  WaitFrameAndRegister(client);
  const bool matched = c.outcome == Outcome::kAll || c.outcome == Outcome::kBuyPending;
  if (matched) {
    ExpectLogin(client);
  } else {
    // What was sent got answers that complete nothing.
    ASSERT_TRUE(server.WaitFor(c.outcome == Outcome::kNothing
                                   ? "recv <PKT><GBN>6001</GBN>"
                                   : "recv <PKT><GBN>6003</GBN><IDX>1</IDX>",
                               kStep));
  }

  client.WriteLine(Buy("buy"));
  client.WriteLine(Sell("sell"));
  client.WriteLine(Echo("fault-echo"));
  ASSERT_TRUE(server.WaitFor("recv <PKT><GBN>1007</GBN><ZMQ>fault-echo</ZMQ>", kStep))
      << "requests not sent";
  // The server answers in order, so once the echo is back every earlier
  // answer has arrived.
  if (c.outcome == Outcome::kNothing) {
    EXPECT_FALSE(client.WaitFor("<ZMQ>fault-echo</ZMQ>", seconds(3)));
  } else {
    const auto echo = client.WaitFor("2027 1 <PKT><GBN>1007</GBN><ZMQ>fault-echo</ZMQ>", kStep);
    ASSERT_TRUE(echo) << "the pass-through answer was lost";
    EXPECT_TRUE(Has(*echo, "<TRNO>")) << *echo;
    EXPECT_TRUE(ValidUtf8(*echo)) << *echo;
    if (Has(c.name, "Utf8")) {
      // Undecodable bytes become stand-ins; the packet around them is whole.
      EXPECT_TRUE(Has(*echo, "<ZMDEMO_BAD>a")) << *echo;
      EXPECT_TRUE(Has(*echo, "</ZMDEMO_BAD></PKT>")) << *echo;
    }
  }
  const bool buyAnswered = c.outcome == Outcome::kAll;
  EXPECT_EQ(CountLines(client, "<TAG>buy</TAG>"), buyAnswered ? 1u : 0u);
  EXPECT_EQ(CountLines(client, "<TAG>sell</TAG>"), matched ? 1u : 0u);
  // Nothing was handed back as unsendable: the requests went out.
  EXPECT_EQ(CountLines(client, "<ERR>"), 0u);

  // Later requests are still served.
  ExpectLoginState(client, matched ? 1 : 0);
  if (matched) {
    client.WriteLine("<PKT><GBN>1003</GBN><IDX>102</IDX><TAG>later</TAG></PKT>");
    EXPECT_TRUE(client.WaitFor("<GBN>1003</GBN><IDX>102</IDX><TAG>later</TAG><DATA1>", kStep));
  }
  ExpectAlive(kSeq);
  for (const auto& line : client.History()) EXPECT_FALSE(Has(line, "error")) << line;
  End(client);
}

INSTANTIATE_TEST_SUITE_P(
    Link, ServerFault,
    ::testing::Values(ServerFaultCase{"GarbageBeforeFrames", {"--garbage"}, Outcome::kAll},
                      ServerFaultCase{"FramesWithoutPkt", {"--stray-frames"}, Outcome::kAll},
                      ServerFaultCase{"OneByteWrites", {"--split"}, Outcome::kAll},
                      ServerFaultCase{"InvalidUtf8", {"--bad-utf8"}, Outcome::kAll},
                      ServerFaultCase{"JunkAndStrayFramesInOneByteWrites",
                                      {"--garbage", "--stray-frames", "--split", "--bad-utf8"},
                                      Outcome::kAll},
                      ServerFaultCase{"UnknownTrno", {"--wrong-trno"}, Outcome::kOnlyPassThrough},
                      ServerFaultCase{
                          "AnswerNeverComes", {"--no-answer", "6002/1"}, Outcome::kBuyPending},
                      ServerFaultCase{"NoFrameEverEnds", {"--no-end"}, Outcome::kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZmxFault, LinkDroppedMidSessionRefusesRequestsThenReopensAndChecksTheAccount) {
  constexpr int kSeq = 211;
  // Every link serves four packets: announcement, account check, holdings
  // query, and one more.
  Process& server = StartServer({"--close-after", "4"});
  Process& client = StartClient(kSeq);
  WaitFrameAndRegister(client);
  ExpectLogin(client);
  client.WriteLine(Echo("before"));
  EXPECT_TRUE(client.WaitFor("<ZMQ>before</ZMQ>", kStep));
  ASSERT_TRUE(server.WaitFor("closed (after 4 packets)", kStep));
  std::this_thread::sleep_for(milliseconds(500));  // ZMX takes in the close

  // While the link is down a request cannot be sent: it comes back at once
  // with ERR 1, never left waiting for an answer that cannot come.
  const auto down = e2e::Clock::now();
  client.WriteLine(Buy("down"));
  const auto refused = client.WaitFor("<TAG>down</TAG>", seconds(5));
  ASSERT_TRUE(refused) << "the request sent while the link was down got no answer";
  EXPECT_TRUE(Has(*refused, "<GBN>1006</GBN>")) << *refused;
  EXPECT_TRUE(Has(*refused, "<ERR>1</ERR>")) << *refused;
  client.WriteLine(Echo("down-echo"));
  const auto refusedEcho = client.WaitFor("<ZMQ>down-echo</ZMQ>", seconds(5));
  ASSERT_TRUE(refusedEcho);
  EXPECT_TRUE(Has(*refusedEcho, "<TRNO>")) << *refusedEcho;
  EXPECT_TRUE(Has(*refusedEcho, "<ERR>1</ERR>")) << *refusedEcho;
  // A data query leaves on the request tick, from another thread: the same.
  client.WriteLine("<PKT><GBN>1003</GBN><IDX>102</IDX><TAG>down-query</TAG></PKT>");
  const auto refusedQuery = client.WaitFor("<TAG>down-query</TAG>", seconds(5));
  ASSERT_TRUE(refusedQuery);
  EXPECT_TRUE(Has(*refusedQuery, "<ERR>1</ERR>")) << *refusedQuery;
  EXPECT_FALSE(Has(*refusedQuery, "<DATA")) << *refusedQuery;

  // Reopened on the next 10 s tick, announced, and the account checked
  // again without the user.
  EXPECT_TRUE(server.WaitFor("connected", seconds(25))) << "no new connection";
  EXPECT_LE(e2e::Clock::now() - down, seconds(25));
  EXPECT_TRUE(server.WaitFor("recv <PKT><GBN>6001</GBN><ZMSEQ>211</ZMSEQ>", kStep));
  EXPECT_TRUE(server.WaitFor("recv <PKT><GBN>6003</GBN><IDX>1</IDX>", kStep))
      << "the account was not checked again";
  ExpectLogin(client);

  // Later requests are answered on the new link.
  client.WriteLine(Buy("after"));
  const auto bought = client.WaitFor("<TAG>after</TAG>", kStep);
  ASSERT_TRUE(bought);
  EXPECT_TRUE(Has(*bought, "<RESULT>OK</RESULT>")) << *bought;
  EXPECT_FALSE(Has(*bought, "<ERR>")) << *bought;
  ExpectLoginState(client, 1);
  ExpectAlive(kSeq);
  End(client);
}

TEST_F(ZmxFault, EndlessFrameKeepsMemoryBoundedAndTheLinkRecovers) {
  constexpr int kSeq = 221;
  constexpr long kFloodMiB = 64;
  constexpr long kBoundKiB = 64 * 1024;
  // The link opens with 64 MiB of a frame that never ends; the answers to
  // the announcement and the login follow behind it.
  Process& server = StartServer({"--flood", std::to_string(kFloodMiB << 20)});
  Process& client = StartClient(kSeq);
  client.WriteLine("!wait-frame 45000");
  ASSERT_TRUE(client.WaitFor("frame 0x", kStart));
  std::vector<pid_t> pids;
  for (int i = 0; i < 50 && pids.empty(); ++i) {
    pids = PidsOf("ZMX.exe");
    if (pids.empty()) std::this_thread::sleep_for(milliseconds(100));
  }
  ASSERT_EQ(pids.size(), 1u) << "the ZMX process was not found";
  const pid_t zmx = pids.front();
  const auto base = VmRssKiB(zmx);
  ASSERT_TRUE(base);

  std::atomic<bool> sampling{true};
  std::atomic<long> peak{*base};
  std::thread sampler([&] {
    while (sampling) {
      if (const auto rss = VmRssKiB(zmx)) peak = std::max(peak.load(), *rss);
      std::this_thread::sleep_for(milliseconds(50));
    }
  });
  client.WriteLine("<PKT><GBN>1001</GBN></PKT>");
  const bool registered = client.WaitFor("<GBN>1001</GBN>", kStep).has_value();
  ASSERT_TRUE(server.WaitFor("bytes of a frame without end", kStep));
  // The login completes behind the flood: the flood was read to its end,
  // the buffer cut back at its limit, and framing took up again.
  const bool loggedIn =
      client.WaitFor("2027 1 <PKT><GBN>1003</GBN><IDX>101</IDX>", seconds(90)).has_value();
  sampling = false;
  sampler.join();
  EXPECT_TRUE(registered);
  EXPECT_TRUE(loggedIn) << "no login after the flood";
  EXPECT_LT(peak - *base, kBoundKiB)
      << "ZMX grew from " << *base << " KiB to " << peak.load() << " KiB";

  client.WriteLine(Echo("after-flood"));
  EXPECT_TRUE(client.WaitFor("<ZMQ>after-flood</ZMQ>", kStep));
  ExpectLoginState(client, 1);
  ExpectAlive(kSeq);
  End(client);
}

// ---- the client misbehaving

TEST_F(ZmxFault, ClientWindowClosedAndReopenedGetsEveryPacket) {
  constexpr int kSeq = 231;
  // Late answers, so both arrive after the window has gone and come back.
  Process& server = StartServer({"--delay", "2500"});
  Process& client = StartClient(kSeq);
  WaitFrameAndRegister(client);
  ExpectLogin(client);
  client.WriteLine(Echo("first"));
  client.WriteLine(Echo("second"));
  ASSERT_TRUE(server.WaitFor("recv <PKT><GBN>1007</GBN><ZMQ>second</ZMQ>", kStep));
  client.WriteLine("!close-window");
  client.WriteLine("!reopen-window");
  const auto reopened = client.WaitFor("window 0x", kStep);
  ASSERT_TRUE(reopened);
  // The first delivery finds the old window gone and looks the new one up
  // by its title, and is delivered there rather than dropped; the second
  // follows it.
  const auto first = client.WaitFor("<ZMQ>first</ZMQ>", kStep);
  EXPECT_TRUE(first) << "the first packet after the window came back was lost" << Dump(client);
  EXPECT_TRUE(client.WaitFor("<ZMQ>second</ZMQ>", kStep))
      << "the second packet was lost" << Dump(client);
  ExpectLoginState(client, 1);
  ExpectAlive(kSeq);
  End(client);
}

TEST_F(ZmxFault, MalformedAndHugeClientPacketsNeverStopTheGateway) {
  constexpr int kSeq = 241;
  constexpr size_t kBig = size_t{1} << 20;
  Process& server = StartServer();
  Process& client = StartClient(kSeq);
  WaitFrameAndRegister(client);
  ExpectLogin(client);
  const size_t before = client.History().size();

  // None of these is an answerable request: each is dropped without a word.
  for (const char* line : {
           "!raw 2027 self empty",                         // no bytes, with a buffer
           "!raw 2027 self null",                          // no bytes, no buffer
           "!raw 2027 self 3C504B543E00FFFE3C2F504B543E",  // a NUL and bytes of no code page
           "!send 2027 self no packet at all", "<PKT>",
           "<PKT><GBN>1001",                            // the tag never closes
           "<PKT><GBN>abc</GBN></PKT>",                 // a kind that is no number
           "<PKT><GBN>4242</GBN></PKT>",                // a kind nobody knows
           "<PKT><GBN>1006</GBN><IDX>99</IDX></PKT>",   // an order of no sub-kind
           "<PKT><GBN>1003</GBN><IDX>999</IDX></PKT>",  // a query of no sub-kind
           "<PKT><GBN>6002</GBN><TRNO>1</TRNO><RESULT>OK</RESULT></PKT>",  // a server kind
           "!send 2028 self <PKT><GBN>1001</GBN><TAG>2028</TAG></PKT>",    // not a request
       })
    client.WriteLine(line);
  client.WriteLine("<PKT><GBN>1001</GBN><TAG>marker</TAG></PKT>");
  ASSERT_TRUE(client.WaitFor("<TAG>marker</TAG>", kStep)) << "the gateway stopped answering";
  // Give the dropped query its tick: it must not come back either.
  std::this_thread::sleep_for(milliseconds(1500));
  client.WriteLine("<PKT><GBN>1001</GBN><TAG>marker2</TAG></PKT>");
  ASSERT_TRUE(client.WaitFor("<TAG>marker2</TAG>", kStep));
  std::vector<std::string> answered;
  for (size_t i = before; i < client.History().size(); ++i) {
    const std::string& l = client.History()[i];
    if (!Has(l, "<TAG>marker")) answered.push_back(l);
  }
  EXPECT_TRUE(answered.empty()) << "unexpected output: " << answered.front();

  // Requests whose text would not end its frame on the wire: one without
  // "</PKT>", and one whose last field ends in a lone lead byte that takes
  // the "<" of "</PKT>" with it. They come back at once, unsent, and the
  // order behind each still reaches the server as a packet of its own.
  struct Unframed {
    const char* line;
    const char* marker;
    const char* tag;  // of the order behind it
  };
  for (const Unframed& u :
       {Unframed{"<PKT><GBN>1007</GBN><ZMQ>noend</ZMQ>", "<ZMQ>noend</ZMQ>", "behind-noend"},
        Unframed{"!raw 2027 self 3C504B543E3C47424E3E313030373C2F47424E3E3C5A4D513E6C656164"
                 "3C2F5A4D513E813C2F504B543E",  // <PKT><GBN>1007</GBN><ZMQ>lead</ZMQ>\x81</PKT>
                 "<ZMQ>lead</ZMQ>", "behind-lead"}}) {
    SCOPED_TRACE(u.marker);
    const std::string tag = u.tag;
    client.WriteLine(u.line);
    client.WriteLine(Buy(tag));
    const auto back = client.WaitFor(u.marker, seconds(5));
    ASSERT_TRUE(back) << "the unframed request did not come back";
    EXPECT_FALSE(Has(*back, "<TRNO>")) << *back;
    const auto order = client.WaitFor("<TAG>" + tag + "</TAG>", kStep);
    ASSERT_TRUE(order) << "the order behind it was swallowed" << Dump(server);
    EXPECT_TRUE(Has(*order, "<RESULT>OK</RESULT>")) << *order;
  }

  // A 1 MiB request answered by the gateway itself, and one that travels to
  // the server and back.
  for (const char* kind : {"1001", "1007"}) {
    SCOPED_TRACE(kind);
    client.WriteLine(std::string("!big ") + kind + " " + std::to_string(kBig));
    const auto answer = WaitForDraining(client, std::string("<GBN>") + kind + "</GBN><BIG>xxxx",
                                        server, seconds(60));
    ASSERT_TRUE(answer) << "the 1 MiB request got no answer" << Dump(client) << Dump(server);
    const std::string text = answer->substr(answer->find("<PKT>"));
    EXPECT_GT(text.size(), kBig);
    EXPECT_LT(text.size(), kBig + 100);
    EXPECT_TRUE(Has(text, std::string(kBig - 100, 'x'))) << "the filler came back damaged";
    // Chunks of 4096 bytes, the text and its NUL.
    const std::string head = "2027 " + std::to_string((text.size() + 1 + 4095) / 4096) + " ";
    EXPECT_EQ(answer->substr(0, head.size()), head);
    EXPECT_TRUE(Has(
        text, std::string(kind) == "1001" ? "<IsLogin>1</IsLogin><CERT>1</CERT></PKT>" : "<TRNO>"));
  }

  client.WriteLine(Buy("after"));
  const auto bought = client.WaitFor("<TAG>after</TAG>", kStep);
  ASSERT_TRUE(bought);
  EXPECT_TRUE(Has(*bought, "<RESULT>OK</RESULT>")) << *bought;
  ExpectAlive(kSeq);
  for (const auto& line : client.History()) EXPECT_FALSE(Has(line, "error")) << line.substr(0, 200);
  End(client);
}

// ---- config.dat

constexpr int kConfigSeq = 251;

std::vector<unsigned char> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::vector<unsigned char>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The file as ZMX writes it, under the key of `seq`.
std::vector<unsigned char> Enciphered(const std::string& text, int seq) {
  CRijndael cipher;
  cipher.SetKey(zm::MakeConfigKey(seq).c_str());
  return zm::EncryptText(cipher, text);
}

// A config.dat that no one may write: its write bits cleared, which Wine
// shows as the read-only attribute. Root writes through those, so under
// root the file is made immutable as well, until the guard ends.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const fs::path& file) : file_(file) {
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (geteuid() == 0) immutable_ = SetImmutable(true);
  }
  ~ReadOnlyFile() {
    if (immutable_) SetImmutable(false);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  // Whether a write is refused for this process too.
  bool Holds() const { return geteuid() != 0 || immutable_; }

 private:
  bool SetImmutable(bool on) {
    const int fd = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
  }

  fs::path file_;
  bool immutable_ = false;
};

const std::string kStoredRecord = "<PKT><GBN>0</GBN><ACCT>000003333</ACCT></PKT>";

struct ConfigCase {
  const char* name;
  std::function<void(const fs::path&)> prepare;
  bool writable;
  // What the saved record starts with: it shows what start-up made of the file.
  const char* saved_start;
};

class ConfigFileFault : public ZmxFault, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigFileFault, StartsLogsInAndSavesWhereItCan) {
  const ConfigCase& c = GetParam();
  const fs::path file = dir_ / "config.dat";
  c.prepare(file);
  const bool existed = fs::exists(file);
  const std::vector<unsigned char> original =
      existed ? ReadBytes(file) : std::vector<unsigned char>{};
  std::optional<ReadOnlyFile> readOnly;
  if (!c.writable) {
    readOnly.emplace(file);
    if (!readOnly->Holds())
      GTEST_SKIP() << "this file system cannot make config.dat unwritable for root";
  }

  Process& server = StartServer();
  Process& client = StartClient(kConfigSeq);
  WaitFrameAndRegister(client);
  ASSERT_TRUE(server.WaitFor("recv <PKT><GBN>6001</GBN>", kStep));
  ExpectLogin(client);

  // A login request from the view: an ID typed in, "save ID" set, LOGIN.
  std::this_thread::sleep_for(milliseconds(700));  // past the view's automatic-login step
  for (const char* edit :
       {"101", "102", "103"})  // ID, password, certificate password: one letter each
    Probe(kConfigSeq,
          {"--child", "59648", "--child", edit, "--send", "258", std::to_string(int('f')), "0"});
  Probe(kConfigSeq,
        {"--child", "59648", "--child", "105", "--send", "241", "1", "0"});  // BM_SETCHECK
  Probe(kConfigSeq, {"--child", "59648", "--send", "273", "104", "0"});      // LOGIN clicked
  ExpectLoginState(client, 1);
  ExpectAlive(kConfigSeq);
  End(client);
  client.WriteLine("!wait-zmx-exit 30000");
  EXPECT_TRUE(client.WaitFor("zmx-exited", kStart));

  if (!c.writable) {
    EXPECT_EQ(ReadBytes(file), original) << "a read-only config.dat was changed";
    return;
  }
  ASSERT_TRUE(fs::exists(file)) << "nothing was saved";
  const std::vector<unsigned char> saved = ReadBytes(file);
  ASSERT_EQ(saved.size() % 16, 0u);
  CRijndael cipher;
  cipher.SetKey(zm::MakeConfigKey(kConfigSeq).c_str());
  const std::string text = zm::DecryptText(cipher, saved);
  EXPECT_EQ(text.rfind(c.saved_start, 0), 0u) << text;
  EXPECT_TRUE(Has(text, "<ZME_ID>f</ZME_ID>")) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Config, ConfigFileFault,
    ::testing::Values(
        ConfigCase{"Valid",
                   [](const fs::path& f) { WriteBytes(f, Enciphered(kStoredRecord, kConfigSeq)); },
                   true, "<PKT><GBN>0</GBN><ACCT>000003333</ACCT><ZME_ID>"},
        ConfigCase{"Missing", [](const fs::path&) {}, true, "<PKT><ZME_ID>"},
        ConfigCase{"TenBytes",
                   [](const fs::path& f) {
                     auto bytes = Enciphered(kStoredRecord, kConfigSeq);
                     bytes.resize(10);
                     WriteBytes(f, bytes);
                   },
                   true, "<PKT><GBN>0</GBN><ZME_ID>"},
        ConfigCase{"BytesFlipped",
                   [](const fs::path& f) {
                     auto bytes = Enciphered(kStoredRecord, kConfigSeq);
                     for (size_t i = 3; i < bytes.size(); i += 16)
                       bytes[i] ^= 0x5A;  // one in every block
                     WriteBytes(f, bytes);
                   },
                   true, "<PKT><GBN>0</GBN><ZME_ID>"},
        ConfigCase{
            "AnotherSequenceNumber",
            [](const fs::path& f) { WriteBytes(f, Enciphered(kStoredRecord, kConfigSeq + 1)); },
            true, "<PKT><GBN>0</GBN><ZME_ID>"},
        ConfigCase{"NotWholeBlocks",
                   [](const fs::path& f) {
                     auto bytes = Enciphered(kStoredRecord, kConfigSeq);
                     bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
                     WriteBytes(f, bytes);
                   },
                   true, "<PKT><GBN>0</GBN><ZME_ID>"},
        ConfigCase{"ReadOnly",
                   [](const fs::path& f) { WriteBytes(f, Enciphered(kStoredRecord, kConfigSeq)); },
                   false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
