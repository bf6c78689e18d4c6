// The trading screen's model, without windows: what it asks ZMX.exe for, and
// what it makes of every packet ZMX delivers (holdings, account summary,
// fills, orders of the day, messages). Texts are in the ANSI code page, as
// they travel between the screen and ZMX. The screen shows the rows; the
// model tells it which lists changed and which requests to send next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packet/packet.h"

namespace trader {

// The stocks the screen offers in its combo.
struct Stock {
  const char* code;
  const char* name;
};
const std::vector<Stock>& Stocks();
// The name of a listed stock; empty for an unknown code.
std::string StockName(std::string_view code);

// 1234567 → "1,234,567"; the grid reads such a text back as a number.
std::string Grouped(int64_t n);

// The cells of one row of a list field, empty cells kept: "a||c" has three.
std::vector<std::string> Cells(std::string_view row);

// Holdings rows, from the DATA of the answer to holdings query 101:
// code|name|quantity|price per line. As grid rows: CODE, NAME, QTY, PRICE,
// VALUE (quantity × price); numbers grouped by thousands.
std::vector<Packet> HoldingRows(std::string_view data);
// Orders of the day, from the DATA of query 103: order number|code|name|
// side|quantity|price per line. As grid rows: ODRNO, CODE, NAME, GUBUN, QTY,
// PRICE.
std::vector<Packet> OrderRows(std::string_view data);

// The account bar: account number and cash|valuation|total.
struct Summary {
  int64_t cash = 0;
  int64_t value = 0;
  int64_t total = 0;
  bool operator==(const Summary&) const = default;
};
// DATA1 of queries 101 and 102: cash|valuation|total; nothing when it is not
// three numbers.
std::optional<Summary> ParseSummary(std::string_view data1);

// The requests the screen sends.
namespace request {
std::string LoginState();                                               // 1001
std::string Query(int idx);                                             // 1003 with IDX
std::string Order(bool buy, std::string_view code, int64_t qty);        // 1006 IDX 1 or 2
std::string Cancel(int64_t odrno, std::string_view code, int64_t qty);  // 1006 IDX 4
}  // namespace request

inline constexpr unsigned kPacketData = 2027;  // WM_COPYDATA dwData of answers
inline constexpr unsigned kEventData = 2144;   // ... of events

class Model {
 public:
  // What one delivery changed, and what to ask for because of it.
  struct Effect {
    bool login = false;    // the login state changed
    bool account = false;  // account number or summary
    bool holdings = false;
    bool fills = false;
    bool orders = false;
    bool messages = false;
    std::vector<std::string> requests;
    // The event as one readable line (the --script output).
    std::string line;
  };

  // One joined delivery of ZMX: its dwData and text.
  Effect OnDelivery(unsigned data, std::string_view text);

  bool IsLogin() const { return login_; }
  const std::string& Account() const { return account_; }
  const Summary& GetSummary() const { return summary_; }
  const std::string& HoldStock() const { return hold_stock_; }
  // Grid rows.
  const std::vector<Packet>& Holdings() const { return holdings_; }
  const std::vector<Packet>& Fills() const { return fills_; }
  const std::vector<Packet>& Orders() const { return orders_; }
  const std::vector<Packet>& Messages() const { return messages_; }

 private:
  Effect OnAnswer(const Packet& p);
  Effect OnOrderResult(const Packet& p);
  void AddMessage(std::string_view kind, std::string_view text, const Packet& about);

  bool login_ = false;
  std::string account_;
  Summary summary_;
  std::string hold_stock_;
  std::vector<Packet> holdings_;
  std::vector<Packet> fills_;
  std::vector<Packet> orders_;
  std::vector<Packet> messages_;
};

}  // namespace trader
