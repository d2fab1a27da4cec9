#include "PDA/qv_connect/src/zan/zan_interface.h"
#include "PDA/qv_connect/src/common/text_helpers.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/driver_stub.h"
#include "PDA/qv_connect/src/common/geo.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"
#include "PDA/qv_connect/src/data/route.h"
#include "PDA/qv_connect/src/data/turnpoint.h"
#include "PDA/qv_connect/src/zan/conv_mirvald.h"
#include "kernel/path_namespace.h"

namespace {

const DriverRow kRow = {L"GP940/941", L"Version 1.00", L"Keltrom Computer GmbH", 0x3C, 2, kBaud9600, 1, 1,
                        997, 40, 20, 0, 12, -1, {1, 1, 1, 0}, L""};

// Left-aligned, blank-padded and cut to `width`, in the system code page.
std::string Padded(const CString& text, size_t width) {
  std::string out = NarrowFromCString(text);
  out.resize(width, ' ');
  return out;
}

CString Wide(const std::string& text) { return CStringFromNarrow(text); }

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

void PutCoordinate(uint8_t* at, double degrees, bool longitude) {
  const CGeoCoord c(degrees, longitude, 60);
  at[0] = static_cast<uint8_t>(c.Degrees());
  at[1] = static_cast<uint8_t>(c.Minutes());
  at[2] = static_cast<uint8_t>(c.Fraction());
  at[3] = longitude ? (c.Hemisphere() == kHemisphereEast ? 0 : 1) : (c.Hemisphere() == kHemisphereSouth ? 1 : 0);
}

double GetCoordinate(const uint8_t* at) {
  const double value = at[0] + at[1] / 60.0 + at[2] / 3600.0;
  return at[3] == 1 ? -value : value;
}

}  // namespace

CZANInterface::CZANInterface() : CFDRDriver(L"ZAN"), m_protocol(std::make_unique<CSerIntMirvald>()) {}

CZANInterface::~CZANInterface() = default;

SerErrorCode CZANInterface::DriverVersion(CDriverInfo& info) {
  FillDriverInfo(kRow, info);
  return SER_ERR_Ok;
}

SerErrorCode CZANInterface::ConnectDevice(CConnectParams& params, IDriverProgress* progress) {
  m_params = params;
  return m_protocol->openDevice(params.port, 1, progress);
}

SerErrorCode CZANInterface::DisconnectDevice() { return m_protocol->closeDevice(); }

SerErrorCode CZANInterface::KeepAlive() {
  if (m_protocol->isConnected()) return SER_ERR_Ok;
  return m_protocol->openDevice(m_params.port, 1, nullptr);
}

SerErrorCode CZANInterface::GetDeviceInfo(CDeviceInfo& info) {
  return m_protocol->getDeviceInfo(info) ? SER_ERR_Ok : SER_ERR_NotSupported;
}

SerErrorCode CZANInterface::DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) {
  if (!m_protocol->readFlightBook(false, progress)) return SER_ERR_NotSupported;
  const auto& book = m_protocol->getFlightBook();
  const MirvaldPilotInfo& pilot = m_protocol->getPilotInfo();
  for (size_t i = 0; i < book.size(); ++i) {
    const MirvaldFlightBookEntry& e = book[i];
    std::tm base{};
    base.tm_year = 100 + e.year;
    base.tm_mon = e.month - 1;
    base.tm_mday = e.day;
    base.tm_hour = e.hour;
    base.tm_min = e.minute;
    base.tm_sec = e.second;
    base.tm_isdst = -1;
    const std::time_t baseTime = std::mktime(&base);
    std::tm start{}, end{};
    const std::time_t startTime = baseTime + e.startMinutes * 60;
    const std::time_t endTime = baseTime + e.endMinutes * 60;
    localtime_r(&startTime, &start);
    localtime_r(&endTime, &end);
    std::tm date = start;
    date.tm_hour = date.tm_min = date.tm_sec = 0;
    CString name;
    m_protocol->getFlightFileName(e.id, true, name);
    list.PushBack(CFlightDirEntry(static_cast<int>(i), SFlightTime::FromTm(date), SFlightTime::FromTm(start),
                                  SFlightTime::FromTm(end), Wide(pilot.pilot), Wide(pilot.gliderId), name));
  }
  return SER_ERR_Ok;
}

CString CZANInterface::IgcPathFor(const CString& rawPath) {
  std::wstring path = rawPath.Str();
  const size_t slash = path.find_last_of(L"\\/");
  const size_t dot = path.rfind(L'.');
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.erase(dot);
  return CString((path + L".igc").c_str());
}

SerErrorCode CZANInterface::DownloadFlight(int index, const CString& path, int, IDriverProgress* progress) {
  if (!m_protocol->downloadFlight(index, path, progress)) return SER_ERR_NotSupported;
  const auto rawHost = platform::ToHostPath(path.Str());
  const auto igcHost = platform::ToHostPath(IgcPathFor(path).Str());
  if (!rawHost || !igcHost) return SER_ERR_NotSupported;
  CConvMirvald converter;
  converter.SetLogSink([](int level, const std::string& text) {
    if (level <= kLogLevelError) QV_LOG_ERROR(L"%s", Wide(text).GetString());
    else QV_LOG_INFO(L"%s", Wide(text).GetString());
  });
  std::filesystem::path out = *igcHost;
  if (!converter.ConvertToIGC(*rawHost, out)) return SER_ERR_NotSupported;
  return SER_ERR_Ok;
}

SerErrorCode CZANInterface::UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress) {
  QV_LOG_INFO(L"upload declaration \n");
  const RoutePtr route = declaration.GetRoute();
  const int count = route ? route->GetPointCount() : 0;
  const CDeclarationRange range = DeclarationRange();
  if (!range.Holds(count)) {
    QV_LOG_ERROR(L"declaration refused: %d route points, the recorder takes %d to %d", count, range.fewest,
                 range.most);
    return SER_ERR_Parameter;
  }
  MirvaldPilotInfo pilot;
  pilot.pilot = Padded(declaration.GetPilot(), 40);
  pilot.gliderType = Padded(declaration.GetGliderType(), 40);
  pilot.compClass = Padded(declaration.GetCompClass(), 40);
  pilot.gliderId = Padded(declaration.GetGliderId(), 10);
  pilot.compId = Padded(declaration.GetCompId(), 10);
  if (!m_protocol->writePilotInfo(pilot)) {
    QV_LOG_ERROR(L"upload declaration, sending head data\n");
    return SER_ERR_Write;
  }
  uint8_t record[CSerIntMirvald::kDeclarationSize] = {};
  const std::tm now = LocalNow();
  const uint8_t head[] = {128,
                          static_cast<uint8_t>(now.tm_mday),
                          static_cast<uint8_t>(now.tm_mon + 1),
                          static_cast<uint8_t>(now.tm_year % 100),
                          static_cast<uint8_t>(now.tm_hour),
                          static_cast<uint8_t>(now.tm_min),
                          static_cast<uint8_t>(now.tm_sec)};
  std::memcpy(record, head, sizeof head);
  for (int i = 0; i < count; ++i) {
    uint8_t* p = record + CSerIntMirvald::kDeclPointSize * (i + 1);
    const TurnpointPtr tp = route->GetPoint(i);
    p[0] = static_cast<uint8_t>(count);
    std::memcpy(p + 1, head + 1, 3);
    std::string name = Padded(tp ? tp->m_name : CString(), 12);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::memcpy(p + 4, name.data(), 12);
    PutCoordinate(p + 16, tp ? tp->m_latitude : 0, false);
    PutCoordinate(p + 20, tp ? tp->m_longitude : 0, true);
  }
  if (!m_protocol->writeDeclaration(record)) {
    QV_LOG_ERROR(L"upload declaration, sending route\n");
    return SER_ERR_Write;
  }
  if (const SerErrorCode code = ConfirmDeclaration(pilot, record, count, progress); code != SER_ERR_Ok) {
    QV_LOG_ERROR(L"upload declaration, not confirmed by the recorder (%d)\n", code);
    return code;
  }
  QV_LOG_INFO(L"upload declaration, finish \n");
  return SER_ERR_Ok;
}

SerErrorCode CZANInterface::ConfirmDeclaration(const MirvaldPilotInfo& pilot, const uint8_t* record, int count,
                                               IDriverProgress* progress) {
  const auto unanswered = [progress] {
    return progress && progress->IsCancelled() ? SER_ERR_Cancelled : SER_ERR_Timeout;
  };
  uint8_t back[CSerIntMirvald::kDeclarationSize];
  if (!m_protocol->readDeclaration(back, progress)) return unanswered();
  // The head is the recorder's own; every point's count, name and position must be as sent.
  for (int i = 1; i <= count; ++i) {
    const uint8_t* sent = record + CSerIntMirvald::kDeclPointSize * i;
    const uint8_t* held = back + CSerIntMirvald::kDeclPointSize * i;
    if (sent[0] != held[0] || std::memcmp(sent + 4, held + 4, CSerIntMirvald::kDeclPointSize - 4) != 0) {
      QV_LOG_ERROR(L"the recorder holds another declared point %d than was sent", i);
      return SER_ERR_Write;
    }
  }
  MirvaldPilotInfo stored;
  if (!m_protocol->readPilotInfo(stored, progress)) return unanswered();
  if (stored.pilot != pilot.pilot || stored.gliderType != pilot.gliderType || stored.compClass != pilot.compClass ||
      stored.gliderId != pilot.gliderId || stored.compId != pilot.compId) {
    QV_LOG_ERROR(L"the recorder holds another pilot record than was sent");
    return SER_ERR_Write;
  }
  return SER_ERR_Ok;
}

SerErrorCode CZANInterface::DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"download declaration \n");
  uint8_t record[CSerIntMirvald::kDeclarationSize];
  if (!m_protocol->readDeclaration(record, progress)) {
    QV_LOG_ERROR(L"download declaration\n");
    return SER_ERR_Read;
  }
  CDeclaration& declaration = database.GetDeclaration();
  const MirvaldPilotInfo& pilot = m_protocol->getPilotInfo();
  declaration.SetPilot(Wide(pilot.pilot));
  declaration.SetGliderType(Wide(pilot.gliderType));
  declaration.SetCompId(Wide(pilot.compId));
  declaration.SetGliderId(Wide(pilot.gliderId));
  declaration.SetCompClass(Wide(pilot.compClass));
  CDeviceInfo device;
  m_protocol->getDeviceInfo(device);
  RoutePtr route(new CRoute);
  CString routeName;
  routeName.Format(L"Declared rte (%s)", device.idText.GetString());
  route->SetName(routeName);
  const uint8_t* points = record + CSerIntMirvald::kDeclPointSize;
  const int count = std::min<int>(points[0], CSerIntMirvald::kMaxDeclPoints);
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = points + CSerIntMirvald::kDeclPointSize * i;
    std::string name(reinterpret_cast<const char*>(p + 4), 12);
    name.erase(std::min(name.find('\0'), name.size()));
    name.erase(name.find_last_not_of(' ') + 1);
    TurnpointPtr tp(new CTurnpoint);
    tp->m_id = i;
    tp->m_name = Wide(name);
    tp->m_latitude = GetCoordinate(p + 16);
    tp->m_longitude = GetCoordinate(p + 20);
    route->AddPoint(tp);
  }
  declaration.SetRoute(route);
  QV_LOG_INFO(L"download declaration, finish \n");
  return SER_ERR_Ok;
}
