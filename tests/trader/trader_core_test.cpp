// The trading screen's model: the rows it makes of ZMX's answers, the
// requests it sends, and what a whole session of deliveries does to it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tools/trading_client/trader_core.h"

namespace {

using trader::Model;

// Turns each row into its packet text, in order, so a whole list can be compared in one EXPECT_EQ
// and a failure prints every row's text.
std::vector<std::string> Texts(const std::vector<Packet>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.GetText());
  return out;
}

// The input mixes "\r\n" with blank lines, yet exactly two rows are expected, so neither blank
// lines nor a trailing carriage return may make a row or reach a field. VALUE is quantity times
// price, grouped: 12 × 71500 = 858,000 and 2 × 128000 = 256,000.
TEST(TraderRows, HoldingsAndOrdersFromListFields) {
  EXPECT_EQ(
      Texts(trader::HoldingRows("005930|삼성전자|12|71500\r\n\n000660|SK하이닉스|2|128000\n\n")),
      (std::vector<std::string>{"<PKT><GBN>0</GBN><CODE>005930</CODE><NAME>삼성전자</NAME><QTY>12</"
                                "QTY><PRICE>71,500</PRICE>"
                                "<VALUE>858,000</VALUE></PKT>",
                                "<PKT><GBN>0</GBN><CODE>000660</CODE><NAME>SK하이닉스</"
                                "NAME><QTY>2</QTY><PRICE>128,000</PRICE>"
                                "<VALUE>256,000</VALUE></PKT>"}));
  // A short or damaged row still makes a row; what is missing reads as 0.
  EXPECT_EQ(Texts(trader::HoldingRows("035420||x")),
            (std::vector<std::string>{
                "<PKT><GBN>0</GBN><CODE>035420</CODE><NAME></NAME><QTY>0</QTY><PRICE>0</PRICE>"
                "<VALUE>0</VALUE></PKT>"}));
  // An empty text makes no row at all, unlike a short text, which still makes one.
  EXPECT_TRUE(trader::HoldingRows("").empty());
  // Order rows read six fields: order number, code, name, side, quantity and price. Only the price
  // is grouped, and no VALUE column is added.
  EXPECT_EQ(Texts(trader::OrderRows("1001|005930|삼성전자|매수|2|71500\n")),
            (std::vector<std::string>{
                "<PKT><GBN>0</GBN><ODRNO>1001</ODRNO><CODE>005930</CODE><NAME>삼성전자</NAME>"
                "<GUBUN>매수</GUBUN><QTY>2</QTY><PRICE>71,500</PRICE></PKT>"}));
}

TEST(TraderRows, CellsNumbersAndSummary) {
  // Empty fields are kept, including a trailing one: "a||c|" gives four cells, the last of them
  // empty.
  EXPECT_EQ(trader::Cells("a||c|"), (std::vector<std::string>{"a", "", "c", ""}));
  EXPECT_EQ(trader::Cells("삼성전자|NAVER"), (std::vector<std::string>{"삼성전자", "NAVER"}));
  // LLONG_MIN has no positive int64 counterpart, so negating it would overflow; it must still come
  // out fully grouped.
  struct {
    int64_t n;
    const char* text;
  } const numbers[] = {
      {0, "0"},          {999, "999"},           {1000, "1,000"},
      {-1234, "-1,234"}, {1234567, "1,234,567"}, {LLONG_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& c : numbers) EXPECT_EQ(trader::Grouped(c.n), c.text);
  // Grouped numbers read back through the packet as numbers (the grid's sort).
  Packet p(0);
  p.AddString("QTY", trader::Grouped(1234567));
  EXPECT_EQ(p.GetInt64("QTY", 0), 1234567);

  // The three fields fill Summary in the order they appear.
  EXPECT_EQ(trader::ParseSummary("9857000|858000|10715000"),
            (trader::Summary{9857000, 858000, 10715000}));
  // Commas inside the numbers and a trailing newline are accepted.
  EXPECT_EQ(trader::ParseSummary("1,000|0|1,000\n"), (trader::Summary{1000, 0, 1000}));
  // Two or four fields, a non-number or an empty field each make ParseSummary return nothing,
  // which reads as false.
  for (const char* bad : {"", "1|2", "1|2|3|4", "a|2|3", "1||3"})
    EXPECT_FALSE(trader::ParseSummary(bad)) << bad;
}

// Texts are compared byte for byte. IDX says the kind: 1 buy, 2 sell, 4 cancel. Only new orders
// carry HOCODE 00; a cancel carries the order number instead.
TEST(TraderRequests, TextsSentToZmx) {
  EXPECT_EQ(trader::request::LoginState(), "<PKT><GBN>1001</GBN></PKT>");
  EXPECT_EQ(trader::request::Query(101), "<PKT><GBN>1003</GBN><IDX>101</IDX></PKT>");
  EXPECT_EQ(
      trader::request::Order(true, "005930", 2),
      "<PKT><GBN>1006</GBN><IDX>1</IDX><CODE>005930</CODE><QTY>2</QTY><HOCODE>00</HOCODE></PKT>");
  EXPECT_EQ(
      trader::request::Order(false, "000660", 1),
      "<PKT><GBN>1006</GBN><IDX>2</IDX><CODE>000660</CODE><QTY>1</QTY><HOCODE>00</HOCODE></PKT>");
  EXPECT_EQ(
      trader::request::Cancel(1001, "005930", 2),
      "<PKT><GBN>1006</GBN><IDX>4</IDX><ODRNO>1001</ODRNO><CODE>005930</CODE><QTY>2</QTY></PKT>");
}

// A session as ZMX delivers it: each step's line, the requests it causes and
// which lists it changes.
TEST(TraderModel, SessionOfDeliveries) {
  // A first login asks for these three. Going by the steps below, answer 101 changes the account
  // and holdings, 103 the orders, and 104 the account.
  const std::string q101 = trader::request::Query(101), q103 = trader::request::Query(103),
                    q104 = trader::request::Query(104);
  struct Step {
    // The COPYDATA kind: 2027 carries answers and fills, 2144 events, and 2028 is ignored.
    unsigned data;
    const char* text;
    const char* line;
    std::vector<std::string> requests;
    // An empty string means every flag must be false.
    const char* changed;  // letters: a account, h holdings, f fills, o orders, m messages, l login
  } const steps[] = {
      {2027, "<PKT><GBN>1001</GBN><IsLogin>0</IsLogin><CERT>0</CERT></PKT>", "login 0", {}, ""},
      {2027,
       "<PKT><GBN>1001</GBN><IsLogin>1</IsLogin><CERT>1</CERT></PKT>",
       "login 1",
       {q101, q103, q104},
       "l"},
      // Asked again: nothing to fill a second time.
      {2027, "<PKT><GBN>1001</GBN><IsLogin>1</IsLogin><CERT>1</CERT></PKT>", "login 1", {}, ""},
      {2144,
       "<PKT><GBN>8003</GBN><EVT_SEQ>1</EVT_SEQ><HOLD_STOCK>005930</HOLD_STOCK></PKT>",
       "event holdings 005930",
       {},
       ""},
      {2027,
       "<PKT><GBN>1003</GBN><IDX>101</IDX><DATA1>10000000|715000|10715000</DATA1>"
       "<DATA>005930|삼성전자|10|71500\n</DATA></PKT>",
       "answer 101",
       {},
       "ah"},
      {2027,
       "<PKT><GBN>1003</GBN><IDX>104</IDX><DATA>012345678|10000000|715000|10715000\n</DATA></PKT>",
       "answer 104",
       {},
       "a"},
      {2027,
       "<PKT><GBN>1006</GBN><IDX>1</IDX><CODE>005930</CODE><QTY>2</QTY><HOCODE>00</"
       "HOCODE><AMNY>143000</AMNY>"
       "<ODRNO>1001</ODRNO><RESULT>OK</RESULT></PKT>",
       "order 1 OK 1001",
       {q103},
       ""},
      {2027,
       "<PKT><IDX>101</IDX><ODRNO>1001</ODRNO><CODE>005930</CODE><GUBUN>매수</GUBUN><QTY>2</QTY>"
       "<PRICE>71500</PRICE><GBN>1002</GBN><RES>SC1</RES></PKT>",
       "fill SC1 1001 매수 005930 2 71500",
       {q101, q103},
       "f"},
      {2027,
       "<PKT><GBN>1003</GBN><IDX>103</IDX><DATA>1001|005930|삼성전자|매수|2|71500\n</DATA></PKT>",
       "answer 103",
       {},
       "o"},
      {2027,
       "<PKT><IDX>1</IDX><CODE>000660</CODE><QTY>1000</QTY><HOCODE>00</HOCODE><GBN>1004</GBN>"
       "<R_CODE>매수실패</R_CODE><R_MSG>주문가능금액이 부족합니다</R_MSG></PKT>",
       "refused 매수실패 주문가능금액이 부족합니다",
       {},
       "m"},
      {2027,
       "<PKT><GBN>1006</GBN><IDX>2</IDX><CODE>005930</CODE><QTY>1</QTY><ERR>1</ERR></PKT>",
       "error 1006 매도 삼성전자(005930) 1주",
       {},
       "m"},
      {2027,
       "<PKT><GBN>1002</GBN><IDX>4</IDX><ODRNO>1001</ODRNO><CODE>005930</CODE><QTY>2</"
       "QTY><RES>SC3</RES></PKT>",
       "confirmed SC3 1001",
       {q103},
       "m"},
      {2027,
       "<PKT><GBN>1002</GBN><IDX>102</IDX><RES>ZM1</RES><CODE>005930</CODE></PKT>",
       "fill ZM1   005930  ",
       {q101, q103},
       "f"},
      {2028, "<PKT><GBN>1001</GBN><IsLogin>0</IsLogin></PKT>", "ignored 2028", {}, ""},
      {2027, "<PKT><GBN>999</GBN></PKT>", "ignored 999", {}, ""},
  };
  // One model runs through every step, so each expectation depends on the steps before it. For
  // example, the third step's login asks for nothing because the second already did.
  Model m;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    const Model::Effect e = m.OnDelivery(s.data, s.text);
    EXPECT_EQ(e.line, s.line);
    EXPECT_EQ(e.requests, s.requests);
    const std::string changed = s.changed;
    EXPECT_EQ(e.account, changed.find('a') != std::string::npos);
    EXPECT_EQ(e.holdings, changed.find('h') != std::string::npos);
    EXPECT_EQ(e.fills, changed.find('f') != std::string::npos);
    EXPECT_EQ(e.orders, changed.find('o') != std::string::npos);
    EXPECT_EQ(e.messages, changed.find('m') != std::string::npos);
    EXPECT_EQ(e.login, changed.find('l') != std::string::npos);
  }
  // A delivery of another kind does not log the screen out.
  EXPECT_TRUE(m.IsLogin());
  // The account number is the first field of answer 104's DATA line.
  EXPECT_EQ(m.Account(), "012345678");
  EXPECT_EQ(m.GetSummary(), (trader::Summary{10000000, 715000, 10715000}));
  // HoldStock comes from the 8003 event, even though that step reported no changed list.
  EXPECT_EQ(m.HoldStock(), "005930");
  ASSERT_EQ(m.Holdings().size(), 1u);
  // Two fills: SC1, and ZM1, whose empty order number, side, quantity and price still make a row.
  ASSERT_EQ(m.Fills().size(), 2u);
  // The SC1 fill carried no NAME, yet its row has one, so the name must come from what the model
  // already holds, such as answer 101's holdings row.
  EXPECT_EQ(
      m.Fills()[0].GetText(),
      "<PKT><GBN>0</GBN><RES>SC1</RES><ODRNO>1001</ODRNO><CODE>005930</CODE><NAME>삼성전자</NAME>"
      "<GUBUN>매수</GUBUN><QTY>2</QTY><PRICE>71,500</PRICE></PKT>");
  // The single order comes from answer 103.
  ASSERT_EQ(m.Orders().size(), 1u);
  // Three messages, in arrival order: the refusal, the failed send of the sell (IDX 2, hence 매도)
  // and the cancel confirmation. The refused quantity 1000 appears grouped as 1,000.
  const auto messages = Texts(m.Messages());
  EXPECT_EQ(messages,
            (std::vector<std::string>{
                "<PKT><GBN>0</GBN><KIND>매수실패</KIND><MSG>주문가능금액이 부족합니다 "
                "(매수 SK하이닉스(000660) 1,000주)</MSG><CODE>000660</CODE></PKT>",
                "<PKT><GBN>0</GBN><KIND>전송실패</KIND><MSG>서버에 보내지 못했습니다: 매도 "
                "삼성전자(005930) 1주</MSG><CODE>005930</CODE></PKT>",
                "<PKT><GBN>0</GBN><KIND>취소확인</KIND><MSG>주문번호 1001 취소 삼성전자(005930) "
                "2주</MSG><CODE>005930</CODE></PKT>"}));
}

}  // namespace
