// The arithmetic of the zone host's design layout, free of the platform: the
// scale factors a client size gives, the viewport extent they become, the
// conversion between design and device units that the platform performs
// under that mapping (bit for bit, so no drawing context is needed), and the
// scaled font size.
#pragma once

namespace zm {

// Rounds half away from zero: 2.5 gives 3, -2.5 gives -3.
int FloatToInt(float f);

// The mapping of one host: window extent (100, 100) and a viewport extent of
// 100 times each scale factor, rounded.
struct ZoneMapping {
  int nViewportX = 100;
  int nViewportY = 100;

  static ZoneMapping FromScale(float fScaleX, float fScaleY);

  // Design to device and back, one coordinate at a time. A size converts
  // like a point, since the origins stay at zero.
  int ToDeviceX(int x) const;
  int ToDeviceY(int y) const;
  int ToDesignX(int x) const;
  int ToDesignY(int y) const;
};

// New scale factors for a client of cx × cy over a design of nWidth ×
// nHeight; false (factors untouched) when either side is empty.
bool ScaleForClient(int cx, int cy, int nWidth, int nHeight, float* pScaleX, float* pScaleY);

// A point size (tenths) scaled by the smaller factor, truncated, at most nMax.
int ScaledFontHeight(float fScaleX, float fScaleY, int nBase, int nMax);

// Multiplies by the factor in single precision and truncates toward zero.
int ScaleTruncate(int v, float fScale);

}  // namespace zm
