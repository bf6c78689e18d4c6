// The grid's display order built the plain way, as a reference for tests and
// benchmarks: every host row in list order is inserted into the display rows
// before the first row it must precede, reading both fields at every
// comparison. Quadratic; only for checking and measuring the real sort.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packet/packet.h"

namespace zm::testing {

// The text as UTF-16 code units, whatever the width of wchar_t.
inline std::u16string ToUtf16(std::wstring_view s) {
  std::u16string out;
  for (wchar_t wc : s) {
    const auto c = static_cast<uint32_t>(wc);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

struct WalkResult {
  CPacketArray rows;        // the display rows
  std::vector<int> origin;  // the host-list index of each display row
};

// numeric false: the text sort (with its "G" rule); true: the number sort.
inline WalkResult InsertionWalk(const CPacketArray& list, std::wstring_view field, int order,
                                bool numeric) {
  WalkResult out;
  const std::wstring name(field);
  for (size_t k = 0; k < list.size(); ++k) {
    const WPacket& p = list[k];
    size_t at = out.rows.size();
    if (!(order == 0 || (!numeric && !name.empty() && name[0] == L'G'))) {
      for (size_t r = 0; r < out.rows.size(); ++r) {
        int cmp;  // the display row's value against p's
        if (numeric) {
          const int64_t a = out.rows[r].GetInt64(name, 0), b = p.GetInt64(name, 0);
          cmp = a < b ? -1 : a > b ? 1 : 0;
        } else {
          cmp = ToUtf16(out.rows[r].GetString(name, L"")).compare(ToUtf16(p.GetString(name, L"")));
        }
        if ((order == -1 && cmp > 0) || (order == 1 && cmp < 0)) {
          at = r;
          break;
        }
      }
    }
    out.rows.insert(out.rows.begin() + at, p);
    out.origin.insert(out.origin.begin() + at, static_cast<int>(k));
  }
  return out;
}

}  // namespace zm::testing
