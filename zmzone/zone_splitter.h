// CZoneSplitter: a thin child window of the host lying between two zones.
// The user drags it with the platform's own window-move loop, kept inside the
// two zones; when the button is seen up the boundary between the zones moves
// to the bar and the host repaints. The host places the bar after Create,
// and clips its children (WS_CLIPCHILDREN) so that its painting leaves the
// bar alone, or repaints the bar with timer 1010.
#pragma once

#include "classlib/classlib.h"
#include "zmzone/zmzone_export.h"
#include "zmzone/zone_obj.h"

class CBaseWnd;

#pragma pack(push, 1)

class ZMZONE_API CZoneSplitter : public CWnd {
  DECLARE_RUNTIMECLASS(CZoneSplitter)

 public:
  // Watches the button during a drag, every 10 ms.
  static constexpr UINT_PTR kDragTimer = 1805;
  // Repaints the bar once when it fires; a host may start it.
  static constexpr UINT_PTR kRepaintTimer = 1010;

  CZoneSplitter();
  ~CZoneSplitter() override;

  // A visible child of pParent (a CBaseWnd) at (0, 0): zone1's design width
  // by nThickness for a horizontal bar (between an upper zone1 and a lower
  // zone2), nThickness by zone1's design height for a vertical one (zone1
  // left, zone2 right).
  virtual BOOL Create(CWnd* pParent, int bVertical, CZoneObj* pZone1, CZoneObj* pZone2,
                      int nThickness, DWORD crBar);

  // Fills the splitter's client size at the context's origin with the bar
  // colour.
  void DrawAll(CDC* pDC);

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnPaint() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnSetCursor(HWND hWnd, UINT nHitTest, UINT message) override;
  LRESULT OnNcHitTest(CPoint point) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  COLORREF m_crBar = 0;
  CBaseWnd* m_pParent = nullptr;
  int m_bDragging = 0;
  HCURSOR m_hCursor = nullptr;  // shared cursor (system or resource), never destroyed
  int m_bVertical = 0;
  int m_nBarWidth = 0;  // pixels; also the margin kept at both ends of a drag
  CZoneObj* m_pZone1 = nullptr;
  CZoneObj* m_pZone2 = nullptr;

 private:
  void OnWindowPosChanging(WINDOWPOS* pPos);
  void EndDrag();
};

#pragma pack(pop)
