#include "pocket/dialogs/mc_bar.h"

#include "pocket/core/number_helpers.h"

McBar McBar::ForUnit(float factor, int top, int bottom) {
  McBar bar;
  bar.top = top;
  bar.bottom = bottom;
  bar.minimum = -0.5f * factor;
  bar.maximum = 5.0f * factor;
  return bar;
}

int McBar::RowOf(float value) const {
  return int(bottom - (value - minimum) / (maximum - minimum) * float(bottom - top));
}

float McBar::ValueAt(int row) const {
  return float(RoundDecimalsF(minimum + (maximum - minimum) * float(bottom - row) / float(bottom - top), 1));
}

std::vector<float> McBar::ScaleValues() const {
  std::vector<float> values;
  const float last = float(IntFloor(2.0 * maximum)) / 2;
  for (float v = float(IntCeil(2.0 * minimum)) / 2; v < last; v += 0.5f) values.push_back(v);
  return values;
}

CString McFigureText(float value, const wchar_t* unit) {
  if (value < 0) return L". / .";
  CString text;
  if (unit != nullptr)
    text.Format(L"%.1f %s", value, unit);
  else
    text.Format(L"%.1f", value);
  return text;
}
