// Fuzz target of the file drivers' DA4 reading pass: the input is the host's file. Every
// answer must be 1, 2, 6 or -1, or an FIO_Error -4; the pass ends after 700 answers.
#include <cstdlib>

#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/drivers/common/LXDatabaseDriver.h"
#include "fuzz/common/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryFile file(data, size);
  LXInitDriver();
  for (int n = 0; n < 702; ++n) {
    CTpObject tp;
    CRteObject route;
    try {
      const int answer = LXReadObject(&file, &tp, &route);
      if (answer == -1) break;
      if (answer != 1 && answer != 2 && answer != 6) std::abort();
    } catch (const FIO_Error& e) {
      if (e.code != FIO_ERR_DAMAGED) std::abort();
      if (e.reason == "wrong file size") break;
    }
    if (n == 701) std::abort();  // the pass did not end
  }
  LXExitDriver();
  return 0;
}
