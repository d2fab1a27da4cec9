// What the serial driver and the desktop host agree on: the records the host allocates and
// hands to the SIO_ exports, and the export signatures a host binds by name.
#pragma once

#include <cstddef>
#include <cstdint>

class CTpRteSet;
class CDeclObject;
class IDriverProgress;

#define SIO_EXPORT extern "C" __attribute__((visibility("default")))

struct CSioVersionInfo {
  char version[30];
  char device[50];
  char maker[50];
  uint8_t pad130[2];
  int32_t capabilities;
  int32_t baudMask;
  int32_t defaultBaud;
  int32_t int144;
  int32_t int148;
  int32_t maxTurnpoints;
  int32_t maxRoutes;
  int32_t maxRoutePoints;
  int32_t tpNameLength;
  int32_t routeNameLength;
  uint8_t flags[4];
};
static_assert(sizeof(CSioVersionInfo) == 176 && offsetof(CSioVersionInfo, capabilities) == 132 &&
              offsetof(CSioVersionInfo, flags) == 172);

struct CSioConnectParams {
  int32_t port = 1;
  int32_t baudCode = 4;
  int32_t timeoutSeconds = 10;
  int32_t reserved12 = 0;
  char downloadFolder[256] = {};  // desktop path ending with a backslash
  uint8_t reserved272[8] = {};
};
static_assert(sizeof(CSioConnectParams) == 280 && offsetof(CSioConnectParams, downloadFolder) == 16);

struct CSioDeviceInfo {
  char serial[100];
  char firmware[56];
};
static_assert(sizeof(CSioDeviceInfo) == 156);

constexpr int kSioParameterRangesSize = 192;

using SIO_DriverVersion_t = int (*)(CSioVersionInfo*);
using SIO_ConnectDevice_t = int (*)(CSioConnectParams*, IDriverProgress*);
using SIO_DisconnectDevice_t = int (*)();
using SIO_KeepAlive_t = int (*)(int, int);
using SIO_GetDeviceInfo_t = int (*)(CSioDeviceInfo*);
using SIO_GetParameterRanges_t = int (*)(void*);
using SIO_UploadData_t = int (*)(CTpRteSet*, IDriverProgress*);
using SIO_DownloadData_t = int (*)(CTpRteSet**, IDriverProgress*);
using SIO_DownloadFlightList_t = int (*)(char*, int, IDriverProgress*);
using SIO_DownloadFlight_t = int (*)(int, char*, int);
using SIO_UploadDeclaration_t = int (*)(const CDeclObject*, void*, IDriverProgress*);
using SIO_DownloadDeclaration_t = int (*)(CDeclObject**, IDriverProgress*);
using SIO_NotOffered_t = int (*)();
