// The grid's display order and selection, natively: the fast sort against
// the plain insertion walk on random tables, the texts the grid is known by,
// and the selection following its row.
#include "zmzone/grid_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "grid_insertion_walk.h"

namespace {

using zm::GridOrderByNumber;
using zm::GridOrderByString;
using zm::GridRowOrder;
using zm::GridSelectionAfter;
using zm::testing::InsertionWalk;

// One row per value of the field NAME (and ID, so rows never look alike).
CPacketArray Rows(const std::vector<std::wstring>& values, const wchar_t* field = L"NAME") {
  CPacketArray rows;
  for (size_t i = 0; i < values.size(); ++i) {
    WPacket p(1003);
    p.AddInt64(L"ID", static_cast<int64_t>(i));
    p.AddString(field, values[i]);
    rows.push_back(p);
  }
  return rows;
}

std::vector<std::wstring> Shown(const CPacketArray& rows, const GridRowOrder& order,
                                const wchar_t* field = L"NAME") {
  std::vector<std::wstring> out;
  for (int i : order) out.push_back(rows[i].GetString(field, L"?"));
  return out;
}

// Tables with many ties, absent fields, commas, signs, junk after digits,
// Korean texts and characters on both sides of the surrogate range.
CPacketArray RandomTable(std::mt19937& rng, size_t n) {
  static const std::vector<std::wstring> texts = {
      L"",           L"A",      L"a",           L"AB",     L"B",         L"삼성전자", L"삼성",
      L"SK하이닉스", L"현대차", L"가",          L"각",     L"10",        L"9",        L"-5",
      L"1,200",      L"\uFF21", L"\U0001F600x", L"\uE000", L"\U00010000"};
  static const std::vector<std::wstring> numbers = {L"0",
                                                    L"1",
                                                    L"-1",
                                                    L"30",
                                                    L"4",
                                                    L"100",
                                                    L"1,200",
                                                    L"1200",
                                                    L" 42",
                                                    L"12abc",
                                                    L"-7,000",
                                                    L"",
                                                    L"abc",
                                                    L"9223372036854775808",
                                                    L"-9223372036854775809",
                                                    L"+5"};
  CPacketArray rows;
  for (size_t i = 0; i < n; ++i) {
    WPacket p(1003);
    p.AddInt64(L"ID", static_cast<int64_t>(i));
    if (rng() % 8) p.AddString(L"NAME", texts[rng() % texts.size()]);
    if (rng() % 8) p.AddString(L"QTY", numbers[rng() % numbers.size()]);
    if (rng() % 8) p.AddString(L"GRADE", texts[rng() % texts.size()]);
    rows.push_back(p);
  }
  return rows;
}

TEST(GridOrder, MatchesTheInsertionWalkOnRandomTables) {
  std::mt19937 rng(20261212);
  for (size_t n : {0, 1, 2, 3, 7, 40, 300}) {
    for (int round = 0; round < 5; ++round) {
      const CPacketArray rows = RandomTable(rng, n);
      for (const wchar_t* field : {L"NAME", L"QTY", L"GRADE", L"NONE", L"ID"}) {
        for (int order : {-1, 0, 1}) {
          SCOPED_TRACE(testing::Message() << "n=" << n << " field=" << field << " order=" << order);
          EXPECT_EQ(GridOrderByString(rows, field, order),
                    InsertionWalk(rows, field, order, false).origin);
          EXPECT_EQ(GridOrderByNumber(rows, field, order),
                    InsertionWalk(rows, field, order, true).origin);
        }
      }
    }
  }
}

TEST(GridOrder, RowsPlacedOneAtATimeLandWhereTheWalkPutsThem) {
  std::mt19937 rng(77);
  for (size_t n : {1, 5, 60, 250}) {
    const CPacketArray rows = RandomTable(rng, n);
    for (const wchar_t* field : {L"NAME", L"QTY", L"GRADE"}) {
      for (bool numeric : {false, true}) {
        for (int order : {-1, 0, 1}) {
          const zm::GridOrderKey key{field, numeric, order};
          CPacketArray display;
          GridRowOrder origin;
          for (size_t i = 0; i < rows.size(); ++i) {
            const size_t at = zm::GridInsertPosition(display, rows[i], key);
            display.insert(display.begin() + at, rows[i]);
            origin.insert(origin.begin() + at, static_cast<int>(i));
          }
          EXPECT_EQ(origin, InsertionWalk(rows, field, order, numeric).origin)
              << "n=" << n << " numeric=" << numeric << " order=" << order;
          EXPECT_EQ(origin, zm::GridOrderBy(rows, key));
        }
      }
    }
  }
}

TEST(GridOrder, DisplayIsCurrentOnlyWhileTheListHasJustGrown) {
  CPacketArray list = Rows({L"b", L"a", L"c"});
  const zm::GridOrderKey key{L"NAME", false, -1};
  const GridRowOrder origin = zm::GridOrderBy(list, key);
  CPacketArray display;
  for (int i : origin) display.push_back(list[i]);
  EXPECT_TRUE(zm::GridDisplayCurrent(display, origin, list));
  struct Change {
    const char* what;
    void (*apply)(CPacketArray&);
    bool current;
  };
  const Change changes[] = {
      {"appended", [](CPacketArray& l) { l.push_back(WPacket(7)); }, true},
      {"edited", [](CPacketArray& l) { l[1].SetString(L"NAME", L"z"); }, false},
      {"first erased", [](CPacketArray& l) { l.erase(l.begin()); }, false},
      {"prepended", [](CPacketArray& l) { l.insert(l.begin(), WPacket(7)); }, false},
      {"emptied", [](CPacketArray& l) { l.clear(); }, false},
  };
  for (const Change& c : changes) {
    CPacketArray changed = list;
    c.apply(changed);
    EXPECT_EQ(zm::GridDisplayCurrent(display, origin, changed), c.current) << c.what;
  }
}

TEST(GridOrder, KnownTexts) {
  struct Case {
    std::vector<std::wstring> values;
    bool numeric;
    int order;
    const wchar_t* field;
    std::vector<std::wstring> shown;
  };
  const Case cases[] = {
      // Text compares digit by digit; numbers by value.
      {{L"30", L"4", L"100"}, false, 1, L"NAME", {L"4", L"30", L"100"}},
      {{L"30", L"4", L"100"}, false, -1, L"NAME", {L"100", L"30", L"4"}},
      {{L"30", L"4", L"100"}, true, 1, L"NAME", {L"100", L"30", L"4"}},
      {{L"30", L"4", L"100"}, true, -1, L"NAME", {L"4", L"30", L"100"}},
      {{L"30", L"4", L"100"}, true, 0, L"NAME", {L"30", L"4", L"100"}},
      {{L"30", L"4", L"100"}, false, 0, L"NAME", {L"30", L"4", L"100"}},
      // A thousands comma is ignored by the number sort.
      {{L"1,200", L"300", L"-2,000", L"1,199"},
       true,
       1,
       L"NAME",
       {L"1,200", L"1,199", L"300", L"-2,000"}},
      // A field whose name begins with G keeps list order in the text sort only.
      {{L"b", L"c", L"a"}, false, 1, L"GRADE", {L"b", L"c", L"a"}},
      {{L"b", L"c", L"a"}, false, -1, L"GBN2", {L"b", L"c", L"a"}},
      {{L"2", L"3", L"1"}, true, 1, L"GRADE", {L"3", L"2", L"1"}},
      {{L"b", L"c", L"a"}, false, 1, L"gRADE", {L"c", L"b", L"a"}},
      // Hangul after Latin, a prefix before the longer text.
      {{L"현대차", L"삼성", L"A", L"삼성전자"},
       false,
       -1,
       L"NAME",
       {L"A", L"삼성", L"삼성전자", L"현대차"}},
  };
  for (const Case& c : cases) {
    const CPacketArray rows = Rows(c.values, c.field);
    const GridRowOrder order = c.numeric ? GridOrderByNumber(rows, c.field, c.order)
                                         : GridOrderByString(rows, c.field, c.order);
    EXPECT_EQ(Shown(rows, order, c.field), c.shown)
        << (c.numeric ? "number" : "text") << " order " << c.order << " field " << c.field;
  }
}

TEST(GridOrder, EqualValuesKeepListOrderBothWays) {
  const CPacketArray rows = Rows({L"x", L"y", L"x", L"y", L"x"});
  EXPECT_EQ(GridOrderByString(rows, L"NAME", -1), (GridRowOrder{0, 2, 4, 1, 3}));
  EXPECT_EQ(GridOrderByString(rows, L"NAME", 1), (GridRowOrder{1, 3, 0, 2, 4}));
  // Absent fields are the empty text and 0.
  const CPacketArray mixed = Rows({L"5", L"", L"-1"});
  CPacketArray withMissing = mixed;
  withMissing.insert(withMissing.begin() + 1, WPacket(1003));
  EXPECT_EQ(GridOrderByNumber(withMissing, L"NAME", -1), (GridRowOrder{3, 1, 2, 0}));
  EXPECT_EQ(GridOrderByString(withMissing, L"NAME", -1), (GridRowOrder{1, 2, 3, 0}));
}

TEST(GridOrder, TextComparesAsUtf16CodeUnits) {
  // U+1F600 is a surrogate pair in UTF-16 and so sorts before U+FF21, and
  // U+E000 after every pair, whatever the width of wchar_t.
  EXPECT_LT(zm::CompareUtf16(L"\U0001F600", L"\uFF21"), 0);
  EXPECT_LT(zm::CompareUtf16(L"\U0010FFFF", L"\uE000"), 0);
  EXPECT_LT(zm::CompareUtf16(L"\uD7A3", L"\U00010000"), 0);
  EXPECT_LT(zm::CompareUtf16(L"\U00010000", L"\U00010001"), 0);
  EXPECT_LT(zm::CompareUtf16(L"AB", L"ABC"), 0);
  EXPECT_GT(zm::CompareUtf16(L"b", L"ABC"), 0);
  EXPECT_EQ(zm::CompareUtf16(L"삼성", L"삼성"), 0);
}

TEST(GridSelection, FollowsItsHostRowThroughEveryOrder) {
  // A, B, C rising in list order with A selected; descending puts A last,
  // rising and list order bring it back to the top.
  const CPacketArray rows = Rows({L"A", L"B", L"C"});
  GridRowOrder shown = GridOrderByString(rows, L"NAME", 0);
  int sel = 0;
  for (int order : {1, -1, 0, 1}) {
    const GridRowOrder next = GridOrderByString(rows, L"NAME", order);
    sel = GridSelectionAfter(shown, sel, next);
    shown = next;
    ASSERT_GE(sel, 0);
    EXPECT_EQ(rows[shown[sel]].GetString(L"NAME", L""), L"A") << "order " << order;
  }
  EXPECT_EQ(sel, 2);
}

TEST(GridSelection, Edges) {
  struct Case {
    GridRowOrder before;
    int sel;
    GridRowOrder after;
    int expected;
  };
  const Case cases[] = {
      {{2, 0, 1}, -1, {0, 1, 2}, -1},  // nothing selected stays so
      {{2, 0, 1}, 1, {1, 2, 0}, 2},    // host row 0 moves to the end
      {{}, 1, {2, 1, 0}, 1},           // before the first order: display = list
      {{1, 0}, 2, {2, 1, 0}, 0},       // a row the display had not taken in yet
      {{1, 0, 2}, 2, {1, 0}, -1},      // its host row is gone
      {{0, 1}, 5, {0, 1}, -1},         // past every row
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridSelectionAfter(c.before, c.sel, c.after), c.expected) << "sel " << c.sel;
}

}  // namespace
