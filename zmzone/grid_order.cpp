/*
 * Computes display orders as vectors of indices into the host's packet array, by a field's text or
 * number, rising, falling or in list order. It also gives where an appended row belongs in an
 * existing order, checks that a display still mirrors the list, and carries a selection from one
 * order to another. Text sorts read each key once and stable-sort the indices. Number sorts sort
 * (value, index) pairs, so ties keep list order. CompareUtf16 gives the same text order whether
 * wchar_t is 16 or 32 bits.
 */
#include "zmzone/grid_order.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>

namespace zm {

namespace {

// Reads a wide text as UTF-16 code units, splitting characters beyond the
// basic plane into their surrogate pairs where wchar_t is 32 bits wide.
class Utf16Units {
 public:
  explicit Utf16Units(std::wstring_view s) : s_(s) {}
  // Finished only once every character is read and no second unit is pending.
  bool Done() const { return low_ == 0 && i_ == s_.size(); }
  uint32_t Next() {
    // A pending second unit is returned and cleared before the next character is read.
    if (low_) return std::exchange(low_, 0u);
    const auto c = static_cast<uint32_t>(s_[i_++]);
    if (c < 0x10000) return c;
    // For U+1F600, c - 0x10000 is 0xF600: the first unit is 0xD800 + 0x3D = 0xD83D and the second
    // is 0xDC00 + 0x200 = 0xDE00.
    low_ = 0xDC00 + ((c - 0x10000) & 0x3FF);
    return 0xD800 + ((c - 0x10000) >> 10);
  }

 private:
  std::wstring_view s_;
  size_t i_ = 0;
  uint32_t low_ = 0;  // the second unit of a pair still to come
};

GridRowOrder ListOrder(size_t n) {
  GridRowOrder order(n);
  // Fills the order with 0 .. n - 1, the host's own list order.
  std::iota(order.begin(), order.end(), 0);
  return order;
}

}  // namespace

int CompareUtf16(std::wstring_view a, std::wstring_view b) {
  if constexpr (sizeof(wchar_t) == 2) {
    // With 16-bit wchar_t the standard compare already works unit by unit; its result is reduced
    // to -1, 0 or 1.
    const int c = a.compare(b);  // code unit order already
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  } else {
    Utf16Units ua(a), ub(b);
    while (!ua.Done() && !ub.Done()) {
      const uint32_t x = ua.Next(), y = ub.Next();
      if (x != y) return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter one comes first.
    return ua.Done() ? (ub.Done() ? 0 : -1) : 1;
  }
}

GridRowOrder GridOrderByString(const CPacketArray& rows, std::wstring_view field, int nSortOrder) {
  GridRowOrder order = ListOrder(rows.size());
  // nSortOrder 0, or a field whose name begins with "G", returns list order without reading any
  // field.
  if (nSortOrder == 0 || (!field.empty() && field.front() == L'G')) return order;
  // Each row's text once; the sort then only compares them.
  std::vector<std::wstring> keys;
  keys.reserve(rows.size());
  for (const WPacket& row : rows) keys.push_back(row.GetString(field, L""));
  // A negative order sorts rising with <; stable_sort keeps equal keys in list order.
  if (nSortOrder < 0)
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return CompareUtf16(keys[a], keys[b]) < 0; });
  else
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return CompareUtf16(keys[a], keys[b]) > 0; });
  return order;
}

GridRowOrder GridOrderByNumber(const CPacketArray& rows, std::wstring_view field, int nSortOrder) {
  if (nSortOrder == 0) return ListOrder(rows.size());
  // (value, list index): the index breaks ties, so equal values keep list order.
  std::vector<std::pair<int64_t, int>> keys;
  keys.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    keys.emplace_back(rows[i].GetInt64(field, 0), static_cast<int>(i));
  // A rising sort uses pair order, so equal values fall back to the rising list index.
  if (nSortOrder < 0)
    std::sort(keys.begin(), keys.end());
  else
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
      // Falling by value, with ties still rising by list index, so equal values keep list order
      // here too.
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
  GridRowOrder order;
  order.reserve(keys.size());
  for (const auto& key : keys) order.push_back(key.second);
  return order;
}

GridRowOrder GridOrderBy(const CPacketArray& rows, const GridOrderKey& key) {
  return key.numeric ? GridOrderByNumber(rows, key.field, key.nSortOrder)
                     : GridOrderByString(rows, key.field, key.nSortOrder);
}

size_t GridInsertPosition(const CPacketArray& display, const WPacket& row,
                          const GridOrderKey& key) {
  // Uses the same list-order test as the sorts; the "G" rule applies only to text keys, as in
  // GridOrderByString.
  const bool listOrder =
      key.nSortOrder == 0 || (!key.numeric && !key.field.empty() && key.field.front() == L'G');
  if (listOrder) return display.size();
  // The display is sorted, so the rows the new one need not precede form a
  // prefix: rising, those not greater than it; falling, those not smaller.
  int64_t number = 0;
  std::wstring text;
  if (key.numeric)
    number = row.GetInt64(key.field, 0);
  else
    text = row.GetString(key.field, L"");
  const auto stays = [&](const WPacket& r) {
    int c;
    if (key.numeric) {
      const int64_t v = r.GetInt64(key.field, 0);
      c = v < number ? -1 : v > number ? 1 : 0;
    } else {
      c = CompareUtf16(r.GetString(key.field, L""), text);
    }
    // Rising, rows not greater than the new one stay before it. The new row therefore goes after
    // equal rows, as its higher list index would put it in a stable sort.
    return key.nSortOrder < 0 ? c <= 0 : c >= 0;
  };
  // partition_point is a binary search, so the display must already be in the key's order.
  return static_cast<size_t>(std::partition_point(display.begin(), display.end(), stays) -
                             display.begin());
}

bool GridDisplayCurrent(const CPacketArray& display, const GridRowOrder& origin,
                        const CPacketArray& list) {
  // The sizes must match, and origin may not name more rows than the list has.
  if (display.size() != origin.size() || origin.size() > list.size()) return false;
  for (size_t d = 0; d < display.size(); ++d) {
    const int i = origin[d];
    if (i < 0 || static_cast<size_t>(i) >= origin.size()) return false;
    // Rows are compared by their whole text.
    if (display[d].GetText() != list[i].GetText()) return false;
  }
  return true;
}

int GridSelectedListRow(const GridRowOrder& order, int nSelRow) {
  if (nSelRow < 0) return -1;
  // A selection past the end of order is taken as a host index unchanged.
  return static_cast<size_t>(nSelRow) < order.size() ? order[nSelRow] : nSelRow;
}

int GridDisplayRowOf(const GridRowOrder& order, int nListRow) {
  if (nListRow < 0) return -1;
  const auto at = std::find(order.begin(), order.end(), nListRow);
  // A linear search; -1 when no display row shows that host row.
  return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

int GridSelectionAfter(const GridRowOrder& before, int nSelRow, const GridRowOrder& after) {
  return GridDisplayRowOf(after, GridSelectedListRow(before, nSelRow));
}

}  // namespace zm
