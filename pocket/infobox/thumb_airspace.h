// The nearest-airspace box: three rows, each the first airspace of one ranking of the
// airspace warning (0 above the glider, 1 horizontally nearest, 2 below), with distance,
// unit and a name cell that alternates between name and limits every 1.5 s. Cells take the
// colours of their airspace's warning level; the lowest level colours the name cells and
// the map's warning frame.
#pragma once

#include <cstdint>

#include "thumb.h"

class CThumbNearestAS : public CThumb {
 public:
  static constexpr int kRows = 3;
  CThumbNearestAS(HDC screen, const int widths[kThumbSegments], int height);
  void Refresh() override;
  void Update() override;
  void DrawUnit(const CString&) override {}

  // What the rows show now (tests and tools).
  const CString& RowText(int i) const { return asRow[i % kRows]; }
  const CString& RowUnit(int i) const { return asUnit[i % kRows]; }
  const CString& NameText(int i) const { return asName[i % kRows]; }
  int RowLevel(int i) const { return abyLevel[i % kRows]; }
  int LowestLevel() const { return byLowest; }
  COLORREF RowColour(int i) const { return acrRow[i % kRows]; }

 private:
  int aiRowTop[kRows] = {};
  int iRowHeight = 0;
  int iValueRight = 0;
  int iUnitRight = 0;
  int iNameWidth = 0;
  float afDistance[kRows] = {};
  int32_t aiAirspace[kRows] = {-1, -1, -1};
  uint8_t abyLevel[kRows] = {3, 3, 3};
  uint8_t byLowest = 3;
  RECT rcValue[kRows] = {}, rcUnit[kRows] = {}, rcName[kRows] = {}, rcClear[kRows] = {};
  CString asUnitName[kRows];
  DWORD dwBlinkDeadline = 0;
  int32_t iBlinkPhase = 1;
  CString sViolation;
  CString asRow[kRows], asUnit[kRows], asName[kRows];
  COLORREF acrRow[kRows] = {};
};
