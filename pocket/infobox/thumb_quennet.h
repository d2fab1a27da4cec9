// The Quennet box: the final-glide figures to the next task point and the rest of the task
// in a grid of two rows by three cells, each cell with its unit name upright in a narrow
// strip on its right.
#pragma once

#include "thumb.h"

class CThumbQuennet : public CThumb {
 public:
  static constexpr int kCells = 6;
  CThumbQuennet(HDC screen, const int widths[kThumbSegments], int height);
  ~CThumbQuennet() override;
  void Refresh() override;
  void Update() override;
  void SetState(int state) override;
  void DrawValue(const CString&) override {}
  // Draws the unit strips whose unit changed (the text is not used).
  void DrawUnit(const CString&) override;

  const CString& CellText(int i) const { return asCell[i % kCells]; }
  bool CellHighlighted(int i) const { return abCellHighlight[i % kCells]; }
  const CString& StripText(int i) const { return asStrip[i % kCells]; }

 private:
  void DrawCell(int cell, const CString& text, bool highlight = false, bool centred = false);
  int aiRowTop[2] = {};
  int iRowHeight = 0;
  int aiColumnLeft[3] = {};
  int iColumnWidth = 0;
  RECT rcValue[kCells] = {};
  RECT rcStrip[kCells] = {};
  CFont fontUnit;
  CString sInvalid;
  CString asCell[kCells], asStrip[kCells];
  bool abCellHighlight[kCells] = {};
};
