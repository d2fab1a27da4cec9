// Turning the map by whole degrees: one table per degree, built once, so that turning a
// frame costs one table lookup and one addition per pixel.
//
// The map of a rotated screen is first laid into a square surface whose side is the
// screen's diagonal, centred on the screen's centre; the screen then shows that square
// turned counter-clockwise by the angle about the common centre (the sense in which the
// display turns overlay points). Both surfaces are 24-bit bottom-up DIBs.
//
// For every angle a and every memory row j of the screen, `apRowStart` gives the byte
// offset in the square of the pixel that lands in column 0; every further column advances
// the source by `aiColumnStep` (the byte distance from the previous column's pixel, less
// the 2 bytes the copy has already advanced). The column steps are those of the centre
// row, reused by every row, which keeps a row's copy a plain walk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/wintypes.h"

inline constexpr int kRotationAngles = 360;

class CRotationTables {
 public:
  // Builds the tables for a screen of width x height taken from a square of side `side`
  // whose rows are `squareStride` bytes apart.
  void Build(int width, int height, int side, int squareStride);

  int RowStart(int angle, int row) const { return apRowStart[size_t(angle) * size_t(iHeight) + size_t(row)]; }
  int ColumnStep(int angle, int column) const {
    return aiColumnStep[size_t(angle) * size_t(iWidth) + size_t(column)];
  }

  // Copies `square` into `screen` (rows `screenStride` bytes apart) turned by `angle`
  // whole degrees (0..359).
  void Rotate(int angle, const BYTE* square, BYTE* screen, int screenStride) const;

  // Byte sizes of the two tables.
  size_t RowTableBytes() const { return apRowStart.size() * sizeof(int32_t); }
  size_t ColumnTableBytes() const { return aiColumnStep.size() * sizeof(int32_t); }

  int Width() const { return iWidth; }
  int Height() const { return iHeight; }

 private:
  int iWidth = 0;
  int iHeight = 0;
  std::vector<int32_t> apRowStart;    // [angle][row], byte offsets from the square's bits
  std::vector<int32_t> aiColumnStep;  // [angle][column]; entry 0 is 0
};
