/*
 * Turns the demo server's command line into an Options value. ParseOptions reads the arguments
 * once, left to right: options that take a value consume the next argument, and numbers, lists and
 * holdings each go through the helpers above. Options not given keep their defaults, a repeated
 * option overwrites the earlier one, and parsing stops at the first bad argument with `error`
 * filled.
 */
#include "tools/demo_server/options.h"

#include <charconv>
#include <string_view>

#include "packet/packet_list.h"

namespace demo {

namespace {

template <class Int>
bool ReadNumber(std::string_view text, Int& out) {
  // The whole text must be one number. from_chars fails on empty text or a value too big for Int,
  // the end-pointer test rejects trailing characters as in "12x", and the sign test rejects a
  // parsed "-5".
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && out >= 0;
}

std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> out;
  for (auto token : zm::SplitTokens(text, sep)) out.emplace_back(token);
  return out;
}

// "005930:100,000660:30" → {005930: 100, 000660: 30}
bool ReadHoldings(std::string_view text, std::map<std::string, int64_t>& out) {
  // The defaults are dropped first, so a given --holdings replaces them wholly; on a false return
  // `out` keeps the items before the bad one.
  out.clear();
  for (const auto& item : Split(text, ',')) {
    const size_t colon = item.find(':');
    int64_t qty = 0;
    // Rejected are an item without a colon, one that starts with it (no code), and a quantity that
    // is empty, negative or not a number, so "005930:" fails in ReadNumber.
    if (colon == std::string::npos || colon == 0 ||
        !ReadNumber(std::string_view(item).substr(colon + 1), qty))
      return false;
    // A code given twice keeps its last quantity: "A:1,A:2" gives {A: 2}.
    out[item.substr(0, colon)] = qty;
  }
  return true;
}

}  // namespace

std::string Usage() {
  return "usage: zm_demo_server [options]\n"
         "  --port N            listen on 127.0.0.1:N (default 8484; 0 picks a free port)\n"
         "  --accounts A|B|C    account numbers sent in answer to the announcement\n"
         "  --cash N            starting cash of the mock account (default 10000000)\n"
         "  --holdings C:Q,...  the stocks held at start (default 005930:10)\n"
         "  --moving-prices SEED  prices walk at random (seeded) a step before every\n"
         "                      answered query and order; 0, the default, keeps them fixed\n"
         "faults:\n"
         "  --refuse            hold the port without listening: every connect is refused\n"
         "  --close-after N     close the link after N packets received\n"
         "  --split             write every frame in 1-byte pieces\n"
         "  --garbage           put text before \"<PKT>\" in every frame\n"
         "  --stray-frames      send a frame without \"<PKT>\" before every answer\n"
         "  --no-end            send answers without \"</PKT>\"\n"
         "  --flood N           start every link with N bytes of a frame that never ends\n"
         "  --delay MS          send answers MS milliseconds late\n"
         "  --no-answer K,...   never answer kinds K (GBN, or GBN/IDX such as 6003/2)\n"
         "  --wrong-trno        answer with a TRNO that matches no request\n"
         "  --bad-utf8          end every answer with a field ZMDEMO_BAD of bytes that\n"
         "                      are not UTF-8 (a stray lead byte just before its end tag)\n"
         "  --refuse-orders     refuse every order and setting (6002); a request field\n"
         "                      ZMDEMO_REFUSE refuses that one with its text\n"
         "  --refuse-accounts   refuse every account check (6003 IDX 1)\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument as the value and moves `i` past it, so the loop does not read it
    // again as an option.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    // Generic over the field's type, so --port parses as int and --cash as int64_t, each with that
    // type's own overflow limit.
    auto number = [&](auto& out) {
      std::string_view v;
      if (!value(v)) return false;
      if (ReadNumber(v, out)) return true;
      error = std::string(arg) + ": not a number: " + std::string(v);
      return false;
    };
    std::string_view v;
    bool ok = true;
    // The range test runs only after a successful parse; a port above 65535 leaves `error` empty
    // and gets the generic message below.
    if (arg == "--port")
      ok = number(o.port) && o.port <= 65535;
    else if (arg == "--cash")
      ok = number(o.cash);
    else if (arg == "--moving-prices")
      ok = number(o.moving_prices);
    else if (arg == "--holdings")
      ok = value(v) && ReadHoldings(v, o.holdings);
    else if (arg == "--close-after")
      ok = number(o.close_after);
    else if (arg == "--flood")
      ok = number(o.flood);
    else if (arg == "--delay")
      ok = number(o.delay_ms);
    else if (arg == "--accounts")
      ok = value(v) && !(o.accounts = Split(v, '|')).empty();
    else if (arg == "--no-answer")
      ok = value(v) && !(o.no_answer = Split(v, ',')).empty();
    else if (arg == "--refuse")
      o.refuse = true;
    else if (arg == "--split")
      o.split = true;
    else if (arg == "--garbage")
      o.garbage = true;
    else if (arg == "--stray-frames")
      o.stray_frames = true;
    else if (arg == "--no-end")
      o.no_end = true;
    else if (arg == "--wrong-trno")
      o.wrong_trno = true;
    else if (arg == "--bad-utf8")
      o.bad_utf8 = true;
    else if (arg == "--refuse-orders")
      o.refuse_orders = true;
    else if (arg == "--refuse-accounts")
      o.refuse_accounts = true;
    else {
      error = "unknown option " + std::string(arg);
      return false;
    }
    // A message already set by the lambdas is kept; only failures without one get this wording.
    if (!ok) {
      if (error.empty()) error = "bad value for " + std::string(arg);
      return false;
    }
  }
  return true;
}

}  // namespace demo
