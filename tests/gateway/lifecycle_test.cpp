#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "tests/gateway/fake_host.h"

namespace {

using Texts = std::vector<std::string>;
using namespace std::chrono_literals;

TEST_F(GatewayTest, DeliveredPacketsAreRetiredAndReleasedBeyond100) {
  Hello();
  core.PostToClient(new Packet("<PKT><GBN>1002</GBN></PKT>"));
  core.DeliveryPass();
  EXPECT_EQ(host.Delivered().size(), 1u);
  EXPECT_EQ(core.ToClientCount(), 0u);
  EXPECT_EQ(core.RetiredCount(), 2u) << "the delivered one and the empty first message";

  for (int i = 0; i < 998; ++i) core.RetirePacket(new Packet(1002));
  ASSERT_EQ(core.RetiredCount(), 1000u);
  // A burst retired faster than the passes run is worked off in one pass,
  // keeping the newest 100.
  core.DeliveryPass();
  EXPECT_EQ(core.RetiredCount(), 100u);
  core.DeliveryPass();
  EXPECT_EQ(core.RetiredCount(), 100u);
}

TEST_F(GatewayTest, TeardownReleasesEveryCollectionAndDeliversNothingAfterwards) {
  Hello();
  Client("<PKT><GBN>1003</GBN><IDX>101</IDX></PKT>");
  Client("<PKT><GBN>1003</GBN><IDX>102</IDX></PKT>");
  Client("<PKT><GBN>1006</GBN><IDX>1</IDX></PKT>");
  Client("<PKT><GBN>1007</GBN></PKT>");
  Client("<PKT><GBN>1001</GBN></PKT>");
  Server("<PKT><GBN>999</GBN></PKT>");
  ASSERT_EQ(core.QueryCount(), 2u);
  ASSERT_EQ(core.PendingCount(), 2u);
  ASSERT_EQ(core.ToClientCount(), 1u);
  ASSERT_EQ(core.RetiredCount(), 2u);
  host.ClearRecords();

  core.Shutdown();
  EXPECT_EQ(host.Log(), (Texts{"tick-stopped", "windows-destroyed"}));
  EXPECT_EQ(core.QueryCount(), 0u);
  EXPECT_EQ(core.PendingCount(), 0u);
  EXPECT_EQ(core.ToClientCount(), 0u);
  EXPECT_EQ(core.RetiredCount(), 0u);

  // Afterwards nothing is sent to the server or reaches the client.
  Client("<PKT><GBN>1003</GBN><IDX>103</IDX></PKT>");
  Tick();
  Client("<PKT><GBN>1001</GBN></PKT>");
  EXPECT_EQ(core.SendEventToClient(Packet(8003)), -1);
  core.DeliveryPass();
  EXPECT_TRUE(host.Sent().empty());
  EXPECT_TRUE(host.Deliveries().empty());
  EXPECT_EQ(core.ToClientCount(), 0u);
}

TEST_F(GatewayTest, DeliveryThreadDeliversUntilShutdown) {
  host.realSleep = true;
  Hello();
  core.Start();
  EXPECT_TRUE(core.IsRunning());
  for (int i = 0; i < 5; ++i) Client("<PKT><GBN>1001</GBN></PKT>");
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       host.Deliveries().size() < 5 && std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(host.Deliveries().size(), 5u);
  core.Shutdown();
  EXPECT_FALSE(core.IsRunning());
  core.PostToClient(new Packet(1002));
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(host.Deliveries().size(), 5u);
}

TEST(Lifecycle, CoreLeftRunningStopsItsThreadWhenDestroyed) {
  FakeHost host;
  host.realSleep = true;
  {
    CGatewayCore core(host);
    core.Start();
    core.PostToClient(new Packet(1002));
    core.RetirePacket(new Packet(1002));
    while (host.sleeps == 0) std::this_thread::sleep_for(1ms);
  }
  // The thread was joined, not left behind: the host hears nothing more.
  const int calls = host.sleeps;
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(host.sleeps, calls);
}

// The refused account check's box runs its message loop inside a dispatch,
// with the gateway lock held. A close arriving there (the client's 2137 or
// the tray's exit) while a delivery waits for that lock must not wait for
// the delivery thread: that thread waits for the lock the closing thread
// holds. The close only stops the thread; the teardown afterwards joins it.
TEST(Lifecycle, CloseInsideTheRefusalBoxWhileADeliveryWaitsDoesNotDeadlock) {
  FakeHost host;
  host.realSleep = true;
  CGatewayCore core(host);
  core.OnCopyData(kClient, CD_PACKET, nullptr, 0);
  core.Start();

  bool gaveUp = false;
  host.onBox = [&] {
    // The client's request, answered while the box is open: its delivery
    // waits for the lock this thread holds.
    const size_t retired = core.RetiredCount();
    core.OnCopyData(kClient, CD_PACKET, "<PKT><GBN>1001</GBN></PKT>", 27);
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (core.ToClientCount() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(1ms);
    ASSERT_EQ(core.ToClientCount(), 0u) << "the delivery thread never took the packet";
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(host.Deliveries().empty()) << "delivered while the lock was held";

    core.Close();  // WM_CLOSE, handled by the box's message loop on this thread

    // The waiting delivery gives up and retires its packet, lock or no lock.
    while (core.RetiredCount() == retired && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(1ms);
    gaveUp = core.RetiredCount() > retired;
  };

  // The whole scenario on a thread of its own, so that a deadlock fails the
  // test instead of hanging it.
  auto scenario = std::async(std::launch::async, [&] {
    const auto account = std::make_unique<Packet>("<PKT><GBN>2</GBN><ACCT>1</ACCT></PKT>");
    core.OnPacketMessage(2, account.get());
    core.DispatchPacket(
        new Packet("<PKT><GBN>6003</GBN><IDX>1</IDX><TRNO>1</TRNO><RTN>NO</RTN></PKT>"));
    core.Shutdown();  // the frame's teardown, where no lock is held
  });
  if (scenario.wait_for(30s) != std::future_status::ready) {
    std::fprintf(stderr,
                 "deadlock: the close waited for the delivery thread, which waited for the lock\n");
    std::abort();
  }
  EXPECT_TRUE(gaveUp) << "the delivery kept waiting for the lock after the close";
  EXPECT_FALSE(core.IsRunning());
  EXPECT_TRUE(host.Deliveries().empty());
  EXPECT_EQ(core.ToClientCount() + core.RetiredCount() + core.PendingCount(), 0u);
}

// A tick that waits for the lock during the close gives up as well: the
// teardown stops the tick and waits for its callback to return.
TEST(Lifecycle, TickWaitingForTheLockGivesUpOnClose) {
  FakeHost host;
  CGatewayCore core(host);
  core.SetRequestTick(5);
  core.OnCopyData(kClient, CD_PACKET, "<PKT><GBN>1003</GBN><IDX>101</IDX></PKT>", 41);
  std::unique_lock<CGatewayCore::Lock> held(core.GatewayLock());
  auto tick = std::async(std::launch::async, [&] { core.OnRequestTick(5); });
  EXPECT_EQ(tick.wait_for(50ms), std::future_status::timeout)
      << "the tick waits while the gateway runs";
  core.Close();
  EXPECT_EQ(tick.wait_for(10s), std::future_status::ready)
      << "the tick kept waiting after the close";
  held.unlock();
  EXPECT_TRUE(host.Sent().empty());
  EXPECT_EQ(core.QueryCount(), 1u);
}

// The user-interface side (client requests and server answers), the request
// tick and the delivery thread all at once.
TEST(Lifecycle, ThreeThreadsAtOnce) {
  constexpr std::uint32_t kTick = 9;
  constexpr int kRounds = 40;
  FakeHost host;
  host.realSleep = true;
  CGatewayCore core(host);
  core.SetRequestTick(kTick);
  core.OnCopyData(kClient, CD_PACKET, nullptr, 0);
  core.Start();

  std::atomic<bool> ticking{true};
  std::thread tick([&] {
    while (ticking) {
      core.OnRequestTick(kTick);
      std::this_thread::sleep_for(1ms);
    }
  });

  // Rows enough that the holdings event and its answer take several chunks.
  std::string rows;
  for (int i = 0; i < 800; ++i) rows += "K" + std::to_string(100000 + i) + "|x|1\n";

  size_t answered = 0;
  auto answerSent = [&] {
    const auto sent = host.Sent();
    for (; answered < sent.size(); ++answered) {
      const Packet out(sent[answered]);
      const std::string trno = std::to_string(out.GetInt64("TRNO", 0));
      const std::string idx = std::to_string(out.GetInt64("IDX", 0));
      if (out.GetInt64("GBN", 0) == 6002)
        core.DispatchPacket(
            new Packet("<PKT><GBN>6002</GBN><IDX>" + idx + "</IDX><TRNO>" + trno +
                       "</TRNO><RESULT>OK</RESULT><AMNY>1</AMNY><ODRNO>2</ODRNO></PKT>"));
      else
        core.DispatchPacket(new Packet("<PKT><GBN>6003</GBN><IDX>" + idx + "</IDX><TRNO>" + trno +
                                       "</TRNO><DATA>" + rows + "</DATA></PKT>"));
    }
  };

  const int queries[] = {101, 102, 103};
  for (int round = 0; round < kRounds; ++round) {
    core.OnCopyData(kClient, CD_PACKET, "<PKT><GBN>1006</GBN><IDX>1</IDX></PKT>", 39);
    const std::string query =
        "<PKT><GBN>1003</GBN><IDX>" + std::to_string(queries[round % 3]) + "</IDX></PKT>";
    core.OnCopyData(kClient, CD_PACKET, query.c_str(), query.size() + 1);
    answerSent();
    if (round % 8 == 0) core.DispatchPacket(new Packet("<PKT><GBN>6004</GBN><IDX>101</IDX></PKT>"));
    std::this_thread::sleep_for(1ms);
  }
  for (auto deadline = std::chrono::steady_clock::now() + 60s;
       (core.QueryCount() || core.PendingCount() || core.ToClientCount()) &&
       std::chrono::steady_clock::now() < deadline;) {
    answerSent();
    std::this_thread::sleep_for(2ms);
  }
  ticking = false;
  tick.join();
  core.Shutdown();

  EXPECT_EQ(core.PendingCount(), 0u);
  EXPECT_FALSE(host.Interleaved());
  size_t orders = 0, events = 0, holdings = 0;
  for (const auto& d : host.Deliveries()) {
    const Packet p(d.text);
    EXPECT_EQ(d.text.rfind("<PKT>", 0), 0u);
    EXPECT_EQ(d.text.size() - d.text.rfind("</PKT>"), 6u);
    if (d.dwData == CD_EVENT) ++events;
    if (p.GetInt64("GBN", 0) == 1006) ++orders;
    if (p.GetInt64("GBN", 0) == 1003 && p.GetInt64("IDX", 0) == 101) ++holdings;
  }
  EXPECT_EQ(orders, static_cast<size_t>(kRounds));
  EXPECT_GT(events, 0u);
  EXPECT_EQ(events, holdings) << "every holdings answer has its event";
}

}  // namespace
