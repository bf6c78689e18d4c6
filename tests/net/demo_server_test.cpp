// The demo trading server: its mock account, and its faults as a client sees
// them through the gateway's own framing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/demo_server/options.h"
#include "tools/demo_server/server.h"
#include "tools/demo_server/trading.h"

namespace {

using demo::MockExchange;
using demo::Options;

// Flattens each packet to its text so that a whole answer list can be compared with one EXPECT_EQ
// against plain strings.
std::vector<std::string> Texts(const std::vector<Packet>& packets) {
  std::vector<std::string> out;
  for (const auto& p : packets) out.push_back(p.GetText());
  return out;
}

// All cases share one MockExchange and run in order, so state carries forward. The buy of 2 ×
// 000660 at 128000 costs AMNY 256000, and the next holdings query shows cash 10000000 − 256000 =
// 9744000, stock value 2·128000 + 10·71500 = 971000, and a total of 10715000. The zero-padded
// 000001234 is accepted for the configured account 1234, while 000005555 is not. A GBN 1007 packet
// comes back unchanged, and 900000 and 3002 get no answer.
TEST(DemoExchange, AnswersEachKindOfRequest) {
  Options o;
  o.accounts = {"1234", "987654321"};
  MockExchange x(o);
  struct Case {
    const char* request;
    std::vector<std::string> answers;
  } cases[] = {
      {"<PKT><GBN>6001</GBN><ZMSEQ>1</ZMSEQ><SF>ZMX</SF></PKT>",
       {"<PKT><GBN>6001</GBN><ACCTNO>1234|987654321</ACCTNO><ATSMONEY>10000000</ATSMONEY></PKT>"}},
      {"<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><ACCTNO>000001234</ACCTNO></PKT>",
       {"<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><RTN>OK</RTN></PKT>"}},
      {"<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>2</TRNO><ACCTNO>000005555</ACCTNO></PKT>",
       {"<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>2</TRNO><RTN>등록되지 않은 계좌입니다</RTN></PKT>"}},
      {"<PKT><GBN>6003</GBN><IDX>2</IDX><TRNO>3</TRNO></PKT>",
       {"<PKT><GBN>6003</GBN><IDX>2</IDX><TRNO>3</TRNO><DATA>005930|삼성전자|10|71500\n</DATA>"
        "<DATA1>10000000|715000|10715000</DATA1></PKT>"}},
      {"<PKT><IDX>1</IDX><CODE>000660</CODE><QTY>2</QTY><GBN>6002</GBN><TRNO>4</TRNO></PKT>",
       {"<PKT><GBN>6002</GBN><IDX>1</IDX><TRNO>4</TRNO><AMNY>256000</AMNY><ODRNO>1001</"
        "ODRNO><RESULT>OK</RESULT></PKT>",
        "<PKT><GBN>6004</GBN><IDX>101</IDX><ODRNO>1001</ODRNO><CODE>000660</CODE><GUBUN>매수</"
        "GUBUN><QTY>2</QTY>"
        "<PRICE>128000</PRICE></PKT>"}},
      {"<PKT><GBN>6003</GBN><IDX>2</IDX><TRNO>5</TRNO></PKT>",
       {"<PKT><GBN>6003</GBN><IDX>2</IDX><TRNO>5</"
        "TRNO><DATA>000660|SK하이닉스|2|128000\n005930|삼성전자|10|71500\n"
        "</DATA><DATA1>9744000|971000|10715000</DATA1></PKT>"}},
      {"<PKT><IDX>2</IDX><CODE>005930</CODE><QTY>11</QTY><GBN>6002</GBN><TRNO>6</TRNO></PKT>",
       {"<PKT><GBN>6002</GBN><IDX>2</IDX><TRNO>6</TRNO><RESULT>매도가능수량이 "
        "부족합니다</RESULT></PKT>"}},
      {"<PKT><IDX>1</IDX><QTY>1</QTY><ZMDEMO_REFUSE>거부</ZMDEMO_REFUSE><GBN>6002</GBN><TRNO>7</"
       "TRNO></PKT>",
       {"<PKT><GBN>6002</GBN><IDX>1</IDX><TRNO>7</TRNO><RESULT>거부</RESULT></PKT>"}},
      {"<PKT><IDX>6</IDX><GBN>6002</GBN><TRNO>8</TRNO></PKT>",
       {"<PKT><GBN>6002</GBN><IDX>6</IDX><TRNO>8</TRNO><SEQ>1</SEQ><RESULT>OK</RESULT></PKT>"}},
      {"<PKT><IDX>8</IDX><CODE>005930</CODE><GBN>6002</GBN><TRNO>9</TRNO></PKT>",
       {"<PKT><GBN>6002</GBN><IDX>8</IDX><TRNO>9</TRNO><QTY>136</QTY><RESULT>OK</RESULT></PKT>"}},
      {"<PKT><GBN>1007</GBN><X>y</X><TRNO>10</TRNO></PKT>",
       {"<PKT><GBN>1007</GBN><X>y</X><TRNO>10</TRNO></PKT>"}},
      {"<PKT><GBN>900000</GBN></PKT>", {}},
      {"<PKT><GBN>3002</GBN></PKT>", {}},
  };
  // Streaming the request into the failure message shows which case failed, because the loop
  // otherwise hides it.
  for (const Case& c : cases) EXPECT_EQ(Texts(x.Answer(Packet(c.request))), c.answers) << c.request;
  // Only the buy changed 000660; the refused sell of 11 left 005930 untouched.
  EXPECT_EQ(x.Holding("000660"), 2);
  // Only the 900000 packet counts as a keep-alive; the unanswered 3002 does not.
  EXPECT_EQ(x.KeepAlives(), 1);
}

TEST(DemoExchange, RefusesEveryOrderWhenToldTo) {
  Options o;
  o.refuse_orders = true;
  MockExchange x(o);
  const auto answers =
      x.Answer(Packet("<PKT><IDX>1</IDX><QTY>1</QTY><GBN>6002</GBN><TRNO>1</TRNO></PKT>"));
  ASSERT_EQ(answers.size(), 1u);
  // With refuse_orders set, the order is refused with this fixed text instead of being filled.
  EXPECT_EQ(answers[0].GetString("RESULT", ""), "주문이 거부되었습니다");
  // 10 is the default starting holding of 005930, so an unchanged count shows that the refused
  // order moved nothing.
  EXPECT_EQ(x.Holding("005930"), 10);
}

// Rows of a list field: "a|b\nc|d\n" → {{"a","b"},{"c","d"}}.
std::vector<std::vector<std::string>> Rows(const std::string& data) {
  std::vector<std::vector<std::string>> rows;
  std::stringstream lines(data);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
    // Empty lines produce no cells and are skipped, so a trailing "\n" adds no empty row.
    if (!cells.empty()) rows.push_back(cells);
  }
  return rows;
}

// GBN 6003 with IDX 2 is the holdings query; its DATA lists one row per stock and DATA1 holds
// cash|value|total.
const char kHoldingsQuery[] = "<PKT><GBN>6003</GBN><IDX>2</IDX><TRNO>1</TRNO></PKT>";

// The price of a stock in each of `n` holdings answers.
std::vector<int64_t> Walk(int64_t seed, int n) {
  Options o;
  o.moving_prices = seed;
  MockExchange x(o);
  std::vector<int64_t> prices;
  for (int i = 0; i < n; ++i) {
    // Takes the fourth cell, the price, of the first row; with the default holdings that row is
    // 005930.
    const auto rows = Rows(x.Answer(Packet(kHoldingsQuery))[0].GetString("DATA", ""));
    // A -1 marks an answer with no rows, which can never equal a real price.
    prices.push_back(rows.empty() ? -1 : std::stoll(rows[0][3]));
  }
  return prices;
}

TEST(DemoExchange, PricesWalkFromTheSeedAndStayFixedWithout) {
  // Seed 0 means fixed prices, so all 30 answers show the starting 71500.
  EXPECT_EQ(Walk(0, 30), std::vector<int64_t>(30, 71'500));
  const auto walk = Walk(42, 30);
  EXPECT_EQ(walk, Walk(42, 30)) << "the same seed walks the same way";
  EXPECT_NE(walk, Walk(43, 30));
  int moves = 0;
  for (size_t i = 0; i < walk.size(); ++i) {
    // Each price must stay on the 100 grid and move at most 200 from the one before. Across 30
    // answers, more than 10 must differ from their predecessor, so the walk actually moves.
    EXPECT_EQ(walk[i] % 100, 0) << "off the price steps at " << i;
    // The first answer is compared against the starting price of 71500.
    const int64_t before = i ? walk[i - 1] : 71'500;
    EXPECT_LE(std::llabs(walk[i] - before), 200) << "more than two steps at " << i;
    moves += walk[i] != before;
  }
  EXPECT_GT(moves, 10);
}

TEST(DemoExchange, MovingPricesFillAtTheCurrentPrice) {
  Options o;
  o.moving_prices = 7;
  MockExchange x(o);
  // Five queries first let the prices drift away from their starting values before the order is
  // placed.
  for (int i = 0; i < 5; ++i) x.Answer(Packet(kHoldingsQuery));
  const auto answers = x.Answer(Packet(
      "<PKT><IDX>1</IDX><CODE>000660</CODE><QTY>3</QTY><GBN>6002</GBN><TRNO>2</TRNO></PKT>"));
  ASSERT_EQ(answers.size(), 2u);
  // Price() reports the current price, which the order must have used both for AMNY (quantity ×
  // price) and for the 6004 fill notice.
  const int64_t price = x.Price("000660");
  EXPECT_EQ(answers[0].GetInt64("AMNY", 0), 3 * price);
  EXPECT_EQ(answers[1].GetInt64("PRICE", 0), price);
  EXPECT_EQ(x.Cash(), 10'000'000 - 3 * price);
  // The next answer has moved on; its rows and summary use its own prices.
  const Packet holdings = x.Answer(Packet(kHoldingsQuery))[0];
  const auto rows = Rows(holdings.GetString("DATA", ""));
  // Rows come in code order: 000660 (3 shares, just bought) comes before 005930 (10 shares).
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "000660");
  EXPECT_EQ(rows[0][2], "3");
  EXPECT_EQ(std::stoll(rows[0][3]), x.Price("000660"));
  EXPECT_EQ(std::stoll(rows[1][3]), x.Price("005930"));
  // The summary must be computed from the prices that this same answer moved to, which Price()
  // reports after the query.
  const int64_t value = 3 * x.Price("000660") + 10 * x.Price("005930");
  EXPECT_EQ(holdings.GetString("DATA1", ""), std::to_string(x.Cash()) + "|" +
                                                 std::to_string(value) + "|" +
                                                 std::to_string(x.Cash() + value));
}

// Holdings parse as comma-separated code:count pairs. A pair without a count, without a code or
// with a negative count is rejected, and so is a non-numeric seed. With no arguments the defaults
// are 10 × 005930 and seed 0.
TEST(DemoOptions, StartingHoldingsAndMovingPrices) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::map<std::string, int64_t> holdings;
    int64_t seed;
  } cases[] = {
      {{}, true, {{"005930", 10}}, 0},
      {{"--holdings", "005930:100,000660:30,035420:4", "--moving-prices", "9"},
       true,
       {{"005930", 100}, {"000660", 30}, {"035420", 4}},
       9},
      {{"--holdings", "005930"}, false, {}, 0},
      {{"--holdings", ":5"}, false, {}, 0},
      {{"--holdings", "005930:-1"}, false, {}, 0},
      {{"--moving-prices", "x"}, false, {}, 0},
  };
  for (const Case& c : cases) {
    // argv[0] is the program name, as ParseOptions expects from a real command line.
    std::vector<char*> argv{const_cast<char*>("zm_demo_server")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    Options o;
    std::string error;
    const bool ok = demo::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
    EXPECT_EQ(ok, c.ok) << (c.args.empty() ? "" : c.args.back()) << " " << error;
    // Parsed values are compared only when the parse was expected to succeed and did.
    if (!ok || !c.ok) continue;
    EXPECT_EQ(o.holdings, c.holdings);
    EXPECT_EQ(o.moving_prices, c.seed);
  }
  // The exchange starts with them, listed stocks only.
  Options o;
  // 999999 is not a listed stock, so it is left out. The two listed holdings come back in code
  // order: 30 × 000660, then 100 × 005930.
  o.holdings = {{"005930", 100}, {"000660", 30}, {"999999", 5}};
  MockExchange x(o);
  const auto rows = Rows(x.Answer(Packet(kHoldingsQuery))[0].GetString("DATA", ""));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][2], "30");
  EXPECT_EQ(rows[1][2], "100");
}

// Account 012345678 is accepted in the server test below; here --refuse-accounts must turn that
// same check into a refusal.
TEST(DemoExchange, RefusesEveryAccountCheckWhenToldTo) {
  const char* argv[] = {"zm_demo_server", "--refuse-accounts"};
  Options o;
  std::string error;
  ASSERT_TRUE(demo::ParseOptions(2, const_cast<char**>(argv), o, error)) << error;
  MockExchange x(o);
  const auto answers = x.Answer(
      Packet("<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><ACCTNO>012345678</ACCTNO></PKT>"));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_NE(answers[0].GetString("RTN", ""), "OK");
}

// The server on a free port on its own thread.
class RunningServer {
 public:
  // options_ and log_ are declared before server_, so both exist when server_ is built with them.
  // The thread starts only after Open succeeds.
  explicit RunningServer(const Options& o) : options_(o), server_(options_, log_) {
    std::string error;
    opened_ = server_.Open(error);
    if (opened_) thread_ = std::thread([this] { server_.Run(stop_); });
  }
  ~RunningServer() {
    // stop_ is set before the join because Run receives it and the join waits for Run to return.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool Opened() const { return opened_; }
  int Port() const { return server_.Port(); }

 private:
  Options options_;
  std::ostringstream log_;
  demo::Server server_;
  std::atomic<bool> stop_{false};
  bool opened_ = false;
  std::thread thread_;
};

int ConnectTo(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  // Returns -1 when nothing is listening, which the refuse test relies on.
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  close(fd);
  return -1;
}

struct Exchange {
  // Holds the framed packet texts, the number of recv calls that returned data, and whether the
  // server closed the link.
  std::vector<std::string> packets;
  size_t reads = 0;
  bool closed = false;
};

// Sends the requests and frames what comes back for `ms` milliseconds.
Exchange Talk(int port, const std::vector<std::string>& requests, int ms = 600) {
  Exchange e;
  const int fd = ConnectTo(port);
  if (fd < 0) return e;
  // Sending size()+1 bytes includes the string's terminating NUL, which is the byte that ends a
  // frame. MSG_NOSIGNAL keeps a server that has already closed from raising SIGPIPE.
  for (const auto& r : requests) send(fd, r.c_str(), r.size() + 1, MSG_NOSIGNAL);
  zm::net::FrameBuffer buf;
  // <chrono> does not build with CP949 literals; the monotonic clock does.
  auto now_ms = [] {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
  };
  const int64_t deadline = now_ms() + ms;
  // Reading always runs until the deadline unless the server closes, so late and missing answers
  // show up as missing packets.
  while (now_ms() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // A 10 ms poll lets the loop notice the deadline even when no bytes arrive.
    if (poll(&p, 1, 10) <= 0) continue;
    char bytes[4096];
    const ssize_t n = recv(fd, bytes, sizeof bytes, 0);
    // A return of 0 is an orderly close, and a negative return is an error; both end the exchange
    // as closed.
    if (n <= 0) {
      e.closed = true;
      break;
    }
    ++e.reads;
    buf.Append(std::string_view(bytes, static_cast<size_t>(n)));
    while (auto pk = buf.ExtractPacket()) e.packets.push_back(pk->GetText());
  }
  close(fd);
  return e;
}

// The client's announcement (6001) followed by the account check (6003 IDX 1).
const std::vector<std::string> kLogin = {
    "<PKT><GBN>6001</GBN><ZMSEQ>1</ZMSEQ><SF>ZMX</SF></PKT>",
    "<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><ACCTNO>012345678</ACCTNO></PKT>",
};
const std::string kAccounts =
    "<PKT><GBN>6001</GBN><ACCTNO>12345678</ACCTNO><ATSMONEY>10000000</ATSMONEY></PKT>";
const std::string kAccepted = "<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><RTN>OK</RTN></PKT>";

// Each case turns on one fault and checks what the gateway's framing makes of it. Split answers
// still frame whole, and garbage and stray frames are dropped. A 200 ms delay fits inside the 600
// ms window. A missing terminator yields nothing. A suppressed "6003/1" leaves only the accounts
// answer. A wrong TRNO shows as 1000001. A close after one answer shows as closed.
TEST(DemoServer, FaultsAsTheGatewaySeesThem) {
  struct Case {
    const char* name;
    std::function<void(Options&)> fault;
    std::vector<std::string> packets;
    bool closed = false;
  } cases[] = {
      {"plain", [](Options&) {}, {kAccounts, kAccepted}},
      {"split", [](Options& o) { o.split = true; }, {kAccounts, kAccepted}},
      {"garbage", [](Options& o) { o.garbage = true; }, {kAccounts, kAccepted}},
      {"stray frames", [](Options& o) { o.stray_frames = true; }, {kAccounts, kAccepted}},
      {"delay", [](Options& o) { o.delay_ms = 200; }, {kAccounts, kAccepted}},
      {"no end", [](Options& o) { o.no_end = true; }, {}},
      {"no answer", [](Options& o) { o.no_answer = {"6003/1"}; }, {kAccounts}},
      {"wrong trno",
       [](Options& o) { o.wrong_trno = true; },
       {kAccounts, "<PKT><GBN>6003</GBN><IDX>1</IDX><RTN>OK</RTN><TRNO>1000001</TRNO></PKT>"}},
      {"close after one", [](Options& o) { o.close_after = 1; }, {kAccounts}, true},
      // A frame that never ends swallows the first answer.
      {"flood",
       [](Options& o) { o.flood = 100; },
       {"<PKT><DATA>" + std::string(89, 'x') + kAccounts, kAccepted}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options o;
    // Port 0 lets the system pick a free port, and RunningServer::Port reports the one actually
    // bound.
    o.port = 0;
    c.fault(o);
    RunningServer server(o);
    ASSERT_TRUE(server.Opened());
    const Exchange e = Talk(server.Port(), kLogin);
    EXPECT_EQ(e.packets, c.packets);
    EXPECT_EQ(e.closed, c.closed);
    if (std::string(c.name) == "split") {
      // The split fault must send each answer across many reads, more than 20, while the same two
      // packets come out.
      EXPECT_GT(e.reads, 20u);
    }
    // The next connection is served too.
    if (c.closed) {
      // close_after still applies to the new link, so it yields exactly one answer before closing.
      EXPECT_EQ(Talk(server.Port(), kLogin).packets.size(), 1u);
    }
  }
}

// With refuse set, Open still succeeds and holds a port, but nothing listens on it, so connecting
// to it fails.
TEST(DemoServer, RefuseKeepsThePortWithoutListening) {
  Options o;
  o.port = 0;
  o.refuse = true;
  RunningServer server(o);
  ASSERT_TRUE(server.Opened());
  EXPECT_EQ(ConnectTo(server.Port()), -1);
}

}  // namespace
