/*
 * Copies a driver's table row field by field into the record that DriverVersion hands out; the
 * row's wide string pointers become CString values on the way, and each default of CDriverInfo is
 * overwritten.
 */
#include "PDA/qv_connect/src/common/driver_stub.h"

void FillDriverInfo(const DriverRow& row, CDriverInfo& info) {
  info.name = row.name;
  info.version = row.version;
  info.maker = row.maker;
  info.capabilities = row.capabilities;
  info.baudMask = row.baudMask;
  info.defaultBaud = row.defaultBaud;
  info.aux1 = row.aux1;
  info.aux2 = row.aux2;
  info.maxTurnpoints = row.maxTurnpoints;
  info.maxRoutes = row.maxRoutes;
  info.maxRoutePoints = row.maxRoutePoints;
  info.maxAirports = row.maxAirports;
  info.shortNameLength = row.shortNameLength;
  info.aux3 = row.aux3;
  for (int i = 0; i < 4; ++i) info.auxFlags[i] = row.auxFlags[i];
  info.firmwareExtension = row.firmwareExtension;
}
