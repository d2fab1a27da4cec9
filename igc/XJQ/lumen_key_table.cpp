// The public keys of the Lumen Recorders that this build can check. The recorders' own keys
// come with the maker's key list; until it is installed here, no Lumen Recorder file passes
// and each is refused with the unknown-serial reason.
#include "igc/XJQ/lumen_validator.h"

const LumenKeyRow* LumenKeyTable() {
  static const LumenKeyRow kRows[] = {{nullptr, {}}};
  return kRows;
}
