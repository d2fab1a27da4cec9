// The Feniko file driver's exports; the Larivex driver is built from this file with other
// texts (LARIVEX_DRIVER). The DA4 database is read and written here; flight files go through
// the recorder family's external converter.
#include "Sorvane/src/FileIO/drivers/common/ConverterFlight.h"
#include "Sorvane/src/FileIO/drivers/common/FioBoundary.h"
#include "Sorvane/src/FileIO/drivers/common/LXDatabaseDriver.h"

namespace {

#ifdef LARIVEX_DRIVER
constexpr LXDriverTexts kTexts{"Version 1.0", "Larivex", "sdi", 0};
constexpr const char* kConverter = "conv-sdi.exe";
#else
constexpr LXDriverTexts kTexts{"Version 1.0", "Feniko", "lxn", 0};
constexpr const char* kConverter = "conv-lxn.exe";
#endif

}  // namespace

#include "Sorvane/src/FileIO/drivers/common/LXFileDriverExports.inc"

FIO_EXPORT int FIO_Flight2IGC(CFile* flight, CStdioFile* igc) {
  return FioBoundary([&] { return ConvertFlightWithConverter(kConverter, "", flight, igc); });
}
FIO_EXPORT int FIO_holdIGCCopy() { return kFioOk; }

// Module start and end: the state exists only between FIO_InitDriver and FIO_ExitDriver,
// and the unload runs FIO_ExitDriver so nothing is left behind.
__attribute__((destructor)) static void FenikoUnload() {
  LXExitDriver();
  ForgetLastConvertedFlight();
}
