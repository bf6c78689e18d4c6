// Resource ids of ZMZone.dll (zmzone.rc).
#pragma once

// Cursor over a horizontal splitter bar: a line with arrows up and down.
#define IDC_SPLIT_HORZ 14000
// The combo zone's drop-down arrow, used when its image file cannot be loaded.
#define IDB_COMBO_ARROW 14001
