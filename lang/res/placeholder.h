// The host's placeholder texts in "us.lan" ("String 20005", "Dialog 171"), made when the
// library is compiled.
#pragma once

#include <cstdint>

struct Placeholder {
  char text[16];
};

// `prefix` (at most 8 characters) followed by `id` in decimal.
constexpr Placeholder PlaceholderOf(const char* prefix, uint32_t id) {
  Placeholder out{};
  int n = 0;
  for (; prefix[n]; ++n) out.text[n] = prefix[n];
  char digits[10] = {};
  int d = 0;
  for (uint32_t v = id; v; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
  while (d) out.text[n++] = digits[--d];
  return out;
}
