// What a host program of ZMZone.dll includes. It links ZMZone and
// zm_classlib_w (the UTF-16 form of the class library), derives its window
// from CBaseWnd, creates zones and appends them to the window's m_listZone.
#pragma once

#include "zmzone/base_wnd.h"
#include "zmzone/zone_obj.h"
#include "zmzone/msg_hook.h"
#include "zmzone/combo_list_ctrl.h"
#include "zmzone/combo_obj.h"
#include "zmzone/grid_obj.h"
#include "zmzone/button_obj.h"
#include "zmzone/button_group_obj.h"
#include "zmzone/tab_obj.h"
#include "zmzone/zone_splitter.h"
