#include <algorithm>
#include <cstring>

#include "Sorvane/src/FileIO/drivers/common/FioContract.h"

void FioCopyText(char* field, size_t size, const char* text) {
  if (size == 0) return;
  const size_t n = std::min(std::strlen(text), size - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}
