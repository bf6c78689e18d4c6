// The trading screen's window: a zone host (CBaseWnd) laid out in design
// units, so it scales with the window. An account bar, the holdings grid, an
// order panel (stock combo, quantity edit, buy/sell group, order and cancel
// buttons), a tab zone with the fills, orders of the day and messages pages,
// and a splitter between the holdings and the tabs. It trades through
// ZMX.exe (ZmxLink) and keeps its rows in the Model.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/trading_client/trader_core.h"
#include "tools/trading_client/zmx_link.h"
#include "zmzone/button_group_obj.h"
#include "zmzone/button_obj.h"
#include "zmzone/combo_obj.h"
#include "zmzone/grid_obj.h"
#include "zmzone/tab_obj.h"
#include "zmzone/zmzone.h"
#include "zmzone/zone_splitter.h"

namespace trader {

// The host's column types: the grid stores them, the screen's grid sorts by
// them.
enum ColumnType { kText = 0, kNumber = 1 };

// A grid that sorts its numeric columns by number.
class CTraderGrid : public CGridObj {
 public:
  void SortByString(const wchar_t* field) override;
};

// One line of text in a zone, left-aligned and vertically centred.
class CLabelObj : public CZoneObj {
 public:
  void Draw(CDC* pDC, const CRect& rcZone) override;
  std::wstring m_text;
  COLORREF m_crText = RGB(0, 0, 0);
  COLORREF m_crBk = CLR_INVALID;  // none: transparent
};

class CTraderWnd : public CBaseWnd {
 public:
  struct Options {
    ZmxLink::StartInfo zmx;
    bool start = true;
    bool script = false;  // one line per event on standard output
    int refresh_ms = 0;   // ask for the holdings this often (0: only on events)
  };

  explicit CTraderWnd(Options options);
  ~CTraderWnd() override;

  // The top-level window "주마로-모의투자" with a client area of the design
  // size times `scale`.
  BOOL CreateScreen(double scale);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnClose() override;
  void OnDestroy() override;
  BOOL OnCopyData(HWND hFromWnd, COPYDATASTRUCT* pCopyDataStruct) override;

 private:
  void Emit(const std::string& utf8);
  void EmitAnsi(const std::string& ansi);
  void CreateZones();
  void PlaceSplitter();
  void ScaleEditFont();
  void EmitLayout();
  void OnDelivery(const ZmxLink::Delivery& d);
  void ShowModel(const Model::Effect& e);
  void ShowAccount();
  void EmitGrids();
  void OnZoneCommand(UINT id);
  void PlaceOrder();
  void CancelSelected();
  void LocalMessage(const char* kind, const char* text);
  void EndSession(bool tellZmx);

  Options m_opt;
  ZmxLink m_link;
  Model m_model;
  bool m_bEnding = false;
  bool m_bFrameSeen = false;
  bool m_bZmxExitSeen = false;
  int m_nTicks = 0;
  int m_nSplitY = 0;  // design y of the bar's top, as last placed

  // Zones, in the host's list in this order (the tab pages are the tab
  // zone's, not the list's).
  CLabelObj m_account;
  CTraderGrid m_holdings;
  CLabelObj m_panelTitle, m_stockLabel, m_qtyLabel, m_hint;
  CComboObj m_combo;
  CZoneWndObj m_qty;
  CButtonGroupObj m_side;
  CButtonObj m_order;
  CButtonObj m_cancel;
  CTabObj m_tabs;
  CTraderGrid m_fills, m_orders, m_messages;
  CZoneSplitter m_splitter;
  CFont m_editFont;
  int m_nEditFontSize = 0;

  CPacketArray m_holdRows, m_fillRows, m_orderRows, m_msgRows;
  std::map<std::string, std::string> m_shown;  // grid name → last printed rows
};

}  // namespace trader
