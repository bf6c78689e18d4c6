/*
 * Checks the list helpers of the packet layer: splitting rows and cells in a way that drops empty
 * tokens and keeps double-byte characters whole, and the owning queue, list and map that take over
 * raw Packet pointers. FirstCellsJoined splits on the row separator, takes the first non-empty
 * cell of each row with NextToken and joins those cells with commas, so each table row states
 * which first cells survive. The ownership test pops, takes or replaces pointers and checks what
 * stays counted. The thread test has two producers push while the main thread pops until every
 * packet is accounted for.
 */
#include "packet/packet_list.h"

#include <gtest/gtest.h>

#include <thread>

#include "packet/packet.h"

namespace {

using zm::SplitTokens;

std::string FirstCellsJoined(std::string_view data) {
  std::vector<std::string_view> firsts;
  for (auto row : SplitTokens(data, zm::kRowSeparator)) {
    size_t pos = 0;
    // A row that holds no cell at all adds nothing, so input made only of separators yields an
    // empty string.
    if (auto cell = zm::NextToken(row, zm::kCellSeparator, pos)) firsts.push_back(*cell);
  }
  return zm::JoinComma(firsts);
}

TEST(PacketListText, SeparatorsAreSkipped) {
  const struct {
    const char* data;
    const char* firsts;
  } cases[] = {
      {"K1|A|10\n\nK2|B|5\n", "K1,K2"},
      {"K1|A|10\nK2|B|5", "K1,K2"},
      {"\n\nK1||A\n\n\nK2|B\n\n", "K1,K2"},
      {"|X|Y", "X"},
      {"", ""},
      {"\n\n|\n", ""},
      {"가|나\n다", "가,다"},
  };
  // The row text is streamed as the failure message, so a failing case names its input.
  for (const auto& c : cases) EXPECT_EQ(FirstCellsJoined(c.data), c.firsts) << c.data;

  // A trail byte equal to "|" would end a cell in a plain scan; code page 949
  // has none, so show the rule with the row separator's neighbour bytes.
  EXPECT_EQ(SplitTokens<char>("a||b|", '|'), (std::vector<std::string_view>{"a", "b"}));
  // With 'A' as the separator, 0x81 acts as a lead byte, so the 0x41 after it stays inside the
  // token; only the unpaired 'A' in the middle splits, which gives two copies of the pair.
  EXPECT_EQ(SplitTokens<char>("\x81\x41"
                              "A\x81\x41",
                              'A'),
            (std::vector<std::string_view>{"\x81\x41", "\x81\x41"}));
  // The char16_t form splits one code unit at a time and drops empty tokens the same way.
  EXPECT_EQ(SplitTokens<char16_t>(u"|가||나|", u'|'),
            (std::vector<std::u16string_view>{u"가", u"나"}));
}

TEST(PacketCollections, OwnershipMovesWithThePointer) {
  zm::OwningQueue<Packet> queue;
  // A non-null sentinel shows that a failed TryPop leaves its out-parameter as it was.
  Packet* out = reinterpret_cast<Packet*>(0x1);
  EXPECT_FALSE(queue.TryPop(out));
  EXPECT_EQ(out, reinterpret_cast<Packet*>(0x1));  // untouched
  queue.Push(new Packet(1));
  queue.Push(new Packet(2));
  ASSERT_TRUE(queue.TryPop(out));
  EXPECT_EQ(out->GetInt64("GBN", 0), 1);
  delete out;
  EXPECT_EQ(queue.Size(), 1u);  // the rest is deleted with the queue

  zm::OwningList<Packet> list;
  // TakeFront on an empty list returns nullptr instead of failing.
  EXPECT_EQ(list.TakeFront(), nullptr);
  for (int k = 1; k <= 3; ++k) list.Append(new Packet(k));
  // The unique_ptr takes ownership of the front packet; the list keeps the other two, now indexed
  // from 0.
  std::unique_ptr<Packet> front(list.TakeFront());
  EXPECT_EQ(front->GetInt64("GBN", 0), 1);
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_EQ(list[0].GetInt64("GBN", 0), 2);

  zm::OwningMap<Packet> map;
  map.Set(-5, new Packet(5));
  // A negative key and the int64 maximum are both accepted as keys.
  map.Set(INT64_MAX, new Packet(6));
  map.Set(INT64_MAX, new Packet(7));  // replaced one is deleted
  EXPECT_EQ(map.Find(INT64_MAX)->GetInt64("GBN", 0), 7);
  // Take on an absent key returns nullptr; Take on a present key hands the pointer out and drops
  // the entry, which leaves only the INT64_MAX entry.
  EXPECT_EQ(map.Take(99), nullptr);
  std::unique_ptr<Packet> taken(map.Take(-5));
  EXPECT_EQ(taken->GetInt64("GBN", 0), 5);
  EXPECT_EQ(map.Size(), 1u);
}

TEST(PacketCollections, QueueAcrossThreadsLosesNothing) {
  zm::OwningQueue<Packet> queue;
  constexpr int kPerThread = 2000;
  std::thread a([&] {
    for (int i = 0; i < kPerThread; ++i) queue.Push(new Packet(i));
  });
  std::thread b([&] {
    for (int i = 0; i < kPerThread; ++i) queue.Push(new Packet(kPerThread + i));
  });
  int taken = 0;
  int64_t sum = 0;
  // The consumer busy-polls TryPop until it has seen all 4000 packets, so a lost push keeps the
  // loop running and a duplicated one changes the sum.
  while (taken < 2 * kPerThread) {
    Packet* p = nullptr;
    if (!queue.TryPop(p)) continue;
    sum += p->GetInt64("GBN", 0);
    delete p;
    ++taken;
  }
  a.join();
  b.join();
  // Kinds 0 to 3999 each appear once, so the sum is 4000 * 3999 / 2 = 7998000.
  EXPECT_EQ(sum, int64_t{2 * kPerThread} * (2 * kPerThread - 1) / 2);
}

}  // namespace
