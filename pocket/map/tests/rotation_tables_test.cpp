// The rotation tables against a direct rotation of every screen pixel with the same
// rounding, and the copy that uses them.
#include <gtest/gtest.h>

#include <cmath>

#include "pocket/map/dib_surface.h"
#include "pocket/map/rotation_tables.h"

namespace {

constexpr int kWidth = 240, kHeight = 320, kSide = 400;

struct Source {
  int x, y;  // square column, memory row
};

// Where screen memory row j, column k takes its pixel from, computed directly.
Source Direct(int angle, int k, int j) {
  const double turn = 6.283185308;
  const double t = turn - angle * turn / 360.0, c = std::cos(t), s = std::sin(t);
  const double h = (kSide - 1) / 2.0, x0 = k - (kWidth - 1) / 2.0, y0 = (kHeight - 1) / 2.0 - j;
  return {int(std::round(h + x0 * c + y0 * s)), int(std::round(h - (y0 * c - x0 * s)))};
}

class RotationTables : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateDibSurface(square_, kSide, kSide), 1);
    ASSERT_EQ(CreateDibSurface(screen_, kWidth, kHeight), 1);
    tables_.Build(kWidth, kHeight, kSide, square_.iStride);
  }
  void TearDown() override {
    DeleteDibSurface(square_);
    DeleteDibSurface(screen_);
  }
  DibSurface square_, screen_;
  CRotationTables tables_;
};

TEST_F(RotationTables, EveryPixelComesFromWithinOnePixelOfItsExactSourceAndInsideTheSquare) {
  EXPECT_EQ(tables_.RowTableBytes(), 460800u);
  EXPECT_EQ(tables_.ColumnTableBytes(), 345600u);
  const int stride = square_.iStride;
  for (int a = 0; a < kRotationAngles; ++a) {
    int worst = 0;
    for (int j = 0; j < kHeight; ++j) {
      long address = tables_.RowStart(a, j);
      const Source first = Direct(a, 0, j);
      ASSERT_EQ(address, long(first.y) * stride + 3 * first.x) << "angle " << a << " row " << j;
      for (int k = 0; k < kWidth; ++k) {
        if (k > 0) address += tables_.ColumnStep(a, k) + 2;
        ASSERT_GE(address, 0) << a;
        ASSERT_LE(address, long(kSide) * stride - 3) << a;
        const Source exact = Direct(a, k, j);
        const int dx = int(address % stride) / 3 - exact.x, dy = int(address / stride) - exact.y;
        // The centre row's columns are exact; the others reuse its steps.
        if (j == kHeight / 2) {
          ASSERT_TRUE(dx == 0 && dy == 0) << a << " " << k;
        }
        worst = std::max({worst, std::abs(dx), std::abs(dy)});
      }
    }
    EXPECT_LE(worst, 1) << "angle " << a;
    if (a % 90 == 0) {
      EXPECT_EQ(worst, 0) << "quarter turns are exact, angle " << a;
    }
  }
}

TEST_F(RotationTables, TheCopyTurnsTheSquareCounterClockwise) {
  // A mark 100 pixels east of the centre (in picture rows, y from the top).
  auto put = [&](int x, int y, BYTE value) {
    BYTE* p = square_.Pixels().Pixel(x, y);
    p[0] = p[1] = p[2] = value;
  };
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) put(x, y, 0);
  put(299, 199, 255);
  put(299, 200, 255);
  put(300, 199, 255);
  put(300, 200, 255);

  auto markAt = [&](int angle) {
    tables_.Rotate(angle, square_.pbyBits, screen_.pbyBits, screen_.iStride);
    std::vector<std::pair<int, int>> marks;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (screen_.Pixels().Pixel(x, y)[0] == 255) marks.emplace_back(x, y);
    return marks;
  };
  // North up: the mark stays east of the screen centre (120, 160).
  for (auto [x, y] : markAt(0)) {
    EXPECT_NEAR(x, 220, 1);
    EXPECT_NEAR(y, 160, 1);
  }
  // Turned by 90 degrees (track east): east is up.
  const auto up = markAt(90);
  ASSERT_FALSE(up.empty());
  for (auto [x, y] : up) {
    EXPECT_NEAR(x, 120, 1);
    EXPECT_NEAR(y, 60, 1);
  }
  // 180: east is left.
  for (auto [x, y] : markAt(180)) {
    EXPECT_NEAR(x, 20, 1);
    EXPECT_NEAR(y, 160, 1);
  }
}

}  // namespace
