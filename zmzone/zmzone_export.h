// What a class of ZMZone.dll needs to be exported (when building the
// library) or imported (in a host program), and the messages the zones send
// to their host window.
#pragma once

#ifdef ZMZONE_BUILD
#define ZMZONE_API __declspec(dllexport)
#else
#define ZMZONE_API __declspec(dllimport)
#endif

// A button or a button of a group was pressed: wParam its command id.
inline constexpr unsigned UM_ZONE_COMMAND = 0x0400 + 121;  // 1145
// A tab zone changed its current tab: wParam the zone's id, lParam the tab.
inline constexpr unsigned UM_TAB_CHANGE = 0x0400 + 123;  // 1147
