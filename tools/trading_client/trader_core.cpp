/*
 * Turns ZMX deliveries into screen state and builds the request texts sent back to it. Free
 * functions cut list fields into rows and cells, parse numbers with thousands commas, and rebuild
 * them as grid rows whose numbers are grouped again. Model::OnDelivery reads GBN and either
 * handles the packet itself or passes it to OnAnswer or OnOrderResult, each of which returns an
 * Effect. Holdings, orders and the summary are replaced by each answer, while fills and messages
 * are only appended. Follow-up requests in an Effect keep the grids current after a login, a fill
 * or an accepted order.
 */
#include "tools/trading_client/trader_core.h"

#include <algorithm>
#include <charconv>

#include "packet/packet_list.h"

namespace trader {

namespace {

// A whole decimal number, thousands commas allowed; nothing otherwise.
std::optional<int64_t> Number(std::string_view text) {
  // Commas are dropped wherever they stand, so "1,2,3" reads as 123; from_chars takes a leading
  // '-' but no '+' or spaces, and the end-pointer check rejects trailing text such as "12주".
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  int64_t n = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size())
    return std::nullopt;
  return n;
}

std::string Cell(const std::vector<std::string>& cells, size_t i) {
  return i < cells.size() ? cells[i] : std::string();
}

// A missing or non-numeric cell counts as 0, so a malformed row still shows, with "0" in place of
// the number.
int64_t NumberCell(const std::vector<std::string>& cells, size_t i) {
  return Number(Cell(cells, i)).value_or(0);
}

// The rows of a list field, each cut into its cells; empty rows skipped.
std::vector<std::vector<std::string>> Table(std::string_view data) {
  std::vector<std::vector<std::string>> rows;
  // A trailing '\r' is cut so that CRLF-separated rows do not carry it into their last cell.
  for (auto row : zm::SplitTokens(data, zm::kRowSeparator)) {
    if (row.back() == '\r') row.remove_suffix(1);
    if (!row.empty()) rows.push_back(Cells(row));
  }
  return rows;
}

// IDX 1 to 4 are buy, sell, modify and cancel; any other value gives the generic word for order.
const char* SideName(int64_t idx) {
  switch (idx) {
    case 1:
      return "매수";
    case 2:
      return "매도";
    case 3:
      return "정정";
    case 4:
      return "취소";
    default:
      return "주문";
  }
}

// "매수 삼성전자(005930) 2주" for the lines and the messages page.
std::string OrderText(const Packet& p) {
  // A known code shows as name(code), an unknown one as the bare code, and no code as the side
  // alone; the quantity appears only when positive, e.g. IDX 2, CODE 000660, QTY 1500 gives "매도
  // SK하이닉스(000660) 1,500주".
  const std::string code = p.GetString("CODE", "");
  std::string text = SideName(p.GetInt64("IDX", 0));
  const std::string name = StockName(code);
  if (!code.empty()) text += " " + (name.empty() ? code : name + "(" + code + ")");
  if (p.GetInt64("QTY", 0) > 0) text += " " + Grouped(p.GetInt64("QTY", 0)) + "주";
  return text;
}

// An Effect that only carries the script line: no list flagged, no requests.
Model::Effect Line(std::string line) {
  Model::Effect e;
  e.line = std::move(line);
  return e;
}

}  // namespace

const std::vector<Stock>& Stocks() {
  static const std::vector<Stock> kStocks = {
      {"005930", "삼성전자"},
      {"000660", "SK하이닉스"},
      {"035420", "NAVER"},
      {"005380", "현대차"},
  };
  return kStocks;
}

std::string StockName(std::string_view code) {
  for (const Stock& s : Stocks())
    if (code == s.code) return s.name;
  return {};
}

// The magnitude is taken in uint64_t so INT64_MIN does not overflow on negation; a comma goes
// before digit i when the digits left are a multiple of three, e.g. 1234567 gets commas before i=1
// (6 left) and i=4 (3 left).
std::string Grouped(int64_t n) {
  const bool negative = n < 0;
  const std::string digits = std::to_string(negative ? 0 - uint64_t(n) : uint64_t(n));
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// Stepping by CharLength keeps a separator-valued trail byte of a double-byte character from
// splitting a cell. The last cell is added after the loop, so "" yields one empty cell, and min
// guards a step that overshoots the end.
std::vector<std::string> Cells(std::string_view row) {
  std::vector<std::string> cells;
  size_t start = 0, pos = 0;
  while (pos < row.size()) {
    if (row[pos] == zm::kCellSeparator) {
      cells.emplace_back(row.substr(start, pos - start));
      start = ++pos;
      continue;
    }
    pos += zm::CharLength(row, pos);
  }
  cells.emplace_back(row.substr(start, std::min(pos, row.size()) - start));
  return cells;
}

std::vector<Packet> HoldingRows(std::string_view data) {
  std::vector<Packet> rows;
  for (const auto& cells : Table(data)) {
    // VALUE is computed from the parsed numbers, so an unreadable quantity or price makes it 0.
    const int64_t qty = NumberCell(cells, 2), price = NumberCell(cells, 3);
    Packet row(0);
    row.AddString("CODE", Cell(cells, 0));
    row.AddString("NAME", Cell(cells, 1));
    row.AddString("QTY", Grouped(qty));
    row.AddString("PRICE", Grouped(price));
    row.AddString("VALUE", Grouped(qty * price));
    rows.push_back(row);
  }
  return rows;
}

std::vector<Packet> OrderRows(std::string_view data) {
  std::vector<Packet> rows;
  for (const auto& cells : Table(data)) {
    Packet row(0);
    row.AddString("ODRNO", Cell(cells, 0));
    row.AddString("CODE", Cell(cells, 1));
    row.AddString("NAME", Cell(cells, 2));
    row.AddString("GUBUN", Cell(cells, 3));
    row.AddString("QTY", Grouped(NumberCell(cells, 4)));
    row.AddString("PRICE", Grouped(NumberCell(cells, 5)));
    rows.push_back(row);
  }
  return rows;
}

std::optional<Summary> ParseSummary(std::string_view data1) {
  const auto rows = Table(data1);
  // Only the first row counts, and it must have exactly three cells, each a number.
  if (rows.empty() || rows[0].size() != 3) return std::nullopt;
  const auto cash = Number(rows[0][0]), value = Number(rows[0][1]), total = Number(rows[0][2]);
  if (!cash || !value || !total) return std::nullopt;
  return Summary{*cash, *value, *total};
}

namespace request {

// A bare 1001 packet with no fields.
std::string LoginState() { return Packet(1001).GetText(); }

std::string Query(int idx) {
  Packet p(1003);
  p.AddInt64("IDX", idx);
  return p.GetText();
}

std::string Order(bool buy, std::string_view code, int64_t qty) {
  Packet p(1006);
  p.AddInt64("IDX", buy ? 1 : 2);
  p.AddString("CODE", code);
  p.AddInt64("QTY", qty);
  // Buy and sell carry HOCODE "00"; Cancel sends none.
  p.AddString("HOCODE", "00");
  return p.GetText();
}

std::string Cancel(int64_t odrno, std::string_view code, int64_t qty) {
  Packet p(1006);
  p.AddInt64("IDX", 4);
  p.AddInt64("ODRNO", odrno);
  p.AddString("CODE", code);
  p.AddInt64("QTY", qty);
  return p.GetText();
}

}  // namespace request

Model::Effect Model::OnDelivery(unsigned data, std::string_view text) {
  const Packet p{std::string(text)};
  const int64_t gbn = p.GetInt64("GBN", 0);
  // Events flag no list: 8003 only records HOLD_STOCK, and the rows arrive with the answer that
  // follows.
  if (data == kEventData) {
    Effect e;
    if (gbn == 8003) {
      // The holdings answer follows this event; the grid takes its rows.
      hold_stock_ = p.GetString("HOLD_STOCK", "");
      e.line = "event holdings " + hold_stock_;
    } else {
      e.line = "event " + std::to_string(gbn);
    }
    return e;
  }
  if (data != kPacketData) return Line("ignored " + std::to_string(data));
  // ERR 1 names an order by its text for 1006 and a query by its IDX otherwise.
  if (p.GetInt64("ERR", 0) == 1) {
    // The request could not go to the server.
    Effect e;
    e.messages = true;
    const std::string what =
        gbn == 1006 ? OrderText(p) : "조회 " + std::to_string(p.GetInt64("IDX", 0));
    AddMessage("전송실패", "서버에 보내지 못했습니다: " + what, p);
    e.line = "error " + std::to_string(gbn) + " " + what;
    return e;
  }
  switch (gbn) {
    case 1001: {
      Effect e;
      const bool login = p.GetInt64("IsLogin", 0) == 1;
      e.line = "login " + std::to_string(login ? 1 : 0);
      // Only the change from logged out to logged in asks for holdings, orders and the account; a
      // repeated login report sends nothing, and a logout resets login_ so the next login fills
      // the screen again.
      if (login && !login_) {
        // Logged in: the screen fills itself.
        e.login = true;
        e.requests = {request::Query(101), request::Query(103), request::Query(104)};
      }
      login_ = login;
      return e;
    }
    case 1003:
      return OnAnswer(p);
    case 1006:
      return OnOrderResult(p);
    case 1002: {
      Effect e;
      const std::string res = p.GetString("RES", "");
      // SC1 and ZM1 are fills, appended as rows, and each one re-queries holdings and orders.
      if (res == "SC1" || res == "ZM1") {
        Packet row(0);
        row.AddString("RES", res);
        for (const char* field : {"ODRNO", "CODE"}) row.AddString(field, p.GetString(field, ""));
        row.AddString("NAME", StockName(p.GetString("CODE", "")));
        row.AddString("GUBUN", p.GetString("GUBUN", ""));
        row.AddString("QTY", Grouped(p.GetInt64("QTY", 0)));
        row.AddString("PRICE", Grouped(p.GetInt64("PRICE", 0)));
        fills_.push_back(row);
        e.fills = true;
        e.line = "fill " + res + " " + p.GetString("ODRNO", "") + " " + p.GetString("GUBUN", "") +
                 " " + p.GetString("CODE", "") + " " + p.GetString("QTY", "") + " " +
                 p.GetString("PRICE", "");
        // After every fill: the holdings and the orders of the day again.
        e.requests = {request::Query(101), request::Query(103)};
      } else {
        // SC2 and SC3: a modify or a cancel went through.
        e.messages = true;
        // Any RES other than SC1 and ZM1, empty included, lands here; only SC3 is labelled as a
        // cancel, and all others as a modify.
        AddMessage(res == "SC3" ? "취소확인" : "정정확인",
                   "주문번호 " + p.GetString("ODRNO", "") + " " + OrderText(p), p);
        e.line = "confirmed " + res + " " + p.GetString("ODRNO", "");
        e.requests = {request::Query(103)};
      }
      return e;
    }
    case 1004: {
      Effect e;
      e.messages = true;
      const std::string code = p.GetString("R_CODE", ""), msg = p.GetString("R_MSG", "");
      AddMessage(code, msg + " (" + OrderText(p) + ")", p);
      e.line = "refused " + code + " " + msg;
      return e;
    }
    default:
      return Line("ignored " + std::to_string(gbn));
  }
}

// 101 replaces the holdings and, only when DATA1 parses, the summary; 103 replaces the orders; 104
// sets account and summary, unreadable numbers as 0, and a row under four cells changes nothing
// but still gives the answer line.
Model::Effect Model::OnAnswer(const Packet& p) {
  Effect e;
  const int64_t idx = p.GetInt64("IDX", 0);
  e.line = "answer " + std::to_string(idx);
  switch (idx) {
    case 101:
      holdings_ = HoldingRows(p.GetString("DATA", ""));
      e.holdings = true;
      if (auto s = ParseSummary(p.GetString("DATA1", ""))) {
        summary_ = *s;
        e.account = true;
      }
      break;
    case 103:
      orders_ = OrderRows(p.GetString("DATA", ""));
      e.orders = true;
      break;
    case 104: {
      // account|cash|valuation|total
      const auto rows = Table(p.GetString("DATA", ""));
      if (rows.empty() || rows[0].size() < 4) break;
      account_ = rows[0][0];
      summary_ = {NumberCell(rows[0], 1), NumberCell(rows[0], 2), NumberCell(rows[0], 3)};
      e.account = true;
      break;
    }
    default:
      break;
  }
  return e;
}

Model::Effect Model::OnOrderResult(const Packet& p) {
  Effect e;
  const int64_t idx = p.GetInt64("IDX", 0);
  e.line = "order " + std::to_string(idx) + " " + p.GetString("RESULT", "") + " " +
           p.GetString("ODRNO", "");
  // Only an accepted buy or sell re-queries the orders; a cancel waits for its 1002 confirmation,
  // which asks for them.
  if (idx == 1 || idx == 2) e.requests = {request::Query(103)};
  return e;
}

// Each message row keeps the CODE of the packet it concerns, empty when that packet has none.
void Model::AddMessage(std::string_view kind, std::string_view text, const Packet& about) {
  Packet row(0);
  row.AddString("KIND", kind);
  row.AddString("MSG", text);
  row.AddString("CODE", about.GetString("CODE", ""));
  messages_.push_back(row);
}

}  // namespace trader
