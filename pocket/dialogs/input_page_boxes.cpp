#include "pocket/dialogs/input_page_boxes.h"

#include <algorithm>

#include "pocket/core/number_helpers.h"

namespace {
const std::vector<InputBox> kQm22 = {
    {1236, 0x1, L"Wind, if confidence above", false},
    {1237, 0x4, L"Polar Curve", false},
    {1239, 0x10, L"Variometer", false},
};
const std::vector<InputBox> kC302 = {
    {1236, 0x1, L"Wind", false},         {1239, 0x10, L"Variometer", false}, {1243, 0x40, L"QNH", false},
    {1244, 0x100, L"Averager", false},   {1240, 0x400, L"MacCready", false}, {1241, 0x1000, L"Water", true},
    {1242, 0x4000, L"Bugs", true},
};
const std::vector<InputBox> kB500 = {
    {1239, 0x10, L"Variometer", false},
    {1240, 0x400, L"MacCready", false},
    {1241, 0x1000, L"Water", false},
    {1242, 0x4000, L"Bugs", false},
    {1243, 0x80000, L"barometric altitude\r\nWARNING: Very rough resolution of 100ft!!!", false},
};
const std::vector<InputBox> kNone;
}  // namespace

const std::vector<InputBox>& InputBoxesOf(int instrument) {
  switch (instrument) {
    case 0: return kQm22;
    case 1: return kC302;
    case 2: return kB500;
    default: return kNone;
  }
}

uint32_t StoreInputBoxes(uint32_t flags, const std::vector<InputBox>& boxes, const std::vector<bool>& checked) {
  for (size_t i = 0; i < boxes.size() && i < checked.size(); ++i)
    flags = checked[i] ? (flags | boxes[i].bit) : (flags & ~boxes[i].bit);
  return flags;
}

float StepWindConfidence(float percent, int button) {
  static constexpr float kSteps[4] = {-1, 1, -10, 10};
  if (button < 0 || button > 3) return percent;
  SnapToNextMultiple(percent, kSteps[button]);
  percent = std::clamp(percent, 0.0f, 100.0f);
  RoundDecimalsInPlaceF(percent, 0);
  return percent;
}
