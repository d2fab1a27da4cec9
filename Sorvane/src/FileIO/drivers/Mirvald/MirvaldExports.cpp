// The Mirvald file driver's exports: turnpoints as WPZ text lines read and written directly
// on the host's text file (no state between calls), flight files through the converter.
#include <cstring>

#include "Desktop/src/tools/StdioTools.h"
#include "Sorvane/src/FileIO/drivers/Mirvald/WpzLine.h"
#include "Sorvane/src/FileIO/drivers/common/ConverterFlight.h"
#include "Sorvane/src/FileIO/drivers/common/FioBoundary.h"
#include "Sorvane/src/FileIO/drivers/common/LXDatabaseDriver.h"

namespace {

int ReadTurnpoint(CFile* file, CTpObject* tp) {
  auto* text = dynamic_cast<CStdioFile*>(file);
  if (!text) throw FIO_Error(FIO_ERR_FILETYPE, "not a text file");
  auto* counting = dynamic_cast<CCountingStdioFile*>(file);
  std::string line;
  do {
    if (!text->ReadString(line)) return kFioNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
  } while (line.empty());
  ParseWpzLine(line, counting ? counting->GetLineCount() : 0, *tp);
  return kFioOk;
}

int WriteTurnpoint(CFile* file, const CTpObject* tp) {
  const std::string line = FormatWpzLine(*tp) + "\n";
  if (auto* text = dynamic_cast<CStdioFile*>(file)) StdioPrintf(*text, "%s", line.c_str());
  else file->Write(line.data(), static_cast<UINT>(line.size()));
  return kFioOk;
}

}  // namespace

FIO_EXPORT int FIO_DriverInfo(CFioDriverInfo* info) {
  std::memset(info, 0, sizeof *info);
  FioCopyText(info->version, sizeof info->version, "Version 1.0");
  FioCopyText(info->deviceName, sizeof info->deviceName, "Mirvald");
  FioCopyText(info->maker, sizeof info->maker, "Keltrom Computer GmbH");
  info->flag80 = 1;
  info->typeMask = kFioTypeTpFile1 | kFioTypeTpFile8 | kFioTypeFlight;
  info->maxTurnpoints = -1;
  info->maxRoutes = 0;
  info->maxRoutePoints = 20;
  info->flag108 = info->flag112 = info->flag116 = 1;
  info->flag124 = info->flag128 = 1;
  info->tpNameLength = 12;
  info->flag140 = info->flag141 = 1;
  return kFioOk;
}
FIO_EXPORT int FIO_IsFileOfMyType(CFile*, int) { return kFioOk; }
FIO_EXPORT int FIO_GetExtensions(int type, char* buffer, unsigned size) {
  if (size > 0) std::memset(buffer, 0, size);
  const char* ext = type == kFioTypeTpFile1 || type == kFioTypeTpFile8 ? "wpz" : type == kFioTypeFlight ? "zan" : nullptr;
  if (!ext) return kFioNo;
  if (size > 0) FioCopyText(buffer, size, ext);
  return kFioOk;
}
FIO_EXPORT int FIO_TranslateFilename(const char* name, char* buffer, int size) {
  return FioBoundary([&] { return FioTranslateFilename(name, buffer, size); });
}
FIO_EXPORT void FIO_InitDriver() {}
FIO_EXPORT void FIO_ExitDriver() {}
FIO_EXPORT int FIO_ReadObject(CFile* file, CTpObject* tp, CRteObject*) {
  return FioBoundary([&] { return ReadTurnpoint(file, tp); });
}
FIO_EXPORT int FIO_WriteHeader(CFile*, CFioHeader*) { return kFioOk; }
FIO_EXPORT int FIO_WriteTP(CFile* file, CTpObject* tp) { return FioBoundary([&] { return WriteTurnpoint(file, tp); }); }
FIO_EXPORT int FIO_WriteRoute(CFile*, CRteObject*) { return kFioOk; }
FIO_EXPORT int FIO_Flight2IGC(CFile* flight, CStdioFile* igc) {
  return FioBoundary([&] { return ConvertFlightWithConverter("conv-zan.exe", "\r\n\r\n", flight, igc); });
}
FIO_EXPORT int FIO_holdIGCCopy() { return kFioOk; }
FIO_EXPORT int FIO_IGC2Flight(void*, void*) { return kFioNo; }
FIO_EXPORT int FIO_ReadFDEntry(void*, void*) { return kFioNo; }
FIO_EXPORT int FIO_WriteDeclaration(void*, void*) { return kFioNo; }
FIO_EXPORT int FIO_ReadDeclaration(void*, void*) { return kFioNo; }

__attribute__((destructor)) static void MirvaldUnload() { ForgetLastConvertedFlight(); }
