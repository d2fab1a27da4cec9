// g++ 12 warns about members of its own regular-expression automaton that it cannot prove
// initialised (a false alarm inside the standard library); nothing else lives in this file.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "openair_db_pattern.h"

#include <regex>

bool SplitArcCoordinates(const std::wstring& text, std::array<std::wstring, 4>& parts) {
  static const std::wregex kTwoCoordinates(
      L"(.*[N|S|n|s])[;, ]+(.*[E|W|e|w])[;, ]+(.*[N|S|n|s])[;, ]+(.*[E|W|e|w])");
  std::wsmatch m;
  if (!std::regex_search(text, m, kTwoCoordinates)) return false;
  for (size_t i = 0; i < 4; ++i) parts[i] = m.str(i + 1);
  return true;
}
