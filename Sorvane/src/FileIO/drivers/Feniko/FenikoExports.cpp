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

FIO_EXPORT int FIO_DriverInfo(CFioDriverInfo* info) { return FioBoundary([&] { return LXDriverInfo(kTexts, info); }); }
FIO_EXPORT int FIO_IsFileOfMyType(CFile* file, int type) {
  return FioBoundary([&] { return LXIsFileOfMyType(kTexts, file, type); });
}
FIO_EXPORT int FIO_GetExtensions(int type, char* buffer, unsigned size) {
  return FioBoundary([&] { return LXGetExtensions(kTexts, type, buffer, size); });
}
FIO_EXPORT int FIO_TranslateFilename(const char* name, char* buffer, int size) {
  return FioBoundary([&] { return FioTranslateFilename(name, buffer, size); });
}
FIO_EXPORT void FIO_InitDriver() { LXInitDriver(); }
FIO_EXPORT void FIO_ExitDriver() { LXExitDriver(); }
FIO_EXPORT int FIO_ReadObject(CFile* file, CTpObject* tp, CRteObject* route) {
  return FioBoundary([&] { return LXReadObject(file, tp, route); });
}
FIO_EXPORT int FIO_WriteHeader(CFile* file, CFioHeader* header) {
  return FioBoundary([&] { return LXWriteHeader(file, header); });
}
FIO_EXPORT int FIO_WriteTP(CFile* file, CTpObject* tp) { return FioBoundary([&] { return LXWriteTP(file, tp); }); }
FIO_EXPORT int FIO_WriteRoute(CFile* file, CRteObject* route) {
  return FioBoundary([&] { return LXWriteRoute(file, route); });
}
FIO_EXPORT int FIO_Flight2IGC(CFile* flight, CStdioFile* igc) {
  return FioBoundary([&] { return ConvertFlightWithConverter(kConverter, "", flight, igc); });
}
FIO_EXPORT int FIO_holdIGCCopy() { return kFioOk; }
FIO_EXPORT int FIO_IGC2Flight(void*, void*) { return kFioNo; }
FIO_EXPORT int FIO_ReadFDEntry(void*, void*) { return kFioNo; }
FIO_EXPORT int FIO_WriteDeclaration(void*, void*) { return kFioNo; }
FIO_EXPORT int FIO_ReadDeclaration(void*, void*) { return kFioNo; }

// Module start and end: the state exists only between FIO_InitDriver and FIO_ExitDriver,
// and the unload runs FIO_ExitDriver so nothing is left behind.
__attribute__((destructor)) static void FenikoUnload() {
  LXExitDriver();
  ForgetLastConvertedFlight();
}
