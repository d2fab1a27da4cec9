#include "pocket/dialogs/polar_edit.h"

#include <algorithm>
#include <cmath>

#include "kernel/find_files.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/polar.h"

namespace {
constexpr int kUnitKmh = 0;
constexpr int kUnit100FeetPerMinute = 10;
}  // namespace

float StepTakeOffMass(float shown, float step, float factor, float referenceMass, float maxBallast) {
  float stepped = shown;
  SnapToNextMultiple(stepped, step);
  const float kg = stepped / factor;
  if (kg >= 0.75f * referenceMass && kg <= 1.25f * (referenceMass + maxBallast)) shown = stepped;
  RoundDecimalsInPlaceF(shown, 0);
  return shown;
}

float StepBugs(float bugs, float step) {
  SnapToNextMultiple(bugs, step);
  bugs = std::clamp(bugs, 0.0f, 100.0f);
  RoundDecimalsInPlaceF(bugs, 0);
  return bugs;
}

CString PolarCoefficientText(const CPolar& polar, int massUnit) {
  CString text, line;
  text.Format(L"Takeoff mass = %.0f %s\r\n(Bug factor doesn't matter!)\r\n\r\nCoefficients\r\n",
              polar.fTakeOffMass * gUnitFactor[massUnit], gUnitName[massUnit]);
  line.Format(L"a = %12.8f\r\nb = %12.8f\r\nc = %12.8f\r\n\r\nSpeed/Sink\r\n", polar.fC2, polar.fC1, polar.fC0);
  text += line;
  const float points[3][2] = {{polar.sDesc.v1, polar.sDesc.w1}, {polar.sDesc.v2, polar.sDesc.w2},
                              {polar.sDesc.v3, polar.sDesc.w3}};
  for (int i = 0; i < 3; ++i) {
    line.Format(L"%6.2f km/h %5.2f m/s%s", points[i][0], -points[i][1], i < 2 ? L"\r\n" : L"");
    text += line;
  }
  return text;
}

std::vector<CString> PolarChoices(const CString& folder) {
  std::vector<CString> choices;
  if (!folder.IsEmpty()) {
    CString pattern = folder;
    if (pattern.Right(1) != L"\\") pattern += L"\\";
    WIN32_FIND_DATA found{};
    HANDLE find = FindFirstFile(pattern + L"*.plr.txt", &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const CString name(found.cFileName);
        choices.push_back(name.Left(name.GetLength() - 4));
      } while (FindNextFile(find, &found));
      FindClose(find);
    }
  }
  for (int n = 0; n < igPolarTypeCount && n < kPolarTypeCount; ++n)
    if (PolarRowHasFigures(n)) choices.push_back(CString(gPolarTypes[n].name));
  std::stable_sort(choices.begin(), choices.end(),
                   [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  return choices;
}

int PolarGraphAxes::X(float v) const { return int(std::lround((v - vmin) * xScale)); }
int PolarGraphAxes::Y(float sink) const { return int(std::lround(sink * yScale)); }

PolarGraphAxes ComputePolarGraphAxes(const CPolar& polar, int width, int height, int speedUnit, int verticalUnit) {
  const float hf = float(gUnitFactor[speedUnit]);
  const float vf = float(gUnitFactor[verticalUnit]);
  PolarGraphAxes axes;
  axes.vmin = (polar.fMinSinkSpeed - 10) * hf;
  float vmax = polar.fMinSinkSpeed;
  while (vmax < 300 && polar.SinkAt(vmax) <= 14.4f) vmax = std::min(vmax + 2, 300.0f);
  axes.vmax = vmax * hf;
  axes.xScale = axes.vmax > axes.vmin ? float(width) / (axes.vmax - axes.vmin) : 1;
  axes.units = float(RoundDecimals(5.0 * vf, 0));
  axes.yScale = axes.units > 0 ? float(height) / axes.units : 1;
  axes.gridStep = speedUnit == kUnitKmh ? 20 : 10;
  return axes;
}

CString PolarSinkLabel(int s, int verticalUnit) {
  CString text;
  if (verticalUnit == kUnit100FeetPerMinute)
    text.Format(L"%.0f ft/min", s * 100.0);
  else
    text.Format(L"%.1f %s", double(s), gUnitName[verticalUnit]);
  return text;
}
