// CBaseWnd: the host window of the zones. A host program derives its window
// from it, creates its zones over a fixed design layout and appends them to
// m_listZone; the host then scales the layout to its client size, paints the
// zones flicker-free, offers them its messages and hands them its packets.
// The host program owns the zones and deletes them.
#pragma once

#include <list>

#include "classlib/classlib.h"
#include "packet/packet.h"
#include "zmzone/zmzone_export.h"
#include "zmzone/zone_obj.h"

#pragma pack(push, 1)

class ZMZONE_API CBaseWnd : public CWnd {
 public:
  CBaseWnd();
  ~CBaseWnd() override;

  // Draws the visible zones in list order; rc is the area painted, in design
  // coordinates.
  virtual void OnDraw(CDC* pDC, CRect rc);
  // Hands the packet to every zone, visible or not.
  virtual void SetPacket(WPacket packet);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Default processing, then the same message offered to every visible zone.
  LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;

  void SetScaleMode(int nMode) { m_nScaleMode = nMode; }
  void SetDubleBufferMode(int nMode) { m_nDubleBufferMode = nMode; }
  // Puts the design-to-device mapping on pDC (nothing in scale mode 0).
  void SetMapMode(CDC* pDC);
  // Design to device (client) coordinates and back; unchanged in scale mode 0.
  void LPtoDP(POINT* pPoint) const;
  void LPtoDP(RECT* pRect) const;
  void LPtoDP(SIZE* pSize) const;
  void DPtoLP(POINT* pPoint) const;
  void DPtoLP(RECT* pRect) const;
  void DPtoLP(SIZE* pSize) const;
  // Rounds half away from zero.
  static int FloatToInt(float f);
  // Multiplies by the scale factors and truncates, whatever the scale mode.
  void VScale(RECT* pRect) const;
  // A point size (tenths) scaled by the smaller scale factor, at most nMax.
  int GetFontHeight(int nBase, int nMax) const;
  // Makes rc the design rectangle and rescales to the current client size.
  void ResetZone(const CRect& rc);

  float m_fScaleX = 1.0f;  // device units per design unit
  float m_fScaleY = 1.0f;
  CRect m_rcDesign;  // the client area in design coordinates
  int m_nDubleBufferMode = 1;
  int m_nScaleMode = 1;
  std::list<CZoneObj*> m_listZone;  // drawing order; owned by the host program
};

#pragma pack(pop)
