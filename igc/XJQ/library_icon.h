// The library's icon: icon group resource 101, one 32 x 32 image drawn in code.
#pragma once

namespace xjq {

constexpr unsigned kLibraryIcon = 101;
// Registers icon 101 among the library's resources (once; later calls do nothing).
void RegisterLibraryIcon();

}  // namespace xjq
