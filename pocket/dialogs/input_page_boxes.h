// The instrument input pages without a window: which check boxes each instrument's page
// shows, the bit of the instrument-input word behind each, and how a page's store changes
// only its own bits.
#pragma once
#include <cstdint>
#include <vector>

struct InputBox {
  int id;
  uint32_t bit;
  const wchar_t* text;
  bool disabled;  // shown, but the pilot cannot change it
};

inline constexpr int kInputInstruments = 3;  // flight-computer types 0..2
const std::vector<InputBox>& InputBoxesOf(int instrument);
// The word with the page's bits set for the checked boxes and cleared for the others.
uint32_t StoreInputBoxes(uint32_t flags, const std::vector<InputBox>& boxes, const std::vector<bool>& checked);
// The wind confidence step (button 0..3: -1, +1, -10, +10), kept within 0..100.
float StepWindConfidence(float percent, int button);
