// Fuzz target of the TR8800 driver's LO4 flight pass: the input is the host's flight file.
// Every call gives 1 or -1, or an FIO_Error -4; the flights run out.
#include <cstdlib>

#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/drivers/common/LXDatabaseDriver.h"
#include "fuzz/common/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryFile file(data, size);
  LXInitDriver();
  for (int n = 0;; ++n) {
    if (n > CLXFileImage::kLO4Records) std::abort();  // more flights than records
    DiscardingTextFile igc;
    try {
      if (LXFlightToIgc(&file, &igc) == -1) break;
    } catch (const FIO_Error& e) {
      if (e.code != FIO_ERR_DAMAGED) std::abort();
      break;
    }
  }
  LXExitDriver();
  return 0;
}
