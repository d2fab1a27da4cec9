// The TR8800 file driver's exports: the DA4 database as in the Feniko driver, and the LO4
// flight memory turned into IGC text here, one flight per call, oldest first.
#include "Sorvane/src/FileIO/drivers/common/FioBoundary.h"
#include "Sorvane/src/FileIO/drivers/common/LXDatabaseDriver.h"

namespace {

constexpr LXDriverTexts kTexts{"Version 1.01", "TR 8800", "lo4", CLXFileImage::kLO4Size};

}  // namespace

#include "Sorvane/src/FileIO/drivers/common/LXFileDriverExports.inc"

FIO_EXPORT int FIO_Flight2IGC(CFile* flight, CStdioFile* igc) {
  return FioBoundary([&] { return LXFlightToIgc(flight, igc); });
}

__attribute__((destructor)) static void TR8800Unload() { LXExitDriver(); }
