// The families of zones the gallery shows, each with its area of the
// 800 × 600 design. One line per family; the areas planned so far:
//   basic (10,10)-(390,110)    buttons (400,10)-(790,110)
//   grid (10,120)-(560,420)    combo (570,120)-(790,270)
//   tabs (570,280)-(790,420)   splitter (10,430)-(790,590)
#include "gallery.h"

std::unique_ptr<CZoneFamily> MakeBasicFamily();
std::unique_ptr<CZoneFamily> MakeGridFamily();
std::unique_ptr<CZoneFamily> MakeComboFamily();
std::unique_ptr<CZoneFamily> MakeButtonFamily();
std::unique_ptr<CZoneFamily> MakeTabFamily();
std::unique_ptr<CZoneFamily> MakeSplitterFamily();

const std::vector<CFamilyEntry>& GalleryFamilies() {
  static const std::vector<CFamilyEntry> families = {
      {&MakeBasicFamily, {10, 10, 390, 110}},   {&MakeGridFamily, {10, 120, 560, 420}},
      {&MakeComboFamily, {570, 120, 790, 270}}, {&MakeButtonFamily, {400, 10, 790, 110}},
      {&MakeTabFamily, {570, 280, 790, 420}},   {&MakeSplitterFamily, {10, 430, 790, 590}},
  };
  return families;
}
