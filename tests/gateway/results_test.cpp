/*
 * Checks how the gateway core answers each kind of server packet: order results (6002), query and
 * account answers (6003), account announcements (6001) and notices (6004), plus the frame's own
 * login and packet messages. Each test plays the client with Client, the server with Server, sends
 * the next waiting query with Tick and drains the to-client queue with Delivered. Table tests
 * build a fresh Rig per case, so the TRNO and EVT_SEQ counters start again at 1 and no queue or
 * log carries over from an earlier case.
 */
#include <gtest/gtest.h>

#include "tests/gateway/fake_host.h"

namespace {

using Texts = std::vector<std::string>;

// The query a tick sends after an order result that asks for a refresh. Its TRNO is 2 because the
// order request itself went to the server with TRNO 1.
const std::string kRefreshSent = "<PKT><GBN>6003</GBN><IDX>7</IDX><TRNO>2</TRNO></PKT>";

// For IDX 1 to 8 the result field decides between a success delivery and a GBN 1004 failure whose
// R_CODE depends on IDX and whose R_MSG is the server's text. Only IDX 1 to 4 also queue the
// refresh query, and they do so whether the order succeeded or failed.
TEST(Results, OrderResultCompletesTheWaitingRequest) {
  const struct {
    int idx;
    const char* result;
    const char* delivered;
    // True when the result queues the IDX 7 query that the next tick sends.
    bool refresh;
  } cases[] = {
      {1, "OK",
       "<PKT><GBN>1006</GBN><IDX>1</IDX><CODE>A</CODE><AMNY>1,000</AMNY><ODRNO>55</"
       "ODRNO><RESULT>OK</RESULT></PKT>",
       true},
      {1, "잔고부족",
       "<PKT><IDX>1</IDX><CODE>A</CODE><GBN>1004</GBN><R_CODE>매수실패</R_CODE><R_MSG>잔고부족</"
       "R_MSG></PKT>",
       true},
      {2, "OK",
       "<PKT><GBN>1006</GBN><IDX>2</IDX><CODE>A</CODE><AMNY>1,000</AMNY><ODRNO>55</"
       "ODRNO><RESULT>OK</RESULT></PKT>",
       true},
      {2, "no",
       "<PKT><IDX>2</IDX><CODE>A</CODE><GBN>1004</GBN><R_CODE>매도실패</R_CODE><R_MSG>no</R_MSG></"
       "PKT>",
       true},
      {3, "OK", "<PKT><IDX>3</IDX><CODE>A</CODE><GBN>1002</GBN><RES>SC2</RES></PKT>", true},
      {3, "no",
       "<PKT><IDX>3</IDX><CODE>A</CODE><GBN>1004</GBN><R_CODE>정정실패</R_CODE><R_MSG>no</R_MSG></"
       "PKT>",
       true},
      {4, "OK", "<PKT><IDX>4</IDX><CODE>A</CODE><GBN>1002</GBN><RES>SC3</RES></PKT>", true},
      {4, "",
       "<PKT><IDX>4</IDX><CODE>A</CODE><GBN>1004</GBN><R_CODE>취소실패</R_CODE><R_MSG></R_MSG></"
       "PKT>",
       true},
      {5, "OK", "<PKT><GBN>1006</GBN><IDX>5</IDX><CODE>A</CODE><SEQ>9</SEQ></PKT>", false},
      {5, "no",
       "<PKT><IDX>5</IDX><CODE>A</CODE><GBN>1004</GBN><R_CODE>전략설정 "
       "실패</R_CODE><R_MSG>no</R_MSG></PKT>",
       false},
      {6, "OK", "<PKT><GBN>1006</GBN><IDX>6</IDX><CODE>A</CODE><SEQ>9</SEQ></PKT>", false},
      {6, "no",
       "<PKT><IDX>6</IDX><CODE>A</CODE><GBN>1004</GBN><R_CODE>자동매매설정 "
       "실패</R_CODE><R_MSG>no</R_MSG></PKT>",
       false},
      {7, "OK", "<PKT><GBN>1006</GBN><IDX>7</IDX><CODE>A</CODE><SEQ>9</SEQ></PKT>", false},
      {7, "no",
       "<PKT><IDX>7</IDX><CODE>A</CODE><GBN>1004</GBN><R_CODE>종가매매설정 "
       "실패</R_CODE><R_MSG>no</R_MSG></PKT>",
       false},
      {8, "OK", "<PKT><GBN>1006</GBN><IDX>8</IDX><CODE>A</CODE><QTY>3</QTY></PKT>", false},
      {8, "no",
       "<PKT><IDX>8</IDX><CODE>A</CODE><GBN>1004</GBN><R_CODE>조회실패</R_CODE><R_MSG>no</R_MSG></"
       "PKT>",
       false},
      // "OK" exactly.
      {1, "ok",
       "<PKT><IDX>1</IDX><CODE>A</CODE><GBN>1004</GBN><R_CODE>매수실패</R_CODE><R_MSG>ok</R_MSG></"
       "PKT>",
       true},
      {3, " OK",
       "<PKT><IDX>3</IDX><CODE>A</CODE><GBN>1004</GBN><R_CODE>정정실패</R_CODE><R_MSG> "
       "OK</R_MSG></PKT>",
       true},
  };
  // A new Rig per case keeps TRNO at 1 for the order and 2 for the refresh, so kRefreshSent fits
  // every case.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.idx << " " << c.result);
    Rig rig;
    rig.Client("<PKT><GBN>1006</GBN><IDX>" + std::to_string(c.idx) + "</IDX><CODE>A</CODE></PKT>");
    rig.Server("<PKT><GBN>6002</GBN><IDX>" + std::to_string(c.idx) +
               "</IDX><TRNO>1</TRNO><RESULT>" + c.result +
               "</RESULT><AMNY>1,000</AMNY><ODRNO>55</ODRNO><SEQ>9</SEQ><QTY>3</QTY></PKT>");
    EXPECT_EQ(rig.Delivered(), Texts{c.delivered});
    EXPECT_EQ(rig.core.PendingCount(), 0u);
    // The refresh waits in the query list and is not sent until a tick.
    EXPECT_EQ(rig.core.QueryCount(), c.refresh ? 1u : 0u);
    rig.Tick();
    // With no refresh queued, the tick sends nothing, so the last packet sent is still the order
    // request, the first and only one.
    EXPECT_EQ(rig.LastSent(), c.refresh ? kRefreshSent : rig.host.Sent().front());
  }
}

TEST_F(GatewayTest, OrderResultWithAnUnknownSubKindLeavesTheRequestAlone) {
  // In-process code may dispatch an order the client could not send.
  Client("<PKT><GBN>1006</GBN><IDX>1</IDX></PKT>");
  // IDX 0 matches none of the known sub-kinds. The client's request comes back unchanged, with no
  // result fields added.
  Server("<PKT><GBN>6002</GBN><IDX>0</IDX><TRNO>1</TRNO><RESULT>no</RESULT></PKT>");
  EXPECT_EQ(Delivered(), Texts{"<PKT><GBN>1006</GBN><IDX>1</IDX></PKT>"});
  EXPECT_EQ(core.QueryCount(), 1u) << "IDX below 5";
}

// Both order results ask for the same refresh, but only one query waits. It goes out with TRNO 3,
// after the two orders' TRNO 1 and 2.
TEST_F(GatewayTest, RefreshQueryWaitsOnceAndCarriesCall) {
  Client("<PKT><GBN>1006</GBN><IDX>1</IDX></PKT>");
  Client("<PKT><GBN>1006</GBN><IDX>2</IDX></PKT>");
  Server("<PKT><GBN>6002</GBN><IDX>1</IDX><TRNO>1</TRNO><RESULT>OK</RESULT></PKT>");
  Server("<PKT><GBN>6002</GBN><IDX>2</IDX><TRNO>2</TRNO><RESULT>OK</RESULT></PKT>");
  EXPECT_EQ(core.QueryCount(), 1u);
  Tick();
  EXPECT_EQ(LastSent(), "<PKT><GBN>6003</GBN><IDX>7</IDX><TRNO>3</TRNO></PKT>");
  Server("<PKT><GBN>6003</GBN><IDX>7</IDX><TRNO>3</TRNO><DATA>K|1</DATA></PKT>");
  // CALL 1 marks an answer to a refresh that an order result queued. The trade notice's refresh
  // below comes back without it.
  EXPECT_EQ(Delivered().back(),
            "<PKT><GBN>1003</GBN><IDX>104</IDX><CALL>1</CALL><DATA>K|1</DATA></PKT>");
}

// A second result for an order already answered, and an account answer with no check waiting, must
// not deliver, log in or queue anything.
TEST_F(GatewayTest, AnswerWithoutWaitingRequestHasNoEffect) {
  Client("<PKT><GBN>1006</GBN><IDX>1</IDX></PKT>");
  Server("<PKT><GBN>6002</GBN><IDX>1</IDX><TRNO>1</TRNO><RESULT>OK</RESULT></PKT>");
  Drain();
  // Baseline taken after the first answer's delivery, so only the two stray answers add to it.
  const auto retired = core.RetiredCount();
  for (const char* text :
       {"<PKT><GBN>6002</GBN><IDX>1</IDX><TRNO>1</TRNO><RESULT>OK</RESULT></PKT>",
        "<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>9</TRNO><RTN>OK</RTN></PKT>"})
    Server(text);
  EXPECT_EQ(Delivered().size(), 1u);
  EXPECT_EQ(core.QueryCount(), 1u) << "only the first answer's refresh";
  EXPECT_FALSE(core.IsLogin());
  // Each unmatched answer is still retired, one per packet.
  EXPECT_EQ(core.RetiredCount(), retired + 2);
}

// Each client query IDX pairs with one server IDX: 102 with 4, 103 with 3, 104 with 7, 105 with 5.
// Only 102 carries DATA1 back. A mismatched pair delivers nothing, yet the request no longer waits
// either way.
TEST(Results, QueryResultCarriesItsDataBack) {
  const std::string data = "<DATA1>T</DATA1><DATA>K1|A\nK2|B\n</DATA>";
  const struct {
    int clientIdx;
    int serverIdx;
    const char* delivered;  // nullptr: nothing comes back
  } cases[] = {
      {102, 4, "<PKT><GBN>1003</GBN><IDX>102</IDX><DATA1>T</DATA1><DATA>K1|A\nK2|B\n</DATA></PKT>"},
      {103, 3, "<PKT><GBN>1003</GBN><IDX>103</IDX><DATA>K1|A\nK2|B\n</DATA></PKT>"},
      {104, 7, "<PKT><GBN>1003</GBN><IDX>104</IDX><DATA>K1|A\nK2|B\n</DATA></PKT>"},
      {105, 5, "<PKT><GBN>1003</GBN><IDX>105</IDX><DATA>K1|A\nK2|B\n</DATA></PKT>"},
      {110, 6, nullptr},
      {105, 8, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clientIdx);
    Rig rig;
    rig.Client("<PKT><GBN>1003</GBN><IDX>" + std::to_string(c.clientIdx) + "</IDX></PKT>");
    // The tick sends the query and makes it the pending request the answer completes.
    rig.Tick();
    rig.Server("<PKT><GBN>6003</GBN><IDX>" + std::to_string(c.serverIdx) + "</IDX><TRNO>1</TRNO>" +
               data + "</PKT>");
    EXPECT_EQ(rig.Delivered(), c.delivered ? Texts{c.delivered} : Texts{});
    EXPECT_EQ(rig.core.PendingCount(), 0u);
    EXPECT_EQ(rig.core.QueryCount(), 0u);
  }
}

// The answer to holdings query 101 (server IDX 2) first raises an 8003 event whose HOLD_STOCK
// lists each row's first non-empty cell. Blank rows and empty leading cells are skipped, so
// "|K2|B" still gives K2. No DATA, or an empty one, gives an empty list.
TEST(Results, HoldingsEventListsTheFirstCellOfEveryRow) {
  const struct {
    const char* data;  // nullptr: no DATA field
    const char* holdings;
  } cases[] = {
      {"K1|A|10\nK2|B|5", "K1,K2"},
      {"K1|A|10\n\nK2|B|5\n\n", "K1,K2"},
      {"\nK1||A\n|K2|B\n", "K1,K2"},
      {"삼성|1\n하이닉스|2\n", "삼성,하이닉스"},
      {"", ""},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data ? c.data : "(none)");
    Rig rig;
    rig.Client("<PKT><GBN>1003</GBN><IDX>101</IDX></PKT>");
    rig.Tick();
    const std::string data = c.data ? std::string("<DATA>") + c.data + "</DATA>" : "";
    rig.Server("<PKT><GBN>6003</GBN><IDX>2</IDX><TRNO>1</TRNO>" + data + "</PKT>");
    // The event is sent at once, before the answer leaves the queue.
    const auto early = rig.host.Deliveries();
    // The event goes out straight away on CD_EVENT, while the answer is still queued.
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].dwData, CD_EVENT);
    EXPECT_EQ(early[0].text, std::string("<PKT><GBN>8003</GBN><EVT_SEQ>1</EVT_SEQ><HOLD_STOCK>") +
                                 c.holdings + "</HOLD_STOCK></PKT>");
    rig.Drain();
    const auto all = rig.host.Deliveries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].dwData, CD_PACKET);
    // The answer copies DATA as received, or omits it when the server sent none.
    EXPECT_EQ(all[1].text, "<PKT><GBN>1003</GBN><IDX>101</IDX>" + data + "</PKT>");
  }
}

// The account message sends the check at once with TRNO 1. An RTN of OK logs in, hides the frame
// and sends the holdings query as IDX 2 with TRNO 2 without waiting for a tick. Its answer then
// reaches the client as the event followed by holdings answer 101.
TEST_F(GatewayTest, AcceptedAccountLogsInHidesTheFrameAndAsksForHoldings) {
  Hello();
  core.OnPacketMessage(
      2, std::make_unique<Packet>("<PKT><GBN>2</GBN><ACCT>12345</ACCT><SAVEYN>1</SAVEYN></PKT>")
             .get());
  EXPECT_EQ(core.Account(), "12345");
  EXPECT_EQ(LastSent(),
            "<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><ACCTNO>12345</ACCTNO></PKT>");

  Server("<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><RTN>OK</RTN></PKT>");
  EXPECT_TRUE(core.IsLogin());
  EXPECT_TRUE(core.IsCert());
  EXPECT_EQ(host.Log(), Texts{"hide"});
  EXPECT_EQ(LastSent(), "<PKT><GBN>6003</GBN><IDX>2</IDX><TRNO>2</TRNO></PKT>")
      << "at once, not at a tick";
  EXPECT_TRUE(Delivered().empty());

  Server("<PKT><GBN>6003</GBN><IDX>2</IDX><TRNO>2</TRNO><DATA>005930|10\n</DATA></PKT>");
  EXPECT_EQ(Delivered(),
            (Texts{"<PKT><GBN>8003</GBN><EVT_SEQ>1</EVT_SEQ><HOLD_STOCK>005930</HOLD_STOCK></PKT>",
                   "<PKT><GBN>1003</GBN><IDX>101</IDX><DATA>005930|10\n</DATA></PKT>"}));
}

// A refusal shows a box with only an OK button and leaves both flags false.
TEST_F(GatewayTest, RefusedAccountIsToldAndKeepsTheLoginState) {
  const std::string refusal = "box:모의투자에 먼저 참가 신청을 해 주세요!:ok";
  const auto account = std::make_unique<Packet>("<PKT><GBN>2</GBN><ACCT>1</ACCT></PKT>");
  core.OnPacketMessage(2, account.get());
  Server("<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><RTN>NO</RTN></PKT>");
  EXPECT_FALSE(core.IsLogin());
  EXPECT_FALSE(core.IsCert());
  EXPECT_EQ(host.Log(), Texts{refusal});

  core.OnPacketMessage(2, account.get());
  // TRNO 2, because the first check used 1. The acceptance sends the holdings query with TRNO 3,
  // so the next check goes out with TRNO 4.
  Server("<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>2</TRNO><RTN>OK</RTN></PKT>");
  core.OnPacketMessage(2, account.get());
  // Lowercase "ok" counts as a refusal: only the exact text OK is accepted. Cert is cleared again,
  // but login stays set.
  Server("<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>4</TRNO><RTN>ok</RTN></PKT>");
  EXPECT_TRUE(core.IsLogin()) << "never cleared";
  EXPECT_FALSE(core.IsCert());
  EXPECT_EQ(host.Log().back(), refusal);
  // The holdings query was never answered, so nothing reaches the client.
  EXPECT_TRUE(Delivered().empty());
}

// An announcement splits ACCTNO on '|' and skips empty tokens. It pads each account on the left
// with zeros to nine digits, so 1234 becomes 000001234, and leaves longer ones as they are. It
// then shows the account step and sends nothing.
TEST(Results, AccountListIsPaddedAndSkipsEmptyTokens) {
  const struct {
    const char* acctno;
    Texts log;
  } cases[] = {
      {"1234|123456789", {"account:000001234", "account:123456789", "step"}},
      {"|1234||1234567890|", {"account:000001234", "account:1234567890", "step"}},
      {"", {"step"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.acctno);
    Rig rig;
    rig.Server(std::string("<PKT><GBN>6001</GBN><ACCTNO>") + c.acctno +
               "</ACCTNO><ATSMONEY>1</ATSMONEY></PKT>");
    EXPECT_EQ(rig.host.Log(), c.log);
    EXPECT_TRUE(rig.host.Sent().empty());
  }
}

// Once logged in, a fresh announcement re-checks the stored account 777 instead of showing the
// list. TRNO is 3, after check 1 and holdings query 2.
TEST_F(GatewayTest, ReconnectionChecksTheAccountAgainWithoutTheView) {
  const auto account = std::make_unique<Packet>("<PKT><GBN>2</GBN><ACCT>777</ACCT></PKT>");
  core.OnPacketMessage(2, account.get());
  Server("<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><RTN>OK</RTN></PKT>");
  host.ClearRecords();

  Server("<PKT><GBN>6001</GBN><ACCTNO>1|2</ACCTNO></PKT>");
  EXPECT_TRUE(host.Log().empty()) << "no account list, no account step";
  EXPECT_EQ(host.Sent(),
            Texts{"<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>3</TRNO><ACCTNO>777</ACCTNO></PKT>"});
}

// Each announcement clears the list before adding, so a repeat leaves one copy of each account and
// a newer list replaces the old one.
TEST_F(GatewayTest, AnnouncementAnsweredAgainDuringTheAccountStepListsEachAccountOnce) {
  Server("<PKT><GBN>6001</GBN><ACCTNO>1234|123456789</ACCTNO></PKT>");
  // The link dropped and came back before any account was checked.
  Server("<PKT><GBN>6001</GBN><ACCTNO>1234|123456789</ACCTNO></PKT>");
  EXPECT_EQ(host.Accounts(), (Texts{"000001234", "123456789"}));
  Server("<PKT><GBN>6001</GBN><ACCTNO>55</ACCTNO></PKT>");
  EXPECT_EQ(host.Accounts(), Texts{"000000055"}) << "the server's latest list, nothing older";
}

// The account is submitted from inside ShowAccountStep, during the announcement's own dispatch,
// and its check must go out at once with TRNO 1.
TEST_F(GatewayTest, SingleAccountSubmittedFromTheAccountStepIsCheckedAtOnce) {
  // The view submits a lone account from inside ShowAccountStep.
  host.onShowAccountStep = [this] {
    const auto account = std::make_unique<Packet>("<PKT><GBN>2</GBN><ACCT>000001234</ACCT></PKT>");
    core.OnPacketMessage(2, account.get());
  };
  Server("<PKT><GBN>6001</GBN><ACCTNO>1234</ACCTNO></PKT>");
  EXPECT_EQ(
      host.Sent(),
      Texts{"<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><ACCTNO>000001234</ACCTNO></PKT>"});
}

// Notices with IDX 102 and 103 reach the client as GBN 1002 with RES ZM1. Their other fields are
// kept and GBN moves to the end. IDX 104 delivers nothing, and no notice here queues a query.
TEST_F(GatewayTest, NoticesBecomeOrderEvents) {
  Hello();
  Server("<PKT><GBN>6004</GBN><IDX>102</IDX><M>a</M></PKT>");
  Server("<PKT><GBN>6004</GBN><IDX>103</IDX></PKT>");
  Server("<PKT><GBN>6004</GBN><IDX>104</IDX></PKT>");
  EXPECT_EQ(Delivered(), (Texts{"<PKT><IDX>102</IDX><M>a</M><GBN>1002</GBN><RES>ZM1</RES></PKT>",
                                "<PKT><IDX>103</IDX><GBN>1002</GBN><RES>ZM1</RES></PKT>"}));
  EXPECT_EQ(core.QueryCount(), 0u);
  EXPECT_TRUE(host.Sent().empty());
}

// A trade notice (IDX 101) posts its SC1 event, pauses 10 ms, then queues a holdings query and an
// IDX 7 query. The ticks send these one at a time, with TRNO 1 and 2.
TEST_F(GatewayTest, TradeNoticeIsFollowedByHoldingsAndBalanceQueries) {
  Hello();
  host.ClearRecords();
  Server("<PKT><GBN>6004</GBN><IDX>101</IDX></PKT>");
  EXPECT_EQ(host.Log(), Texts{"sleep:10"});
  EXPECT_EQ(core.ToClientCount(), 1u) << "posted before the wait";
  EXPECT_EQ(core.QueryCount(), 2u);
  EXPECT_TRUE(host.Sent().empty());
  EXPECT_EQ(Delivered(), Texts{"<PKT><IDX>101</IDX><GBN>1002</GBN><RES>SC1</RES></PKT>"});

  Tick();
  Tick();
  EXPECT_EQ(host.Sent(), (Texts{"<PKT><GBN>6003</GBN><IDX>2</IDX><TRNO>1</TRNO></PKT>",
                                "<PKT><GBN>6003</GBN><IDX>7</IDX><TRNO>2</TRNO></PKT>"}));
  Server("<PKT><GBN>6003</GBN><IDX>7</IDX><TRNO>2</TRNO></PKT>");
  EXPECT_EQ(Delivered().back(), "<PKT><GBN>1003</GBN><IDX>104</IDX></PKT>") << "no CALL";
}

// The login message (1) drops every old ZME_ field from the config and keeps the rest. IDSAVE 1
// keeps the new ID. With AUTOLOGIN 1 as well, it also keeps the password, the certificate and the
// flag. AUTOLOGIN without IDSAVE keeps nothing new. The config is saved once, and nothing is sent.
TEST(Results, LoginSettingsKeepWhatTheUserChose) {
  const std::string before =
      "<PKT><ZME_ID>old</ZME_ID><ZME_PWD>oldpw</ZME_PWD><ZME_CERT>c0</ZME_CERT><ZME_AUTOLOGIN>1</"
      "ZME_AUTOLOGIN>"
      "<OTHER>k</OTHER></PKT>";
  const struct {
    int idSave, autoLogin;
    const char* after;
  } cases[] = {
      {1, 1,
       "<PKT><OTHER>k</OTHER><ZME_ID>kim</ZME_ID><ZME_PWD>pw</ZME_PWD><ZME_CERT>cp</ZME_CERT>"
       "<ZME_AUTOLOGIN>1</ZME_AUTOLOGIN></PKT>"},
      {1, 0, "<PKT><OTHER>k</OTHER><ZME_ID>kim</ZME_ID></PKT>"},
      {0, 1, "<PKT><OTHER>k</OTHER></PKT>"},
      {0, 0, "<PKT><OTHER>k</OTHER></PKT>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.idSave << c.autoLogin);
    Rig rig;
    rig.host.config.SetText(before);
    const auto login = std::make_unique<Packet>(
        "<PKT><GBN>1</GBN><ZME_ID>kim</ZME_ID><ZME_PWD>pw</ZME_PWD><ZME_CERT>cp</"
        "ZME_CERT><ZME_IDSAVE>" +
        std::to_string(c.idSave) + "</ZME_IDSAVE><ZME_AUTOLOGIN>" + std::to_string(c.autoLogin) +
        "</ZME_AUTOLOGIN></PKT>");
    EXPECT_EQ(rig.core.OnPacketMessage(1, login.get()), 0);
    EXPECT_EQ(rig.host.config.GetText(), c.after);
    EXPECT_EQ(rig.host.Log(), Texts{"save"});
    EXPECT_TRUE(rig.host.Sent().empty());
  }
}

// Message 1002 goes both to the server and to the client unchanged. Message 1006 goes to the
// server as a 6002 order with TRNO 1. Any other number is ignored and leaves its packet untouched.
TEST_F(GatewayTest, FrameMessagesForwardOrDispatchOrIgnore) {
  Hello();
  EXPECT_EQ(core.OnPacketMessage(1002, new Packet("<PKT><GBN>1002</GBN><RES>X</RES></PKT>")), 0);
  EXPECT_EQ(host.Sent(), Texts{"<PKT><GBN>1002</GBN><RES>X</RES></PKT>"});
  EXPECT_EQ(Delivered(), Texts{"<PKT><GBN>1002</GBN><RES>X</RES></PKT>"});

  EXPECT_EQ(core.OnPacketMessage(1006, new Packet("<PKT><GBN>1006</GBN><IDX>2</IDX></PKT>")), 0);
  EXPECT_EQ(LastSent(), "<PKT><IDX>2</IDX><GBN>6002</GBN><TRNO>1</TRNO></PKT>");

  const auto other = std::make_unique<Packet>("<PKT><GBN>1006</GBN><IDX>2</IDX></PKT>");
  EXPECT_EQ(core.OnPacketMessage(7, other.get()), 0);
  EXPECT_EQ(host.Sent().size(), 2u);
  EXPECT_EQ(other->GetText(), "<PKT><GBN>1006</GBN><IDX>2</IDX></PKT>");
}

}  // namespace
