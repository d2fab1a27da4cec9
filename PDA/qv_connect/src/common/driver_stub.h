// What a driver reports of itself before its protocol is built: its row of the driver table,
// and the answers of a driver that finds no recorder of its kind on the line.
#pragma once

#include "PDA/qv_connect/src/common/fdr_driver.h"

struct DriverRow {
  const wchar_t* name;
  const wchar_t* version;
  const wchar_t* maker;
  int capabilities;
  int baudMask;
  int defaultBaud;
  int aux1, aux2;
  int maxTurnpoints, maxRoutes, maxRoutePoints, maxAirports;
  int shortNameLength;
  int aux3;
  BYTE auxFlags[4];
  const wchar_t* firmwareExtension;
};

void FillDriverInfo(const DriverRow& row, CDriverInfo& info);

// A driver whose device protocol is not in this build yet: it reports its row, never finds
// its recorder (ConnectDevice answers 1), and offers nothing else.
class CDriverWithoutProtocol : public CFDRDriver {
 public:
  CDriverWithoutProtocol(const CString& prefix, const DriverRow& row) : CFDRDriver(prefix), m_row(row) {}
  SerErrorCode DriverVersion(CDriverInfo& info) override {
    FillDriverInfo(m_row, info);
    return SER_ERR_Ok;
  }
  SerErrorCode ConnectDevice(CConnectParams& params, IDriverProgress*) override {
    m_params = params;
    return SER_ERR_NoDevice;
  }
  SerErrorCode DisconnectDevice() override { return SER_ERR_Ok; }
  SerErrorCode KeepAlive() override { return SER_ERR_NoDevice; }
  SerErrorCode GetDeviceInfo(CDeviceInfo&) override { return SER_ERR_NoDevice; }

 protected:
  CConnectParams m_params;  // kept for reconnecting

 private:
  DriverRow m_row;
};
