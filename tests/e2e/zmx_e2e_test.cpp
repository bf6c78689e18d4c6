// ZMX.exe end to end, as real processes: the demo trading server (native),
// and under Wine the sample client that starts ZMX, ZMXLive.exe, and the
// helpers that answer message boxes (answer_box) and look at ZMX's windows
// from outside (zm_probe). Each test runs in a directory of its own holding
// copies of the programs, since ZMX reads config.dat and ZMCommDEC.dll from
// beside itself.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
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

// ---- start-up

struct SilentCase {
  const char* name;
  const char* exe;   // the name ZMX is started under
  const char* args;  // everything after its quoted path
};

class SilentExit : public ZmxEndToEnd, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentExit, EndsWithoutWindowOrMessage) {
  const SilentCase& c = GetParam();
  if (std::string(c.exe) != "ZMX.exe") fs::rename(dir_ / "ZMX.exe", dir_ / c.exe);
  StartServer();
  Process& client =
      StartWine("zm_client.exe", {"--zmx", WinPath(dir_ / c.exe), "--args", c.args, "--stay"});
  // A box would hold the program open: ending on its own proves there was none.
  client.WriteLine("!wait-zmx-exit 45000");
  ASSERT_TRUE(client.WaitFor("zmx-exited", kStart)) << "ZMX did not end";
  for (const auto& line : client.History()) EXPECT_EQ(line.find("frame 0x"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, SilentExit,
    ::testing::Values(SilentCase{"NoArguments", "ZMX.exe", ""},
                      SilentCase{"AddressAndPortOnly", "ZMX.exe", "127.0.0.1 8484"},
                      SilentCase{"UpperCaseExtension", "ZMX.EXE", "127.0.0.1 8484 5"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DecoderCase {
  const char* name;
  bool present;  // a ZMCommDEC.dll lies beside ZMX, without the export
  const char8_t* message;
};

class DecoderLibrary : public ZmxEndToEnd, public ::testing::WithParamInterface<DecoderCase> {};

TEST_P(DecoderLibrary, BoxThenEnd) {
  const DecoderCase& c = GetParam();
  fs::remove(dir_ / "ZMCommDEC.dll");
  if (c.present)
    fs::copy_file(kWindowsBuild / "fixtures" / "no_export" / "ZMCommDEC.dll",
                  dir_ / "ZMCommDEC.dll");
  StartServer();
  Process& zmx = StartZmx(11);
  EXPECT_NE(AnswerBox("ok").find(U8(c.message)), std::string::npos);
  EXPECT_TRUE(zmx.Wait(kStep).has_value()) << "ZMX still runs after the box";
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, DecoderLibrary,
    ::testing::Values(DecoderCase{"Missing", false, u8"ZMCommDEC.dll 를 찾을수 없습니다."},
                      DecoderCase{"WithoutExport", true, u8"GB_DEC 함수를 찾을수 없습니다."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZmxEndToEnd, SecondCopyAsksAndEndsTheFirstOnYes) {
  StartServer({"--no-answer", "6001"});
  Process& first = StartClient(21);
  first.WriteLine("!wait-frame 45000");
  ASSERT_TRUE(first.WaitFor("frame 0x", kStart));
  const std::string question =
      U8(u8"주마로가 이미실행중입니다.! 기존실행을 강제 종료하시겠습니까?");

  Process& declined = StartZmx(22);
  EXPECT_NE(AnswerBox("no").find(question), std::string::npos);
  EXPECT_TRUE(declined.Wait(kStep).has_value()) << "the second copy did not end on No";
  EXPECT_EQ(Probe(21, {"--timeout", "0", "--state"}).code, 0) << "the first copy has gone";

  StartZmx(23);
  EXPECT_NE(AnswerBox("yes").find(question), std::string::npos);
  first.WriteLine("!wait-zmx-exit 30000");
  EXPECT_TRUE(first.WaitFor("zmx-exited", kStart)) << "the first copy was not ended";
  EXPECT_EQ(Probe(23, {"--timeout", "45000", "--state"}).code, 0)
      << "the second copy did not start";
  Probe(23, {"--post", "2137", "0", "0"});
}

// ---- the frame

TEST_F(ZmxEndToEnd, FrameTitleSizeAndRegion) {
  // No account check answer: the frame stays on screen.
  StartServer({"--no-answer", "6003/1"});
  Process& client = StartClient(31);
  client.WriteLine("!wait-frame 45000");
  ASSERT_TRUE(client.WaitFor("frame 0x", kStart));
  const ToolResult r = Probe(31, {"--state"});
  ASSERT_EQ(r.code, 0) << r.Text();
  std::smatch m;
  const std::string state = r.Text();
  ASSERT_TRUE(std::regex_search(
      state, m,
      std::regex("visible (\\d) style 0x(\\w+) exstyle 0x(\\w+) window (\\d+) (\\d+) "
                 "client (\\d+) (\\d+) region (\\d+) (\\d+) (\\d+) (\\d+) frame (\\d+) (\\d+)")))
      << state;
  const int fx = std::stoi(m[12]), fy = std::stoi(m[13]);
  const int w = std::stoi(m[4]), h = std::stoi(m[5]);
  EXPECT_EQ(m[1], "1");
  const unsigned long style = std::stoul(m[2], nullptr, 16),
                      exstyle = std::stoul(m[3], nullptr, 16);
  // The platform adds WS_CLIPSIBLINGS to every top-level window.
  EXPECT_EQ(style & ~0x04000000ul, 0x80000000ul | 0x10000000ul | 0x00080000ul | 0x00040000ul)
      << "exactly WS_POPUP | WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME";
  EXPECT_EQ(exstyle & 0x9ul, 0x9ul) << "WS_EX_DLGMODALFRAME | WS_EX_TOPMOST";
  EXPECT_EQ(w, 520 + 2 * fx);
  EXPECT_EQ(h, 360 + 2 * fy);
  EXPECT_EQ(std::stoi(m[8]), fx);
  EXPECT_EQ(std::stoi(m[9]), fy);
  EXPECT_EQ(std::stoi(m[10]), w - fx);
  EXPECT_EQ(std::stoi(m[11]), h - fy);
  client.WriteLine("!send-2137");
}

// ---- login, queries, orders, exit

TEST_F(ZmxEndToEnd, LoginWithOneAccountThenOrdersAndExitThrough2137) {
  // Answers a little late, so the client is known before the login ends.
  Process& server = StartServer({"--accounts", "12345678", "--delay", "300"});
  Process& live = StartWine("ZMXLive.exe", {"--max-ms", "180000"});
  Process& client = StartClient(41);
  client.WriteLine("!wait-frame 45000");
  ASSERT_TRUE(client.WaitFor("frame 0x", kStart));
  client.WriteLine("<PKT><GBN>1001</GBN></PKT>");
  EXPECT_TRUE(
      client.WaitFor("2027 1 <PKT><GBN>1001</GBN><IsLogin>0</IsLogin><CERT>0</CERT></PKT>", kStep));

  EXPECT_TRUE(
      server.WaitFor("recv <PKT><GBN>6001</GBN><ZMSEQ>41</ZMSEQ><SF>ZMX</SF></PKT>", kStep));
  EXPECT_TRUE(server.WaitFor("<IDX>1</IDX><TRNO>1</TRNO><ACCTNO>012345678</ACCTNO>", kStep))
      << "the account check with the padded account";
  // The holdings event comes before the holdings answer.
  EXPECT_TRUE(client.WaitFor("2144 1 <PKT><GBN>8003</GBN><EVT_SEQ>1</EVT_SEQ><HOLD_STOCK>", kStep));
  EXPECT_TRUE(client.WaitFor("2027 1 <PKT><GBN>1003</GBN><IDX>101</IDX><DATA1>", kStep));
  const ToolResult frame = Probe(41, {"--state"});
  EXPECT_NE(frame.Text().find("state visible 0"), std::string::npos)
      << "frame not hidden: " << frame.Text();

  client.WriteLine("<PKT><GBN>1001</GBN></PKT>");
  EXPECT_TRUE(client.WaitFor("<GBN>1001</GBN><IsLogin>1</IsLogin><CERT>1</CERT>", kStep));

  client.WriteLine(
      "<PKT><GBN>1006</GBN><IDX>1</IDX><CODE>005930</CODE><QTY>2</QTY><HOCODE>00</HOCODE></PKT>");
  const auto bought = client.WaitFor("<GBN>1006</GBN><IDX>1</IDX><CODE>005930</CODE>", kStep);
  ASSERT_TRUE(bought);
  EXPECT_NE(bought->find("<RESULT>OK</RESULT>"), std::string::npos) << *bought;
  EXPECT_NE(bought->find("<ODRNO>"), std::string::npos) << *bought;
  EXPECT_NE(bought->find("<AMNY>"), std::string::npos) << *bought;

  client.WriteLine(
      U8(u8"<PKT><GBN>1006</GBN><IDX>1</IDX><CODE>005930</CODE><QTY>1</QTY>"
         u8"<ZMDEMO_REFUSE>주문가능금액 부족</ZMDEMO_REFUSE></PKT>"));
  const auto refused = client.WaitFor("<GBN>1004</GBN>", kStep);
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find(U8(u8"<R_CODE>매수실패</R_CODE><R_MSG>주문가능금액 부족</R_MSG>")),
            std::string::npos)
      << *refused;

  client.WriteLine("<PKT><GBN>1007</GBN><ZMQ>echo me</ZMQ></PKT>");
  const auto passed = client.WaitFor("<GBN>1007</GBN><ZMQ>echo me</ZMQ>", kStep);
  ASSERT_TRUE(passed);
  EXPECT_NE(passed->find("<TRNO>"), std::string::npos) << *passed;

  client.WriteLine("!send-2137");
  client.WriteLine("!wait-zmx-exit 30000");
  EXPECT_TRUE(client.WaitFor("zmx-exited", kStart));
  EXPECT_TRUE(live.Wait(kStep).has_value()) << "ZMXLive.exe was not ended";
  // Events and answers came whole, never mixed chunk by chunk.
  for (const auto& line : client.History())
    EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

TEST_F(ZmxEndToEnd, ThreeAccountsPreselectFromConfigAndEnterSubmits) {
  constexpr int kSeq = 51;
  // config.dat as the program writes it, with the third account chosen before.
  CRijndael cipher;
  cipher.SetKey(zm::MakeConfigKey(kSeq).c_str());
  Packet record(0);
  record.AddString("ACCT", "000003333");
  ASSERT_TRUE(zm::SaveConfig(cipher, dir_.string(), &record));

  Process& server = StartServer({"--accounts", "1111|2222|3333"});
  Process& client = StartClient(kSeq);
  WaitFrameAndRegister(client);
  ASSERT_TRUE(server.WaitFor("send <PKT><GBN>6001</GBN><ACCTNO>", kStep));

  // The account step waits: three accounts are never submitted by themselves.
  ToolResult combo;
  for (int i = 0; i < 10; ++i) {
    combo = Probe(kSeq, {"--timeout", "2000", "--child", "59648", "--child", "107", "--combo"});
    if (combo.Text().find("combo 3 ") != std::string::npos) break;
    std::this_thread::sleep_for(milliseconds(250));
  }
  EXPECT_NE(combo.Text().find("combo 3 2 000001111|000002222|000003333"), std::string::npos)
      << combo.Text();

  // Enter in the account step (WM_KEYDOWN, VK_RETURN to the view).
  EXPECT_EQ(Probe(kSeq, {"--child", "59648", "--post", "256", "13", "0"}).code, 0);
  EXPECT_TRUE(server.WaitFor("<IDX>1</IDX><TRNO>1</TRNO><ACCTNO>000003333</ACCTNO>", kStep));
  EXPECT_TRUE(client.WaitFor("2144 1 <PKT><GBN>8003</GBN>", kStep));
  client.WriteLine("!send-2137");
}

struct ChunkCase {
  size_t text_size;
  int chunks;
};

class ResponseChunks : public ZmxEndToEnd, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(ResponseChunks, TextPlusNulInChunksOf4096) {
  StartServer({"--no-answer", "6001"});
  Process& client = StartClient(61);
  WaitFrameAndRegister(client);
  // The answer to 1001 is the request plus the login state; size the padding
  // from what that adds.
  const std::string shortRequest = "<PKT><GBN>1001</GBN><PAD></PAD></PKT>";
  client.WriteLine(shortRequest);
  const auto shortAnswer = client.WaitFor("<PAD></PAD>", kStep);
  ASSERT_TRUE(shortAnswer);
  const size_t overhead = shortAnswer->size() - std::string("2027 1 ").size() - shortRequest.size();
  const size_t pad = GetParam().text_size - overhead - shortRequest.size();
  client.WriteLine("<PKT><GBN>1001</GBN><PAD>" + std::string(pad, 'x') + "</PAD></PKT>");
  const auto answer = client.WaitFor("xxx</PAD>", kStep);
  ASSERT_TRUE(answer);
  const std::string head = "2027 " + std::to_string(GetParam().chunks) + " ";
  EXPECT_EQ(answer->substr(0, head.size()), head);
  EXPECT_EQ(answer->size() - head.size(), GetParam().text_size);
  client.WriteLine("!send-2137");
}

INSTANTIATE_TEST_SUITE_P(ClientLink, ResponseChunks,
                         ::testing::Values(ChunkCase{4095, 1}, ChunkCase{4096, 2},
                                           ChunkCase{8192, 3}),
                         [](const auto& info) {
                           return "Text" + std::to_string(info.param.text_size);
                         });

TEST_F(ZmxEndToEnd, QueriesLeaveOnePerTick) {
  Process& server = StartServer();
  Process& client = StartClient(71);
  WaitFrameAndRegister(client);
  ASSERT_TRUE(server.WaitFor("recv <PKT><GBN>6003</GBN><IDX>2</IDX>",
                             kStep));  // the start-up holdings query
  ASSERT_TRUE(client.WaitFor("2144 1 ", kStep));
  // Three queries at once, and one that is already waiting (dropped).
  for (const char* idx : {"102", "103", "105", "103"})
    client.WriteLine(std::string("<PKT><GBN>1003</GBN><IDX>") + idx + "</IDX></PKT>");
  std::vector<e2e::Clock::time_point> sent;
  std::vector<std::string> kinds;
  while (sent.size() < 3) {
    const auto line = server.WaitFor("recv <PKT><GBN>6003</GBN>", kStep);
    ASSERT_TRUE(line) << "only " << sent.size() << " queries reached the server";
    sent.push_back(e2e::Clock::now());
    kinds.push_back(line->substr(0, line->find("<TRNO>")));
  }
  EXPECT_NE(kinds[0].find("<IDX>4</IDX>"), std::string::npos);
  EXPECT_NE(kinds[1].find("<IDX>3</IDX>"), std::string::npos);
  EXPECT_NE(kinds[2].find("<IDX>5</IDX>"), std::string::npos);
  // Paced by the 500 ms tick; only a lower bound, since a busy machine only
  // makes the gaps longer.
  for (size_t i = 1; i < sent.size(); ++i)
    EXPECT_GE(std::chrono::duration_cast<milliseconds>(sent[i] - sent[i - 1]).count(), 300);
  for (const char* idx : {"<IDX>102</IDX>", "<IDX>103</IDX>", "<IDX>105</IDX>"})
    EXPECT_TRUE(client.WaitFor(idx, kStep)) << idx;
  EXPECT_FALSE(server.WaitFor("recv <PKT><GBN>6003</GBN><IDX>3</IDX>", seconds(2)))
      << "the repeated query was sent";
  client.WriteLine("!send-2137");
}

// ---- the server link over time

TEST_F(ZmxEndToEnd, KeepAliveEveryTenSeconds) {
  Process& server = StartServer();
  Process& client = StartClient(81);
  WaitFrameAndRegister(client);
  ASSERT_TRUE(server.WaitFor("recv <PKT><GBN>6001</GBN>", kStep));
  EXPECT_TRUE(server.WaitFor("recv <PKT><GBN>900000</GBN></PKT>", seconds(25)));
  client.WriteLine("!send-2137");
}

TEST_F(ZmxEndToEnd, ReconnectsAfterTheServerDropsTheLinkAndChecksTheAccountAgain) {
  // The link closes after the announcement, the account check and the
  // holdings query.
  Process& server = StartServer({"--close-after", "3"});
  Process& client = StartClient(91);
  WaitFrameAndRegister(client);
  ASSERT_TRUE(server.WaitFor("<ACCTNO>012345678</ACCTNO>", kStep));
  ASSERT_TRUE(server.WaitFor("closed", kStep));
  EXPECT_TRUE(server.WaitFor("connected", seconds(25))) << "no new connection";
  EXPECT_TRUE(server.WaitFor("recv <PKT><GBN>6001</GBN><ZMSEQ>91</ZMSEQ>", kStep));
  EXPECT_TRUE(server.WaitFor("<IDX>1</IDX><TRNO>", kStep)) << "the account was not checked again";
  client.WriteLine("!send-2137");
}

TEST_F(ZmxEndToEnd, RefusedConnectionShowsBoxThenEnds) {
  StartServer({"--refuse"});
  Process& client = StartClient(101);
  EXPECT_NE(AnswerBox("ok").find(U8(u8"에러 서버접속 실패 방화벽등을 확인해 주세요")),
            std::string::npos);
  client.WriteLine("!wait-zmx-exit 30000");
  EXPECT_TRUE(client.WaitFor("zmx-exited", kStart));
}

// ---- the shell

// Where a window lies on screen, as zm_probe's "--rect" reports it.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int CenterX() const { return (left + right) / 2; }
  int CenterY() const { return (top + bottom) / 2; }
};

std::optional<ScreenRect> ParseRect(const std::string& text) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex("rect (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)")))
    return std::nullopt;
  return ScreenRect{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

// The client program's window.
const std::string kClientTitle = U8(u8"주마로-모의투자");

// A person's click on the virtual display.
void ClickAt(int x, int y, int button) {
  const std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                              " click " + std::to_string(button);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(ZmxEndToEnd, TrayIconClicksRestoreTheClientAndItsMenuClosesThroughTheClient) {
  StartServer();
  Process& live = StartWine("ZMXLive.exe", {"--max-ms", "180000"});
  Process& client = StartClient(111);
  WaitFrameAndRegister(client);
  ASSERT_TRUE(client.WaitFor("2144 1 ", kStep));

  // Wine's notification area shows each icon as a child window of its own.
  const std::vector<std::string> icon{"--title", "Wine System Tray", "--child", "0"};
  auto iconArgs = [&](std::vector<std::string> more) {
    std::vector<std::string> all = icon;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const auto where =
      ParseRect(RunTool("zm_probe.exe", iconArgs({"--timeout", "20000", "--rect"})).Text());
  ASSERT_TRUE(where) << "no icon in the notification area";

  // A left click on the icon restores the minimised client window; the
  // hidden frame stays hidden.
  client.WriteLine("!minimize");
  client.WriteLine("!window-state");
  ASSERT_TRUE(client.WaitFor("iconic=1", kStep));
  ClickAt(where->CenterX(), where->CenterY(), 1);
  std::this_thread::sleep_for(milliseconds(500));
  client.WriteLine("!window-state");
  EXPECT_TRUE(client.WaitFor("iconic=0", kStep));
  EXPECT_NE(Probe(111, {"--state"}).Text().find("state visible 0"), std::string::npos)
      << "the frame showed";

  // A right click opens the tray menu with the frame in the foreground, so
  // that a click elsewhere closes it.
  ClickAt(where->CenterX(), where->CenterY(), 3);
  ASSERT_TRUE(ParseRect(
      RunTool("zm_probe.exe", {"--class", "#32768", "--timeout", "10000", "--rect"}).Text()))
      << "no menu opened";
  EXPECT_NE(Probe(111, {"--foreground"}).Text().find("foreground 1"), std::string::npos)
      << "the menu's owner is not in the foreground";
  const auto clientRect = ParseRect(
      RunTool("zm_probe.exe", {"--title", kClientTitle, "--timeout", "5000", "--rect"}).Text());
  ASSERT_TRUE(clientRect);
  ClickAt(clientRect->CenterX(), clientRect->CenterY(), 1);
  std::this_thread::sleep_for(milliseconds(500));
  const ToolResult left =
      RunTool("zm_probe.exe", {"--class", "#32768", "--timeout", "0", "--state"});
  EXPECT_TRUE(left.code == 1 || left.Text().find("state visible 0") != std::string::npos)
      << "the menu stayed open: " << left.Text();

  // Its one item asks the client, which answers 2137: ZMX closes, ends
  // ZMXLive.exe and takes its icon away.
  ClickAt(where->CenterX(), where->CenterY(), 3);
  const auto menu = ParseRect(
      RunTool("zm_probe.exe", {"--class", "#32768", "--timeout", "10000", "--rect"}).Text());
  ASSERT_TRUE(menu) << "no menu opened the second time";
  ClickAt(menu->CenterX(), menu->CenterY(), 1);
  EXPECT_TRUE(client.WaitFor("2137", kStep));
  EXPECT_TRUE(live.Wait(kStart).has_value()) << "ZMXLive.exe was not ended";
  client.WriteLine("!wait-zmx-exit 30000");
  ASSERT_TRUE(client.WaitFor("zmx-exited", kStart));
  EXPECT_EQ(RunTool("zm_probe.exe", iconArgs({"--timeout", "0", "--rect"})).code, 1)
      << "the icon stayed";
}

// A shell that starts again has lost every icon and says so with the
// registered message "TaskbarCreated"; the hidden gateway adds its icon again.
TEST_F(ZmxEndToEnd, IconComesBackWhenTheShellStartsAgain) {
  constexpr int kSeq = 131;
  StartServer();
  Process& client = StartClient(kSeq);
  WaitFrameAndRegister(client);
  ASSERT_TRUE(client.WaitFor("2144 1 ", kStep));
  ASSERT_NE(Probe(kSeq, {"--tray"}).Text().find("tray 1"), std::string::npos)
      << "no icon after the login";
  ASSERT_NE(Probe(kSeq, {"--tray-delete"}).Text().find("tray-deleted 1"), std::string::npos);
  ASSERT_NE(Probe(kSeq, {"--tray"}).Text().find("tray 0"), std::string::npos);
  Probe(kSeq, {"--post", "TaskbarCreated", "0", "0"});
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_NE(Probe(kSeq, {"--tray"}).Text().find("tray 1"), std::string::npos)
      << "the icon did not come back";
  EXPECT_EQ(RunTool("zm_probe.exe",
                    {"--title", "Wine System Tray", "--child", "0", "--timeout", "5000", "--rect"})
                .code,
            0)
      << "not shown in the notification area";
  client.WriteLine("!send-2137");
  client.WriteLine("!wait-zmx-exit 30000");
  EXPECT_TRUE(client.WaitFor("zmx-exited 0", kStart));
}

TEST_F(ZmxEndToEnd, ExitCommandAndEscapeWithoutClientAskFirst) {
  StartServer({"--no-answer", "6001"});
  Process& zmx = StartZmx(121);
  ASSERT_EQ(Probe(121, {"--timeout", "45000", "--state"}).code, 0);
  const std::string question = U8(u8"주마로-모의투자 접속을 종료하시겠습니까?");
  // Esc in the login view is the exit command too.
  Probe(121, {"--child", "59648", "--post", "256", "27", "0"});  // WM_KEYDOWN, VK_ESCAPE
  EXPECT_NE(AnswerBox("cancel").find(question), std::string::npos);
  EXPECT_FALSE(zmx.Wait(seconds(2)).has_value()) << "Cancel closed ZMX";
  Probe(121, {"--post", "273", "32772", "0"});
  EXPECT_NE(AnswerBox("ok").find(question), std::string::npos);
  EXPECT_TRUE(zmx.Wait(kStep).has_value()) << "OK did not close ZMX";
}

}  // namespace
