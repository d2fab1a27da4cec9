// The TR8800 file driver's exports: the DA4 database as in the Feniko driver, and the LO4
// flight memory turned into IGC text here, one flight per call, oldest first.
#include "Sorvane/src/FileIO/drivers/common/FioBoundary.h"
#include "Sorvane/src/FileIO/drivers/common/LXDatabaseDriver.h"

namespace {

constexpr LXDriverTexts kTexts{"Version 1.01", "TR 8800", "lo4", CLXFileImage::kLO4Size};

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
  return FioBoundary([&] { return LXFlightToIgc(flight, igc); });
}
FIO_EXPORT int FIO_IGC2Flight(void*, void*) { return kFioNo; }
FIO_EXPORT int FIO_ReadFDEntry(void*, void*) { return kFioNo; }
FIO_EXPORT int FIO_WriteDeclaration(void*, void*) { return kFioNo; }
FIO_EXPORT int FIO_ReadDeclaration(void*, void*) { return kFioNo; }

__attribute__((destructor)) static void TR8800Unload() { LXExitDriver(); }
