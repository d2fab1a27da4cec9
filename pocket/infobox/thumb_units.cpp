#include "thumb_units.h"

#include "pocket/core/settings_vars.h"

int ThumbUnit(int quantity) {
  static const int kFallback[5] = {5, 5, 1, 4, 0};
  if (quantity < 0 || quantity > QuantitySpeed) return 0;
  return CheckedUnit(gUnitChoice[quantity], kFallback[quantity]);
}

int CheckedUnit(int unit, int fallback) { return unit >= 0 && unit < kUnitCount ? unit : fallback; }

CString NumberText(LPCTSTR format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

CString DistanceText(double shown, LPCTSTR prefix) {
  CString format = prefix;
  format += shown < 9.95 ? L"%.2f" : shown < 99.95 ? L"%.1f" : L"%.0f";
  return NumberText(format, shown);
}
