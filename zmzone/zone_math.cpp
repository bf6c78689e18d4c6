#include "zmzone/zone_math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zm {

namespace {

// Doubles far outside int saturate instead of wrapping.
int ClampToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}

// The platform's rounding of a transformed coordinate: half up.
int RoundHalfUp(double d) { return ClampToInt(std::floor(d + 0.5)); }

// The platform keeps its transform in single precision: the forward factor
// is the extent ratio as a float, and the inverse is worked out from the
// float determinant in double, then stored as a float again.
struct Transform {
  float fForwardX, fForwardY, fInverseX, fInverseY;
};

Transform MakeTransform(int nViewportX, int nViewportY) {
  // A zero extent is refused by the platform, which then keeps the viewport
  // extent of a fresh anisotropic context, (1, 1), under the window's 100.
  if (nViewportX == 0 || nViewportY == 0) nViewportX = nViewportY = 1;
  Transform t;
  t.fForwardX = static_cast<float>(nViewportX) / 100.0f;
  t.fForwardY = static_cast<float>(nViewportY) / 100.0f;
  const float fDet = t.fForwardX * t.fForwardY;
  t.fInverseX = static_cast<float>(static_cast<double>(t.fForwardY) / fDet);
  t.fInverseY = static_cast<float>(static_cast<double>(t.fForwardX) / fDet);
  return t;
}

}  // namespace

int FloatToInt(float f) {
  // In double, so 0.49999997 does not round up to 1 through f + 0.5.
  const double d = f;
  return ClampToInt(d >= 0 ? d + 0.5 : d - 0.5);
}

ZoneMapping ZoneMapping::FromScale(float fScaleX, float fScaleY) {
  ZoneMapping m;
  m.nViewportX = FloatToInt(100 * fScaleX);
  m.nViewportY = FloatToInt(100 * fScaleY);
  return m;
}

int ZoneMapping::ToDeviceX(int x) const {
  return RoundHalfUp(x * static_cast<double>(MakeTransform(nViewportX, nViewportY).fForwardX));
}

int ZoneMapping::ToDeviceY(int y) const {
  return RoundHalfUp(y * static_cast<double>(MakeTransform(nViewportX, nViewportY).fForwardY));
}

int ZoneMapping::ToDesignX(int x) const {
  return RoundHalfUp(x * static_cast<double>(MakeTransform(nViewportX, nViewportY).fInverseX));
}

int ZoneMapping::ToDesignY(int y) const {
  return RoundHalfUp(y * static_cast<double>(MakeTransform(nViewportX, nViewportY).fInverseY));
}

bool ScaleForClient(int cx, int cy, int nWidth, int nHeight, float* pScaleX, float* pScaleY) {
  if (cx <= 0 || cy <= 0 || nWidth <= 0 || nHeight <= 0) return false;
  *pScaleX = static_cast<float>(static_cast<double>(cx) / nWidth);
  *pScaleY = static_cast<float>(static_cast<double>(cy) / nHeight);
  return true;
}

int ScaledFontHeight(float fScaleX, float fScaleY, int nBase, int nMax) {
  const float fMin = std::min(fScaleX, fScaleY);
  const int v = ClampToInt(std::floor(static_cast<float>(nBase) * fMin));
  return std::min(v, nMax);
}

int ScaleTruncate(int v, float fScale) {
  return ClampToInt(std::trunc(static_cast<float>(v) * fScale));
}

}  // namespace zm
