// CZoneObj: a light-weight control without a window of its own. It is a
// rectangle in the design coordinates of its host window (CBaseWnd), draws
// itself when the host paints, and is offered every message the host leaves
// to default processing. CZoneWndObj is a zone that carries a real child
// window and keeps it placed over the zone.
#pragma once

#include "classlib/classlib.h"
#include "packet/packet.h"
#include "zmzone/zmzone_export.h"

class CBaseWnd;

#pragma pack(push, 1)

class ZMZONE_API CZoneObj : public CObject {
  DECLARE_RUNTIMECLASS(CZoneObj)

 public:
  CZoneObj();
  ~CZoneObj() override;

  // Draws the zone; rcZone is its rectangle in design coordinates.
  virtual void Draw(CDC* pDC, const CRect& rcZone);
  // Outline of r with the current pen.
  virtual void DrawBox(CDC* pDC, CRect r);
  virtual void GetZone(CRect& rc);
  // A new rectangle; shows at the next paint.
  virtual void SetZone(CRect rc);
  // A packet the host hands every zone; the base ignores it.
  virtual void SetPacket(WPacket* pPacket);
  virtual BOOL Create(const CRect& rect, CWnd* pParent);
  // -1 consumes the message: later zones and the host do not see it.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Never called by the library; kept for hosts that route messages themselves.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The zone's message handler: every message the host leaves to default
  // processing, mouse coordinates in the host's client pixels.
  virtual LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void SetVisible(bool bVisible);
  // The point size (tenths) the host draws zone text with.
  virtual int GetFontSz();
  // A drawing context of the host window, with the design mapping when
  // bScaled; give it back with ReleaseDC.
  virtual CDC* GetDC(bool bScaled);
  virtual void ReleaseDC(CDC* pDC);
  // Repaints the zone's rectangle of the host (with background erase).
  virtual void InvalidateObj();

  bool IsVisible() const { return m_bVisible; }
  // The host's conversions between design and device coordinates.
  void LPtoDP(RECT* pRect) const;
  void LPtoDP(POINT* pPoint) const;
  void DPtoLP(RECT* pRect) const;
  void DPtoLP(POINT* pPoint) const;

  CRect m_rcZone;                 // design coordinates
  int m_bCreated = 0;             // set by zones that must not react before Create
  CBaseWnd* m_pParent = nullptr;  // the host given to Create
  bool m_bVisible = true;         // invisible zones are neither drawn nor offered messages
  CRITICAL_SECTION m_csZone;      // for the host's use; the library never enters it
  WPacket m_packet;               // for the host's use; the library never reads it
};

// A zone carrying a child window of the host (an edit control, say), which it
// keeps over its rectangle when the host is resized, and which it owns.
class ZMZONE_API CZoneWndObj : public CZoneObj {
 public:
  CZoneWndObj() = default;
  ~CZoneWndObj() override;

  LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Takes ownership of the window object; it is destroyed with the zone.
  void SetWnd(CWnd* pWnd) { m_pWnd = pWnd; }

  CWnd* m_pWnd = nullptr;
};

#pragma pack(pop)
