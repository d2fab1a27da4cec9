// The task declaration of a miniature barograph's file, as the validator collects it.
#pragma once

#include <cstring>

#include "igc/XJQ/klmnf_validator.h"

struct KLMNFValidator::Declaration {
  struct Point {
    char name[7] = {};
    KPosition position;
  };
  uint8_t flags = 0;  // bit 0 start, bits 1 to 4 turn points, bit 5 finish
  int pointCount = 0;
  Point points[6];
  KDateTime dateTime;
  // Pilot 0-11, glider type 12-19, glider id 20-27, receiver model 28-39, receiver serial
  // 40-51, flight date YYMMDD 52-57.
  char text[58];
  Declaration() { std::memset(text, ' ', sizeof text); }
};
