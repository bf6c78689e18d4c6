// The zone host's arithmetic without a window: rounding, the viewport
// extent a scale gives, design/device conversion with the platform's own
// single-precision quirks, the scaled font size and the resize rule.
#include "zmzone/zone_math.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ZoneMath, FloatToIntRoundsHalfAwayFromZero) {
  const struct {
    float f;
    int expected;
  } cases[] = {
      {2.5f, 3},
      {-2.5f, -3},
      {0.49f, 0},
      {-0.49f, 0},
      {0.5f, 1},
      {-0.5f, -1},
      {149.99f, 150},
      {0.0f, 0},
      // Just under a half: adding 0.5 in single precision would give 1.
      {0.49999997f, 0},
      {-0.49999997f, 0},
      // Far outside int: saturates instead of wrapping.
      {1e20f, INT_MAX},
      {-1e20f, INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(zm::FloatToInt(c.f), c.expected) << c.f;
}

TEST(ZoneMath, ViewportExtentIsAHundredTimesTheScaleRounded) {
  const struct {
    float sx, sy;
    int vx, vy;
  } cases[] = {
      {1.0f, 1.0f, 100, 100},
      {1.5f, 2.0f, 150, 200},
      {0.5f, 0.8f, 50, 80},
      {0.333f, 1.337f, 33, 134},  // 100 × 1.005f is 100.5 in single precision, as the product is
                                  // taken.
      {1.005f, 0.995f, 101, 100},
  };
  for (const auto& c : cases) {
    const zm::ZoneMapping m = zm::ZoneMapping::FromScale(c.sx, c.sy);
    EXPECT_EQ(m.nViewportX, c.vx) << c.sx;
    EXPECT_EQ(m.nViewportY, c.vy) << c.sy;
  }
}

// Values the platform gives under window extent (100, 100) and these
// viewport extents; the Windows test checks the whole range against a real
// context.
TEST(ZoneMath, ConversionRoundsAsThePlatformDoes) {
  const struct {
    int vx, vy, design, deviceX, deviceY;
  } toDevice[] = {
      {150, 200, 3, 5, 6},     // 4.5 rounds up
      {150, 200, -3, -4, -6},  // -4.5 rounds up too, towards zero
      {150, 200, -1, -1, -2},  // -1.5
      {50, 80, 7, 4, 6},       // 3.5 and 5.6
      {50, 80, -7, -3, -6},    // -3.5 and -5.6
      {45, 45, 10, 4, 4},      // 0.45 is a little less as a float: 4.4999...
      {100, 100, -123, -123, -123},
  };
  for (const auto& c : toDevice) {
    const zm::ZoneMapping m{c.vx, c.vy};
    EXPECT_EQ(m.ToDeviceX(c.design), c.deviceX) << c.vx << " " << c.design;
    EXPECT_EQ(m.ToDeviceY(c.design), c.deviceY) << c.vy << " " << c.design;
  }
  const struct {
    int vx, vy, device, designX, designY;
  } toDesign[] = {
      {200, 150, 5, 3, 3},     // 2.5 up; 3.333
      {200, 150, -5, -2, -3},  // -2.5 up; -3.333
      // The inverse factor comes from the float determinant: at 0.8 × 0.8 it
      // is a hair under 1.25, so 2.5 goes down.
      {80, 80, 2, 2, 2},
      {80, 80, 6, 7, 7},
      {50, 80, 1, 2, 1},
  };
  for (const auto& c : toDesign) {
    const zm::ZoneMapping m{c.vx, c.vy};
    EXPECT_EQ(m.ToDesignX(c.device), c.designX) << c.vx << "x" << c.vy << " " << c.device;
    EXPECT_EQ(m.ToDesignY(c.device), c.designY) << c.vx << "x" << c.vy << " " << c.device;
  }
}

TEST(ZoneMath, ZeroViewportExtentFallsBackLikeTheRefusedPlatformCall) {
  // The platform refuses a zero extent and keeps (1, 1) under the window's
  // (100, 100): both axes at a hundredth, no division by zero.
  const zm::ZoneMapping m{0, 80};
  EXPECT_EQ(m.ToDeviceX(300), 3);
  EXPECT_EQ(m.ToDeviceY(300), 3);
  EXPECT_EQ(m.ToDesignX(3), 300);
}

TEST(ZoneMath, FontHeightFollowsTheSmallerScaleUpToTheCap) {
  const struct {
    float sx, sy;
    int base, max, expected;
  } cases[] = {
      {1.0f, 1.0f, 90, 120, 90},  {1.5f, 2.0f, 90, 120, 120},  // 135 capped
      {0.5f, 0.8f, 90, 120, 45},  {2.0f, 1.2f, 90, 120, 108},
      {0.7f, 0.9f, 90, 120, 63},   // 62.999999 rounds to 63 in single precision
      {0.55f, 1.0f, 90, 120, 49},  // 49.5 truncates
      {1.0f, 1.0f, 90, 80, 80},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zm::ScaledFontHeight(c.sx, c.sy, c.base, c.max), c.expected) << c.sx << "x" << c.sy;
}

TEST(ZoneMath, ScaleForClientDividesAndIgnoresEmptySides) {
  float sx = 7.0f, sy = 7.0f;
  ASSERT_TRUE(zm::ScaleForClient(1200, 1200, 800, 600, &sx, &sy));
  EXPECT_EQ(sx, 1.5f);
  EXPECT_EQ(sy, 2.0f);
  ASSERT_TRUE(zm::ScaleForClient(1, 2, 3, 3, &sx, &sy));
  EXPECT_EQ(sx, static_cast<float>(1.0 / 3.0));
  EXPECT_EQ(sy, static_cast<float>(2.0 / 3.0));
  const struct {
    int cx, cy, w, h;
  } empty[] = {{0, 600, 800, 600},
               {800, 0, 800, 600},
               {-5, 600, 800, 600},
               {800, 600, 0, 600},
               {800, 600, 800, -1}};
  for (const auto& c : empty) {
    sx = sy = 7.0f;
    EXPECT_FALSE(zm::ScaleForClient(c.cx, c.cy, c.w, c.h, &sx, &sy));
    EXPECT_EQ(sx, 7.0f);
    EXPECT_EQ(sy, 7.0f);
  }
}

TEST(ZoneMath, ScaleTruncateCutsTowardZero) {
  const struct {
    int v;
    float f;
    int expected;
  } cases[] = {{7, 0.5f, 3}, {-7, 0.5f, -3}, {-3, 1.5f, -4}, {100, 1.333f, 133}, {5, 0.0f, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(zm::ScaleTruncate(c.v, c.f), c.expected) << c.v << "*" << c.f;
}

}  // namespace
