// What a file driver and the desktop host agree on: the exported names, the records the host
// hands to the driver, and the object-type codes. The host loads the module with dlopen and
// binds each export by its plain name; see the FIO_ function types below.
#pragma once

#include <cstddef>
#include <cstdint>

class CFile;
class CStdioFile;
class CTpObject;
class CRteObject;

#define FIO_EXPORT extern "C" __attribute__((visibility("default")))

// Object-type codes the host asks for.
constexpr int kFioTypeTpFile1 = 1;
constexpr int kFioTypeTpFile8 = 8;
constexpr int kFioTypeTpFile64 = 64;
constexpr int kFioTypeTpFile512 = 512;
constexpr int kFioTypeFlight = 0x40000;

// Answers of the exports.
constexpr int kFioOk = 1;
constexpr int kFioRoute = 2;
constexpr int kFioEmptySlot = 6;
constexpr int kFioNo = -1;

// The host's driver description record (144 bytes, zeroed by the driver before filling).
struct CFioDriverInfo {
  char version[20];
  char deviceName[30];
  char maker[30];
  int32_t flag80;
  uint8_t flag84;
  uint8_t flag85;
  uint8_t pad86[2];
  int32_t typeMask;
  int32_t maxTurnpoints;  // -1: no limit
  int32_t maxRoutes;
  int32_t maxRoutePoints;
  int32_t limit104;
  int32_t flag108;
  int32_t flag112;
  int32_t flag116;
  int32_t limit120;
  int32_t flag124;
  int32_t flag128;
  int32_t tpNameLength;
  int32_t routeNameLength;
  uint8_t flag140;
  uint8_t flag141;
  uint8_t pad142[2];
};
static_assert(sizeof(CFioDriverInfo) == 144);
static_assert(offsetof(CFioDriverInfo, flag80) == 80 && offsetof(CFioDriverInfo, typeMask) == 88 &&
              offsetof(CFioDriverInfo, tpNameLength) == 132 && offsetof(CFioDriverInfo, flag140) == 140);

// The host's write header; only the kind is read.
struct CFioHeader {
  int32_t reserved0;
  int32_t kind;  // 3: a write begins, 4: it ends
};
constexpr int kFioHeaderBegin = 3;
constexpr int kFioHeaderEnd = 4;

// Signatures of the exports, for hosts binding them by name.
using FIO_DriverInfo_t = int (*)(CFioDriverInfo*);
using FIO_IsFileOfMyType_t = int (*)(CFile*, int);
using FIO_GetExtensions_t = int (*)(int, char*, unsigned);
using FIO_TranslateFilename_t = int (*)(const char*, char*, int);
using FIO_InitDriver_t = void (*)();
using FIO_ExitDriver_t = void (*)();
using FIO_ReadObject_t = int (*)(CFile*, CTpObject*, CRteObject*);
using FIO_WriteHeader_t = int (*)(CFile*, CFioHeader*);
using FIO_WriteTP_t = int (*)(CFile*, CTpObject*);
using FIO_WriteRoute_t = int (*)(CFile*, CRteObject*);
using FIO_Flight2IGC_t = int (*)(CFile*, CStdioFile*);
using FIO_holdIGCCopy_t = int (*)();
using FIO_Stub_t = int (*)(void*, void*);

// Copies the text into a fixed field, cut to leave its last byte zero.
void FioCopyText(char* field, size_t size, const char* text);
