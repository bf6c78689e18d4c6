// The order in which the grid shows its host's rows, and the selection that
// follows a host row through every new order. No window code: the grid zone
// calls it, and it is tested and measured natively too.
#pragma once

#include <string_view>
#include <vector>

#include "packet/packet.h"

namespace zm {

// For each display row, the index in the host's list of the row it shows.
using GridRowOrder = std::vector<int>;

// The order of the grid's text sort: the host's list order when nSortOrder is
// 0 or the field name begins with "G"; otherwise by the field's text (empty
// when absent) compared code unit by code unit as UTF-16, rising for -1 and
// falling for 1. Equal values keep list order.
GridRowOrder GridOrderByString(const CPacketArray& rows, std::wstring_view field, int nSortOrder);

// The order of the grid's number sort: the field read as a signed 64-bit
// number (thousands commas ignored, 0 when absent), rising for -1, falling
// for 1, list order for 0. Equal values keep list order.
GridRowOrder GridOrderByNumber(const CPacketArray& rows, std::wstring_view field, int nSortOrder);

// What a display order was made by: the field, text or number, and the sort
// order (0 list order, 1 falling, -1 rising).
struct GridOrderKey {
  std::wstring field;
  bool numeric = false;
  int nSortOrder = 0;
  bool operator==(const GridOrderKey&) const = default;
};

// The order for that key: GridOrderByNumber or GridOrderByString.
GridRowOrder GridOrderBy(const CPacketArray& rows, const GridOrderKey& key);

// Where a row joins display rows already in the key's order, as the plain
// insertion walk would put it: after every row it need not precede (so at
// the end in list order). Reads the field of about log n rows.
size_t GridInsertPosition(const CPacketArray& display, const WPacket& row, const GridOrderKey& key);

// True when the display rows are still copies of the rows of `list` that
// `origin` names, text for text: the first origin.size() rows of the list
// are then unchanged since the display was made, and only rows appended
// after them need placing.
bool GridDisplayCurrent(const CPacketArray& display, const GridRowOrder& origin,
                        const CPacketArray& list);

// Ordinal comparison of two texts as their UTF-16 code units: negative, 0 or
// positive. (wchar_t holds UTF-32 on some hosts; supplementary characters
// then still order as their surrogate pairs do.)
int CompareUtf16(std::wstring_view a, std::wstring_view b);

// The display row that shows, under `after`, the host row that display row
// nSelRow showed under `before`; -1 when nothing was selected or that host
// row is not in `after`. A selected row past the end of `before` (rows the
// display had not taken in yet) stands for the host row of that index.
int GridSelectionAfter(const GridRowOrder& before, int nSelRow, const GridRowOrder& after);
// The two halves of it: the host row that display row nSelRow shows (-1 for
// none), and the display row that shows a host row (-1 when none does).
int GridSelectedListRow(const GridRowOrder& order, int nSelRow);
int GridDisplayRowOf(const GridRowOrder& order, int nListRow);

}  // namespace zm
