/*
 * Simulates a trading account for the demo server. Answer dispatches each request packet by its
 * GBN field to the announcement, query or order handlers, which share the cash, holdings, current
 * prices, order list and settings rows. Query and order requests first step the prices, so each of
 * them may see new prices. After construction, Fill is the only code that changes cash and
 * holdings and appends orders; Order reads that order back to build its result and fill notice.
 * List replies are '|'-joined rows, one per line.
 */
#include "tools/demo_server/trading.h"

#include <algorithm>

namespace demo {

namespace {

const char* const kRefused = "주문이 거부되었습니다";

// Joins cells with '|' and nothing else, so a cell holding '|' would split its row.
std::string Row(std::initializer_list<std::string> cells) {
  std::string row;
  for (const auto& c : cells) {
    if (!row.empty()) row += '|';
    row += c;
  }
  return row;
}

std::string Str(int64_t n) { return std::to_string(n); }

// The price steps of the exchange: a walk moves by whole steps.
int64_t TickSize(int64_t price) {
  if (price < 50'000) return 50;
  if (price < 200'000) return 100;
  if (price < 500'000) return 500;
  return 1'000;
}

}  // namespace

// Example: "12345" becomes "000012345"; nine or more characters come back unchanged.
std::string PadAccount(const std::string& account) {
  return account.size() >= 9 ? account : std::string(9 - account.size(), '0') + account;
}

MockExchange::MockExchange(const Options& options)
    : options_(options),
      cash_(options.cash),
      random_state_(static_cast<uint64_t>(options.moving_prices)) {
  // Holdings are filtered against FindStock, so later code can dereference FindStock(code) for
  // every held code.
  for (const Stock& s : kStocks) prices_[s.code] = s.price;
  // Only listed stocks, and none of 0.
  for (const auto& [code, qty] : options.holdings)
    if (FindStock(code) && qty > 0) holdings_[code] = qty;
}

// Every listed code is present in prices_ from construction on, so 0 only comes back for unlisted
// codes.
int64_t MockExchange::Price(const std::string& code) const {
  auto it = prices_.find(code);
  return it == prices_.end() ? 0 : it->second;
}

// splitmix64: the same walk for the same seed on every machine.
uint64_t MockExchange::NextRandom() {
  uint64_t z = (random_state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Each stock moves -2 to +2 steps of its tick, never below ten ticks.
void MockExchange::MovePrices() {
  if (!options_.moving_prices) return;
  for (auto& [code, price] : prices_) {
    // The remainder 0..4 minus 2 gives -2..+2. One number is drawn per stock in the map's code
    // order, so the same seed repeats the same walk.
    const int64_t steps = static_cast<int64_t>(NextRandom() % 5) - 2;
    const int64_t tick = TickSize(price);
    // The price is first floored to its tick and then moved. Example: 71,500 has tick 100, and
    // steps -2 give 71,300. The floor of ten ticks keeps every price positive, which the divisions
    // in Fill and Order rely on.
    price = std::max(price / tick * tick + steps * tick, 10 * tick);
  }
}

const MockExchange::Stock MockExchange::kStocks[4] = {
    {"005930", "삼성전자", 71'500},
    {"000660", "SK하이닉스", 128'000},
    {"035420", "NAVER", 215'000},
    {"005380", "현대차", 187'000},
};

const MockExchange::Stock* MockExchange::FindStock(const std::string& code) {
  for (const Stock& s : kStocks)
    if (code == s.code) return &s;
  return nullptr;
}

int64_t MockExchange::Holding(const std::string& code) const {
  auto it = holdings_.find(code);
  return it == holdings_.end() ? 0 : it->second;
}

std::vector<Packet> MockExchange::Answer(const Packet& request) {
  // Only queries (6003) and orders (6002) advance the walk. The announcement, the echo and the
  // keep-alive leave prices as they are.
  switch (request.GetInt64("GBN", 0)) {
    case 6001:
      return Announcement();
    case 6003:
      MovePrices();
      return Query(request);
    case 6002:
      MovePrices();
      return Order(request);
    case 1007:
      return {request};  // pass-through: echoed with its TRNO
    case 900000:
      // Keep-alives are only counted, for KeepAlives(); they get no reply.
      ++keep_alives_;
      return {};
    default:
      return {};
  }
}

std::vector<Packet> MockExchange::Announcement() const {
  Packet p(6001);
  std::string accounts;
  // The accounts are sent as given, unpadded, joined by '|'.
  for (const auto& a : options_.accounts) accounts += (accounts.empty() ? "" : "|") + a;
  p.AddString("ACCTNO", accounts);
  p.AddInt64("ATSMONEY", cash_);
  return {p};
}

std::string MockExchange::HoldingRows() const {
  std::string rows;
  for (const auto& [code, qty] : holdings_) {
    if (qty <= 0) continue;
    rows += Row({code, FindStock(code)->name, Str(qty), Str(Price(code))}) + '\n';
  }
  return rows;
}

std::string MockExchange::OrderRows() const {
  std::string rows;
  for (const auto& o : orders_)
    rows += Row({Str(o.odrno), o.code, FindStock(o.code)->name, o.buy ? "매수" : "매도", Str(o.qty),
                 Str(o.price)}) +
            '\n';
  return rows;
}

// cash | value of the holdings | total
std::string MockExchange::SummaryRow() const {
  int64_t value = 0;
  // Holdings are valued at the current, possibly moved, price.
  for (const auto& [code, qty] : holdings_) value += qty * Price(code);
  return Row({Str(cash_), Str(value), Str(cash_ + value)});
}

std::vector<Packet> MockExchange::Query(const Packet& request) const {
  const int64_t idx = request.GetInt64("IDX", 0);
  Packet p(6003);
  p.AddInt64("IDX", idx);
  p.AddString("TRNO", request.GetString("TRNO", ""));
  switch (idx) {
    case 1: {  // account check
      const std::string acct = request.GetString("ACCTNO", "");
      const bool known =
          std::any_of(options_.accounts.begin(), options_.accounts.end(),
                      [&](const std::string& a) { return PadAccount(a) == acct || a == acct; });
      // The account matches in either its raw or its zero-padded form. refuse_accounts refuses
      // even a known account.
      p.AddString("RTN", known && !options_.refuse_accounts ? "OK" : "등록되지 않은 계좌입니다");
      break;
    }
    case 2:  // holdings
      p.AddString("DATA", HoldingRows());
      p.AddString("DATA1", SummaryRow());
      break;
    case 3:  // orders of the day
      p.AddString("DATA", OrderRows());
      break;
    case 4:  // fills, with the account summary
      p.AddString("DATA", OrderRows());
      p.AddString("DATA1", SummaryRow());
      break;
    case 5: {  // settings
      std::string rows;
      for (const auto& s : settings_) rows += s + '\n';
      p.AddString("DATA", rows);
      break;
    }
    case 7: {  // balance
      const std::string acct =
          options_.accounts.empty() ? "" : PadAccount(options_.accounts.front());
      p.AddString("DATA", acct + '|' + SummaryRow() + '\n');
      break;
    }
    default:
      break;
  }
  return {p};
}

std::string MockExchange::Fill(bool buy, const std::string& code, int64_t qty) {
  if (!FindStock(code)) return "종목코드를 확인해 주세요";
  if (qty <= 0) return "주문수량을 확인해 주세요";
  const int64_t price = Price(code);
  // Cash limits a buy to whole shares. Example: 1,000,000 at 71,500 allows 13 shares, so an order
  // for 14 is refused.
  if (buy && qty > cash_ / price) return "주문가능금액이 부족합니다";
  if (!buy && qty > Holding(code)) return "매도가능수량이 부족합니다";
  cash_ += buy ? -qty * price : qty * price;
  holdings_[code] += buy ? qty : -qty;
  // A sold-out holding is removed, so it leaves the holdings rows and the map holds no zero
  // entries.
  if (holdings_[code] == 0) holdings_.erase(code);
  orders_.push_back({next_odrno_++, code, buy, qty, price});
  return {};
}

std::vector<Packet> MockExchange::Order(const Packet& request) {
  const int64_t idx = request.GetInt64("IDX", 0);
  Packet p(6002);
  p.AddInt64("IDX", idx);
  p.AddString("TRNO", request.GetString("TRNO", ""));
  // A refusal text in the request itself overrides refuse_orders and skips all handling below.
  std::string refusal = request.GetString("ZMDEMO_REFUSE", "");
  if (refusal.empty() && options_.refuse_orders) refusal = kRefused;

  const std::string code = request.GetString("CODE", "005930");
  const int64_t qty = request.GetInt64("QTY", 0);
  std::vector<Packet> out;
  if (refusal.empty()) {
    switch (idx) {
      case 1:
      case 2: {
        // IDX 1 buys and IDX 2 sells.
        refusal = Fill(idx == 1, code, qty);
        if (!refusal.empty()) break;
        // Fill returned no refusal, so it has just appended this order.
        const auto& o = orders_.back();
        p.AddInt64("AMNY", o.qty * o.price);
        p.AddInt64("ODRNO", o.odrno);
        Packet notice(6004);  // the fill, pushed right after the result
        notice.AddInt64("IDX", 101);
        notice.AddInt64("ODRNO", o.odrno);
        notice.AddString("CODE", o.code);
        notice.AddString("GUBUN", o.buy ? "매수" : "매도");
        notice.AddInt64("QTY", o.qty);
        notice.AddInt64("PRICE", o.price);
        out.push_back(notice);
        break;
      }
      case 3:
      case 4:
        // IDX 3 and 4 only echo the order number and change no state.
        p.AddString("ODRNO", request.GetString("ODRNO", ""));
        break;
      case 5:
      case 6:
      case 7:
        // Each row is seq|idx|code, and Query IDX 5 lists these rows.
        settings_.push_back(Row({Str(next_seq_), Str(idx), code}));
        p.AddInt64("SEQ", next_seq_++);
        break;
      case 8: {  // how many the cash buys
        // The code is checked first because Price gives 0 for an unknown code, and dividing by it
        // would fail.
        p.AddInt64("QTY", FindStock(code) ? cash_ / Price(code) : 0);
        break;
      }
      default:
        refusal = "지원하지 않는 요청입니다";
        break;
    }
  }
  p.AddString("RESULT", refusal.empty() ? "OK" : refusal);
  // The result goes first, so a fill notice always follows its result.
  out.insert(out.begin(), p);
  return out;
}

}  // namespace demo
