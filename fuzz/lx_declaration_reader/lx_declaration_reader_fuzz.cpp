// Fuzz target of the serial driver's declaration reader: the input is the 348-byte block and
// the 9-byte class block as a logger sends them (padded with zero bytes). A block that
// announces more points than it holds is refused; any other gives at most 12 points.
#include <cstdlib>
#include <cstring>

#include "Sorvane/src/FileIO/drivers/Brenholt/LXDeclarationBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BYTE block[kLXDeclarationSize] = {};
  BYTE classBlock[kLXClassSize] = {};
  std::memcpy(block, data, std::min<size_t>(size, kLXDeclarationSize));
  if (size > kLXDeclarationSize)
    std::memcpy(classBlock, data + kLXDeclarationSize, std::min<size_t>(size - kLXDeclarationSize, kLXClassSize));
  CDeclObject decl;
  const bool read = ParseDeclarationBlock(block, classBlock, decl);
  if (read != (block[LXD_COUNT] + 4 <= kLXDeclarationPoints)) std::abort();
  if (decl.route.points.size() > static_cast<size_t>(kLXDeclarationPoints)) std::abort();
  return 0;
}
