#include "PDA/qv_connect/src/cam/cam_interface.h"

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/data/flight_dir.h"

namespace {

const DriverRow kRow = {L"Cambridge (Universal)", L"Version 2.00", L"Keltrom Computer GmbH", 0x3C, 31, kBaud57600, 1, 1,
                        241, 9, 9, 0, 12, -1, {1, 1, 1, 0}, L""};

SFlightTime TimeOf(const BYTE t[6], bool withClock) {
  SFlightTime time;
  time.tm_year = 2000 + t[0] - 1900;
  time.tm_mon = t[1] - 1;
  time.tm_mday = t[2];
  if (withClock) {
    time.tm_hour = t[3];
    time.tm_min = t[4];
    time.tm_sec = t[5];
  }
  time.tm_isdst = -1;
  return time;
}

}  // namespace

CCAMInterface::CCAMInterface() : CFDRDriver(L"CAM") {}

SerErrorCode CCAMInterface::DriverVersion(CDriverInfo& info) {
  FillDriverInfo(kRow, info);
  return SER_ERR_Ok;
}

SerErrorCode CCAMInterface::ConnectDevice(CConnectParams& params, IDriverProgress* progress) {
  m_params = params;
  return m_serial.Connect(params.port, params.baud, params.timeout, progress);
}

SerErrorCode CCAMInterface::DisconnectDevice() { return m_serial.Disconnect(); }

SerErrorCode CCAMInterface::KeepAlive() { return m_serial.isAlive(); }

SerErrorCode CCAMInterface::GetDeviceInfo(CDeviceInfo& info) { return m_serial.GetDeviceInfo(info); }

SerErrorCode CCAMInterface::DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) {
  QV_LOG_INFO(L"CAM: download flight list");
  std::vector<CamFlightDirEntry> flights;
  const SerErrorCode code = m_serial.DownloadFlightDir(progress, flights);
  list.Clear();
  if (code == SER_ERR_Ok) {
    for (size_t i = 0; i < flights.size(); ++i) {
      const CamFlightDirEntry& f = flights[i];
      // The program puts its flight folder in front of the name the entry carries.
      list.PushBack(CFlightDirEntry(static_cast<int>(i), TimeOf(f.start, false), TimeOf(f.start, true),
                                    TimeOf(f.end, true), f.pilot, CString(),
                                    CamFlightFileName(CString(), flights, static_cast<int>(i), m_serial.DeviceId(),
                                                      m_serial.Model() == CSerialCAM::kModel302)));
    }
  }
  QV_LOG_INFO(L"CAM: download flight list retVal=%d", code);
  return code;
}

SerErrorCode CCAMInterface::DownloadFlight(int index, const CString& path, int, IDriverProgress* progress) {
  QV_LOG_INFO(L"CAM: download flight prepared filename: %s", path.GetString());
  CString target = path;
  const SerErrorCode code = m_serial.DownloadFlight(progress, index, target);
  m_lastFlightFile = target;
  return code;
}

SerErrorCode CCAMInterface::UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress) {
  return m_serial.UploadDeclaration(progress, declaration);
}

SerErrorCode CCAMInterface::DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) {
  return m_serial.DownloadDeclaration(progress, database);
}
