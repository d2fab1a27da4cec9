#include "PDA/qv_connect/src/flarm/flarm_interface.h"
#include "PDA/qv_connect/src/common/text_helpers.h"

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/driver_stub.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"

namespace {
const DriverRow kRow = {L"FLARM", L"Version 1.00", L"Keltrom Computer GmbH", 0x3C, 31, kBaud19200, 1, 0,
                        -1, -1, -1, 0, -1, -1, {1, 1, 1, 0}, L""};

SFlightTime TimeOn(const flarm::FlarmFlightBookEntry& e, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = e.year - 1900;
  t.tm_mon = e.month - 1;
  t.tm_mday = e.day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return SFlightTime::FromTm(t);
}

CString Widen(const std::string& text) { return CStringFromNarrow(text); }
}  // namespace

CFLARMInterface::CFLARMInterface() : CFDRDriver(L"") {}

SerErrorCode CFLARMInterface::DriverVersion(CDriverInfo& info) {
  FillDriverInfo(kRow, info);
  return SER_ERR_Ok;
}

SerErrorCode CFLARMInterface::ConnectDevice(CConnectParams& params, IDriverProgress* progress) {
  m_params = params;
  return m_protocol.openDevice(params.port, params.baud, params.timeout, progress);
}

SerErrorCode CFLARMInterface::DisconnectDevice() { return m_protocol.closeDevice(); }

SerErrorCode CFLARMInterface::KeepAlive() {
  if (m_protocol.isConnected()) return SER_ERR_Ok;
  return m_protocol.openDevice(m_params.port, m_params.baud, 1, nullptr);
}

SerErrorCode CFLARMInterface::GetDeviceInfo(CDeviceInfo& info) {
  return m_protocol.getDeviceInfo(info) ? SER_ERR_Ok : SER_ERR_NotSupported;
}

SerErrorCode CFLARMInterface::DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) {
  if (!m_protocol.readFlightBook(progress)) return SER_ERR_NotSupported;
  const flarm::FlarmFlightBook& book = m_protocol.getFlightBook();
  for (size_t i = 0; i < book.size(); ++i) {
    const flarm::FlarmFlightBookEntry& e = book[i];
    list.PushBack(CFlightDirEntry(static_cast<int>(i), TimeOn(e, 0, 0, 0),
                                  TimeOn(e, e.startHour, e.startMinute, e.startSecond),
                                  TimeOn(e, e.endHour, e.endMinute, e.endSecond), Widen(e.texts[0]),
                                  Widen(e.texts[1]), Widen(e.fileName)));
  }
  return SER_ERR_Ok;
}

SerErrorCode CFLARMInterface::DownloadFlight(int index, const CString& path, int, IDriverProgress* progress) {
  // The device's file is already the IGC file: the conversion flag has nothing to do.
  // The list counts only the recordings whose info came; its index names the recording by
  // the entry's record number, so a skipped record never shifts the download to another.
  const flarm::FlarmFlightBook& book = m_protocol.getFlightBook();
  const int record = index >= 0 && index < static_cast<int>(book.size()) ? book[static_cast<size_t>(index)].record : index;
  return m_protocol.downloadFlight(record, path, progress) ? SER_ERR_Ok : SER_ERR_NotSupported;
}

SerErrorCode CFLARMInterface::UploadDeclaration(CDeclaration& declaration, IDriverProgress*) {
  QV_LOG_INFO(L"upload declaration\n");
  const CString values[CSerIntFLARM::kPilotSettings] = {declaration.GetPilot(), declaration.GetGliderId(),
                                                        declaration.GetGliderType(), declaration.GetCompId(),
                                                        declaration.GetCompClass()};
  CString texts[CSerIntFLARM::kPilotSettings];
  // Characters that would break the sentence go before the cut, so the width holds text.
  for (int i = 0; i < CSerIntFLARM::kPilotSettings; ++i)
    texts[i] = CSerIntFLARM::SentenceSafe(values[i]).Left(kUploadWidths[i]);
  if (!m_protocol.writePilotInfo(texts)) {
    QV_LOG_ERROR(L"upload declaration, sending head data\n");
    return SER_ERR_Write;
  }
  QV_LOG_INFO(L"upload declaration, finish\n");
  return SER_ERR_Ok;
}

SerErrorCode CFLARMInterface::DownloadDeclaration(CFDRDatabase& database, IDriverProgress*) {
  QV_LOG_INFO(L"download declaration\n");
  CString texts[CSerIntFLARM::kPilotSettings];
  if (!m_protocol.readPilotInfo(texts)) {
    QV_LOG_ERROR(L"download declaration\n");
    return SER_ERR_Read;
  }
  CDeclaration& declaration = database.GetDeclaration();
  declaration.SetPilot(texts[0]);
  declaration.SetGliderType(texts[2]);
  declaration.SetCompId(texts[3]);
  declaration.SetGliderId(texts[1]);
  declaration.SetCompClass(texts[4]);
  QV_LOG_INFO(L"download declaration, finish\n");
  return SER_ERR_Ok;
}
