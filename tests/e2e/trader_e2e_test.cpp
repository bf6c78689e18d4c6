// The trading screen end to end: the demo server, ZMX.exe and zm_trader.exe
// under Wine, driven by real clicks and keystrokes on the virtual display
// (xdotool). The screen's --script lines tell where its zones lie on screen
// and what its grids show.
#include <filesystem>
#include <map>
#include <regex>
#include <thread>

#include "tests/e2e/fixture.h"

namespace e2e {
namespace {

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int X() const { return (left + right) / 2; }
  int Y() const { return (top + bottom) / 2; }
  int Height() const { return bottom - top; }
  int Width() const { return right - left; }
};

void Xdo(const std::string& args) {
  const std::string command = "xdotool " + args;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void ClickAt(int x, int y) {
  Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

class TraderEndToEnd : public ZmxEndToEnd {
 protected:
  void SetUp() override {
    ZmxEndToEnd::SetUp();
    if (IsSkipped()) return;
    if (!fs::exists(kWindowsBuild / "bin" / "zm_trader.exe"))
      GTEST_SKIP() << "no zm_trader.exe in the build";
    // The folder layout the screen expects: the programs in bin/, the combo
    // arrow in images/buttons/.
    fs::create_directories(dir_ / "bin");
    for (const char* file :
         {"ZMX.exe", "ZMCommDEC.dll", "ZMXLive.exe", "zm_trader.exe", "ZMZone.dll"})
      fs::copy_file(kWindowsBuild / "bin" / file, dir_ / "bin" / file,
                    fs::copy_options::overwrite_existing);
    const fs::path arrow = kWindowsBuild / "images" / "buttons" / "combo.bmp";
    if (fs::exists(arrow)) {
      fs::create_directories(dir_ / "images" / "buttons");
      fs::copy_file(arrow, dir_ / "images" / "buttons" / "combo.bmp",
                    fs::copy_options::overwrite_existing);
    }
  }

  Process& StartTrader(int seq) {
    trader_ = &StartWine("bin/zm_trader.exe",
                         {"--script", "--port", port_, "--seq", std::to_string(seq)});
    return *trader_;
  }

  // What the screen said, when a test failed.
  void TearDown() override {
    if (HasFailure() && trader_) {
      std::string said;
      for (const auto& l : trader_->History())
        if (!l.starts_with("layout ")) said += "  " + l + "\n";
      ADD_FAILURE() << "the screen's lines:\n" << said;
    }
    ZmxEndToEnd::TearDown();
  }

  Process* trader_ = nullptr;

  // Started, logged in and showing the holdings.
  Process& LoggedIn(int seq) {
    Process& t = StartTrader(seq);
    EXPECT_TRUE(t.WaitFor("login 1", kStart)) << "no login";
    EXPECT_TRUE(t.WaitFor("grid holdings ", kStep)) << "no holdings";
    return t;
  }

  // The latest place of every zone the screen reported.
  static std::map<std::string, Box> Layout(const Process& p) {
    std::map<std::string, Box> out;
    static const std::regex line("^layout (\\S+) (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)");
    for (const auto& l : p.History()) {
      std::smatch m;
      if (std::regex_search(l, m, line))
        out[m[1]] = Box{std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
    }
    return out;
  }

  void Click(const Process& p, const std::string& zone) {
    const auto layout = Layout(p);
    auto it = layout.find(zone);
    ASSERT_NE(it, layout.end()) << "no layout line for " << zone;
    ClickAt(it->second.X(), it->second.Y());
    std::this_thread::sleep_for(milliseconds(150));
  }

  // Picks a stock from the combo's drop-down list (items 20 pixels high,
  // right under the combo) and types the quantity into the edit.
  void ChooseStockAndQuantity(const Process& p, int item, const std::string& qty) {
    Click(p, "combo");
    std::this_thread::sleep_for(milliseconds(300));
    const Box combo = Layout(p).at("combo");
    ClickAt(combo.left + 30, combo.bottom + 20 * item + 10);
    std::this_thread::sleep_for(milliseconds(300));
    Click(p, "qty");
    Xdo("key --delay 20 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
        "BackSpace");
    Xdo("type --delay 60 " + qty);
  }

  // The order: buy (or sell) side, then the order button.
  void Order(const Process& p, bool buy) {
    Click(p, buy ? "buy" : "sell");
    Click(p, "order");
  }
};

TEST_F(TraderEndToEnd, LoginShowsHoldingsAndABuyByClicksIsFilledAndRefreshed) {
  Process& server = StartServer();
  Process& t = StartTrader(201);
  ASSERT_TRUE(t.WaitFor("login 1", kStart)) << "no login";
  EXPECT_TRUE(t.WaitFor(U8(u8"grid holdings 1: 005930|삼성전자|10|71,500|715,000"), kStep));
  EXPECT_TRUE(t.WaitFor("account 012345678 10000000 715000 10715000 login 1", kStep));

  // SK하이닉스 is the second item; 3 typed.
  ChooseStockAndQuantity(t, 1, "3");
  Order(t, true);
  EXPECT_TRUE(server.WaitFor(
      "recv <PKT><IDX>1</IDX><CODE>000660</CODE><QTY>3</QTY><HOCODE>00</HOCODE><GBN>6002</GBN>",
      kStep));
  EXPECT_TRUE(t.WaitFor(U8(u8"grid fills 1: SC1|1001|000660|SK하이닉스|매수|3|128,000"), kStep));
  EXPECT_TRUE(
      t.WaitFor(U8(u8"grid holdings 2: 000660|SK하이닉스|3|128,000|384,000 ; 005930|"), kStep));
}

TEST_F(TraderEndToEnd, RefusedOrderShowsItsKoreanMessageOnTheMessagesPage) {
  StartServer();
  Process& t = LoggedIn(202);
  // 1000 shares of SK하이닉스 cost more than the cash.
  ChooseStockAndQuantity(t, 1, "1000");
  Order(t, true);
  EXPECT_TRUE(t.WaitFor(
      U8(u8"grid messages 1: 매수실패|주문가능금액이 부족합니다 (매수 SK하이닉스(000660) 1,000주)"),
      kStep));
  // The messages page shows it.
  Click(t, "tab2");
  EXPECT_TRUE(t.WaitFor("tab 2", kStep));
}

TEST_F(TraderEndToEnd, CancelSendsTheSelectedOrdersNumber) {
  Process& server = StartServer();
  Process& t = LoggedIn(203);
  ChooseStockAndQuantity(t, 0, "2");
  Order(t, true);
  ChooseStockAndQuantity(t, 2, "1");
  Order(t, true);
  Click(t, "tab1");
  ASSERT_TRUE(
      t.WaitFor(U8(u8"grid orders 2: 1001|005930|삼성전자|매수|2|71,500 ; 1002|035420|"), kStep));
  // The second order is selected and cancelled.
  Click(t, "orders.row1");
  ASSERT_TRUE(t.WaitFor("sel 1", kStep));
  Click(t, "cancel");
  EXPECT_TRUE(server.WaitFor(
      "recv <PKT><IDX>4</IDX><ODRNO>1002</ODRNO><CODE>035420</CODE><QTY>1</QTY><GBN>6002</GBN>",
      kStep));
  EXPECT_TRUE(t.WaitFor("confirmed SC3 1002", kStep));
}

TEST_F(TraderEndToEnd, QuantityHeaderSortsByNumber) {
  StartServer({"--holdings", "005930:4,000660:100,035420:30"});
  Process& t = StartTrader(204);
  ASSERT_TRUE(t.WaitFor("grid holdings 3: 000660|", kStart));
  Click(t, "holdings.QTY");
  // As text "4" would come first; as numbers 100, 30, 4.
  EXPECT_TRUE(
      t.WaitFor(U8(u8"grid holdings 3: 000660|SK하이닉스|100|128,000|12,800,000 ; "
                   u8"035420|NAVER|30|215,000|6,450,000 ; 005930|삼성전자|4|71,500|286,000"),
                kStep));
  Click(t, "holdings.QTY");
  EXPECT_TRUE(t.WaitFor(U8(u8"grid holdings 3: 005930|삼성전자|4|"), kStep)) << "ascending";
}

TEST_F(TraderEndToEnd, ResizeScalesTheZonesAndTheSplitterMovesTheBoundary) {
  StartServer();
  Process& t = LoggedIn(205);
  const auto before = Layout(t);
  const Box client = before.at("client");
  // A quarter larger, by the window system (the screen is 1280 wide).
  const std::string id =
      "$(xdotool search --name '^" + U8(u8"주마로-모의투자") + "$' | sort -n | tail -n1)";
  Xdo("windowsize " + id + " " + std::to_string(client.Width() * 5 / 4) + " " +
      std::to_string(client.Height() * 5 / 4));
  ASSERT_TRUE(t.WaitFor("size ", kStep));
  std::this_thread::sleep_for(milliseconds(500));
  const auto after = Layout(t);
  for (const char* zone : {"holdings", "tabs", "combo", "order"}) {
    SCOPED_TRACE(zone);
    EXPECT_NEAR(after.at(zone).Width(),
                before.at(zone).Width() * after.at("client").Width() / client.Width(), 3);
    EXPECT_NEAR(after.at(zone).Height(),
                before.at(zone).Height() * after.at("client").Height() / client.Height(), 3);
  }

  // The bar dragged 60 pixels up: the holdings shrink, the tabs grow.
  const Box bar = after.at("splitter");
  // A person's pace: the platform's move loop starts after the press.
  const auto pause = [] { std::this_thread::sleep_for(milliseconds(250)); };
  Xdo("mousemove " + std::to_string(bar.X()) + " " + std::to_string(bar.Y()) + " mousedown 1");
  pause();
  Xdo("mousemove " + std::to_string(bar.X()) + " " + std::to_string(bar.Y() - 30));
  pause();
  Xdo("mousemove " + std::to_string(bar.X()) + " " + std::to_string(bar.Y() - 60));
  pause();
  Xdo("mouseup 1");
  ASSERT_TRUE(t.WaitFor("split ", kStep)) << "the boundary did not move";
  std::this_thread::sleep_for(milliseconds(300));
  const auto dragged = Layout(t);
  EXPECT_NEAR(dragged.at("holdings").bottom, after.at("holdings").bottom - 60, 4);
  EXPECT_NEAR(dragged.at("tabs").top, after.at("tabs").top - 60, 4);
  EXPECT_EQ(dragged.at("tabs").bottom, after.at("tabs").bottom);
}

TEST_F(TraderEndToEnd, ClosingTheWindowEndsZmxThroughItsCloseMessage) {
  Process& server = StartServer();
  Process& live = StartWine("ZMXLive.exe", {"--max-ms", "180000"});
  Process& t = LoggedIn(206);
  const std::vector<std::string> icon{
      "--title", "Wine System Tray", "--child", "0", "--timeout", "20000", "--rect"};
  ASSERT_EQ(RunTool("zm_probe.exe", icon).code, 0) << "no icon in the notification area";
  // Alt+F4 on the screen: its window closes, and ZMX with it.
  Click(t, "account");
  Xdo("key alt+F4");
  EXPECT_TRUE(t.WaitFor("zmx-exited 0", kStart));
  EXPECT_TRUE(t.WaitFor("closed", kStep));
  EXPECT_TRUE(t.Wait(kStep).has_value()) << "the screen did not end";
  EXPECT_TRUE(server.WaitFor("closed", kStep));
  EXPECT_TRUE(live.Wait(kStep).has_value()) << "ZMXLive.exe was not ended";
  std::vector<std::string> gone = icon;
  gone[5] = "0";
  EXPECT_EQ(RunTool("zm_probe.exe", gone).code, 1) << "the icon stayed";
}

TEST_F(TraderEndToEnd, ExitFromTheTrayMenuEndsTheScreenAndZmx) {
  Process& server = StartServer();
  Process& t = LoggedIn(207);
  const std::vector<std::string> icon{
      "--title", "Wine System Tray", "--child", "0", "--timeout", "20000", "--rect"};
  const ToolResult where = RunTool("zm_probe.exe", icon);
  std::smatch m;
  const std::string text = where.Text();
  ASSERT_TRUE(std::regex_search(text, m, std::regex("rect (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)")))
      << "no icon in the notification area";
  // "주마로 종료" in the icon's menu: ZMX asks the screen (2137), which ends
  // and asks ZMX back.
  Xdo("mousemove " + std::to_string((std::stoi(m[1]) + std::stoi(m[3])) / 2) + " " +
      std::to_string((std::stoi(m[2]) + std::stoi(m[4])) / 2) + " click 3");
  const ToolResult menu =
      RunTool("zm_probe.exe", {"--class", "#32768", "--timeout", "10000", "--rect"});
  const std::string menuText = menu.Text();
  ASSERT_TRUE(
      std::regex_search(menuText, m, std::regex("rect (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)")))
      << "no menu opened";
  ClickAt((std::stoi(m[1]) + std::stoi(m[3])) / 2, (std::stoi(m[2]) + std::stoi(m[4])) / 2);
  EXPECT_TRUE(t.WaitFor("2137", kStep));
  EXPECT_TRUE(t.WaitFor("zmx-exited 0", kStart));
  EXPECT_TRUE(t.WaitFor("closed", kStep));
  EXPECT_TRUE(t.Wait(kStep).has_value()) << "the screen did not end";
  EXPECT_TRUE(server.WaitFor("closed", kStep));
}

}  // namespace
}  // namespace e2e
