#include "PDA/qv_connect/src/vl/vl_interface.h"
#include "PDA/qv_connect/src/common/text_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/driver_stub.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"
#include "PDA/qv_connect/src/data/route.h"
#include "PDA/qv_connect/src/data/turnpoint.h"
#include "PDA/qv_connect/src/vl/vla_sys.h"
#include "base/base.h"
#include "kernel/file_io.h"
#include "kernel/file_ops.h"

namespace {
const DriverRow kRow = {L"Volkslogger", L"Version 2.00", L"Garrecht Avionik GmbH", 0x3F, 62, kBaud115200, -1, 1,
                        500, 25, 10, 0, 6, 14, {1, 1, 1, 1}, L""};
constexpr size_t kMaxKitPath = 259;
constexpr int kCheckpointUse = 3;  // the turnpoint's further code for a checkpoint

// At most size-1 characters in the system code page, terminated.
template <size_t N>
void ToKit(const CString& text, char (&out)[N]) {
  std::memset(out, 0, N);
  const std::string bytes = NarrowFromCString(text);
  std::memcpy(out, bytes.data(), std::min(bytes.size(), N - 1));
}

template <size_t N>
CString FromKit(const char (&in)[N]) {
  return CStringFromNarrow(std::string_view(in, N));
}

long BaudOfCode(int code) {
  switch (code) {
    case kBaud9600: return 9600;
    case kBaud19200: return 19200;
    case kBaud38400: return 38400;
    case kBaud57600: return 57600;
    default: return 115200;
  }
}

void StartProgress(IDriverProgress* progress) {
  if (!progress) return;
  progress->SetPercentInTitle(false);
  progress->SetRange(0, 100);
  progress->SetStep(1);
  progress->SetPos(0);
  progress->EnableCancel(true);
}

TurnpointPtr NewTurnpoint(const VlaWaypoint& waypoint) {
  TurnpointPtr tp(new CTurnpoint);
  VlaTurnpointFromWaypoint(waypoint, *tp);
  return tp;
}
}  // namespace

SerErrorCode VlaErrorToSerError(int kitResult) {
  switch (kitResult) {
    case VLA_OK: return SER_ERR_Ok;
    case VLA_FILE_ERROR: return SER_ERR_Other;
    case VLA_PORT_ERROR: return SER_ERR_OpenPort;
    case VLA_CHECKSUM: return SER_ERR_Checksum;
    case VLA_CANCELLED: return SER_ERR_Cancelled;
    case VLA_PROTOCOL: return SER_ERR_Protocol;
    case VLA_NO_ANSWER: return SER_ERR_Timeout;
    default: return SER_ERR_NotSupported;
  }
}

CString VlaSerialToIdText(unsigned serial) {
  const unsigned value = std::min(serial, 46655u);
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  CString id;
  unsigned rest = value;
  for (int i = 0; i < 3; ++i) {
    id = CString(static_cast<wchar_t>(digits[rest % 36])) + id;
    rest /= 36;
  }
  return id;
}

uint8_t VlaAttributesOf(const CTurnpoint& turnpoint) {
  uint8_t bits = 0;
  if (IsLandingSite(turnpoint.m_type)) {
    bits = turnpoint.m_type != TP_TYPE_OUTLANDING ? VLA_WPT_LANDABLE | VLA_WPT_AIRPORT : VLA_WPT_LANDABLE;
    if (turnpoint.m_runwaySurface == 0 || turnpoint.m_runwaySurface == 1) bits |= VLA_WPT_HARD_SURFACE;
  }
  if (turnpoint.m_pointUse == kCheckpointUse) bits |= VLA_WPT_CHECKPOINT;
  return bits;
}

void VlaWaypointFromTurnpoint(const CTurnpoint& turnpoint, VlaWaypoint& waypoint) {
  waypoint = VlaWaypoint{};
  ToKit(turnpoint.m_shortName.Left(6), waypoint.name);
  waypoint.latitude = static_cast<float>(turnpoint.m_latitude);
  waypoint.longitude = static_cast<float>(turnpoint.m_longitude);
  waypoint.attributes = VlaAttributesOf(turnpoint);
}

void VlaTurnpointFromWaypoint(const VlaWaypoint& waypoint, CTurnpoint& turnpoint) {
  turnpoint.m_latitude = waypoint.latitude;
  turnpoint.m_longitude = waypoint.longitude;
  turnpoint.m_name = FromKit(waypoint.name);
  turnpoint.m_shortName = turnpoint.m_name;
  turnpoint.m_type = (waypoint.attributes & (VLA_WPT_LANDABLE | VLA_WPT_AIRPORT)) ? TP_TYPE_AIRFIELD : TP_TYPE_TURNPOINT;
  if (waypoint.attributes & VLA_WPT_HARD_SURFACE) {
    turnpoint.m_runwayLength = 1.0;
    turnpoint.m_runwayDirection = 0;
    turnpoint.m_runwaySurface = 1;
  }
  turnpoint.m_pointUse = (waypoint.attributes & VLA_WPT_CHECKPOINT) ? kCheckpointUse : 1;
}

CVLInterface::CVLInterface() : CVLInterface(MakeVlaKit(true)) {}

CVLInterface::CVLInterface(std::unique_ptr<VLAPI> kit) : CFDRDriver(L"GCS"), m_kit(std::move(kit)) {}

CVLInterface::~CVLInterface() = default;

template <class Call>
int CVLInterface::KitCall(IDriverProgress* progress, Call call) {
  VlaSystem().set_progress(progress);
  int result = call();
  VlaSystem().set_progress(nullptr);
  if (result != VLA_OK && progress && progress->IsCancelled()) result = VLA_CANCELLED;
  return result;
}

SerErrorCode CVLInterface::DriverVersion(CDriverInfo& info) {
  FillDriverInfo(kRow, info);
  return SER_ERR_Ok;
}

SerErrorCode CVLInterface::ConnectDevice(CConnectParams& params, IDriverProgress* progress) {
  VlaSystem().set_port(params.port);
  const long baud = BaudOfCode(params.baud);
  const int timeout = std::max(params.timeout, 2);
  QV_LOG_INFO(L"vl connect port=%d, bd=%d to=%d\n", params.port, static_cast<int>(baud), timeout);
  const int result = KitCall(progress, [&] { return m_kit->open(1, timeout, params.flag, baud); });
  if (result != VLA_OK) {
    QV_LOG_ERROR(L"no vl found (rc=%d)\n", result);
    m_kit->send_cancel();
    return VlaErrorToSerError(result);
  }
  QV_LOG_INFO(L"vl connected\n");
  return SER_ERR_Ok;
}

SerErrorCode CVLInterface::DisconnectDevice() {
  m_kit->close(1);
  return SER_ERR_Ok;
}

SerErrorCode CVLInterface::KeepAlive() {
  CConnectParams params;
  params.port = 1;
  params.baud = GetBaud();
  params.timeout = 2;
  params.flag = 1;
  return ConnectDevice(params, nullptr);
}

SerErrorCode CVLInterface::GetDeviceInfo(CDeviceInfo& info) {
  const int result = m_kit->read_device_info();
  if (result != VLA_OK) return VlaErrorToSerError(result);
  const VlaDeviceInfo& kit = m_kit->deviceInfo;
  info.deviceId = static_cast<int>(kit.serial);
  info.idText = VlaSerialToIdText(kit.serial);
  info.firmware.Format(L"%d.%d, Subrelease %d", kit.firmwareMajor, kit.firmwareMinor, kit.firmwareSubrelease);
  info.maker = L"Garrecht Avionik GmbH";
  return SER_ERR_Ok;
}

SerErrorCode CVLInterface::DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) {
  StartProgress(progress);
  const int result = KitCall(progress, [&] { return m_kit->read_flight_directory(); });
  if (result != VLA_OK) {
    QV_LOG_ERROR(L"reading flight directory (%d)\n", result);
    return VlaErrorToSerError(result);
  }
  list.Clear();
  for (size_t i = 0; i < m_kit->directory.size(); ++i) {
    const VlaDirEntry& e = m_kit->directory[i];
    const SFlightTime first = SFlightTime::FromTm(e.first);
    list.PushBack(CFlightDirEntry(static_cast<int>(i), first, first, SFlightTime::FromTm(e.last), FromKit(e.pilot),
                                  FromKit(e.secondText), FromKit(e.fileName)));
  }
  return SER_ERR_Ok;
}

SerErrorCode CVLInterface::DownloadFlight(int index, const CString& path, int option, IDriverProgress* progress) {
  StartProgress(progress);
  // The kit writes a temporary file that takes the flight's name only when it is whole, so a
  // broken-off download never leaves a partial flight under the name or spoils a file there.
  const CString temp = path + L".part";
  if (static_cast<size_t>(temp.GetLength()) > kMaxKitPath) {
    QV_LOG_ERROR(L"flight path too long for the kit: %s\n", path.GetString());
    return SER_ERR_Parameter;
  }
  char narrow[kMaxKitPath + 1];
  ToKit(temp, narrow);
  const int result = KitCall(progress, [&] { return m_kit->read_flight_to_igc(narrow, index, option ? 0 : 1); });
  if (result != VLA_OK) {
    QV_LOG_ERROR(L"reading flight (idx=%d, rc=%d)\n", index, result);
    DeleteFile(temp);
    return VlaErrorToSerError(result);
  }
  if (GetFileAttributes(temp) == INVALID_FILE_ATTRIBUTES ||
      (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES && !DeleteFile(path)) || !MoveFile(temp, path)) {
    QV_LOG_ERROR(L"cannot store flight %s (%d)\n", path.GetString(), static_cast<int>(GetLastError()));
    DeleteFile(temp);
    return SER_ERR_Other;
  }
  return SER_ERR_Ok;
}

SerErrorCode CVLInterface::UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress) {
  QV_LOG_INFO(L"upload declaration\n");
  const RoutePtr route = declaration.GetRoute();
  const int n = route ? route->GetPointCount() : 0;
  // Takeoff, start, finish and landing leave n - 4 turnpoints; the recorder holds ten.
  // A longer route is refused before anything is sent rather than declared cut short.
  if (n - 4 > kVlaRouteSlots) {
    QV_LOG_ERROR(L"declared route has %d turnpoints, at most %d fit\n", n - 4, kVlaRouteSlots);
    return SER_ERR_Parameter;
  }
  StartProgress(progress);
  int result = KitCall(progress, [&] { return m_kit->read_database(); });
  if (result != VLA_OK) {
    QV_LOG_ERROR(L"writing declaration rc=%d\n", result);
    return VlaErrorToSerError(result);
  }
  VlaDeclaration& d = m_kit->database.declaration;
  ToKit(declaration.GetPilot(), d.pilot);
  ToKit(declaration.GetGliderId(), d.gliderId);
  ToKit(declaration.GetGliderType(), d.gliderType);
  ToKit(declaration.GetCompClass(), d.compClass);
  ToKit(declaration.GetCompId(), d.compId);
  if (n > 3) {
    VlaWaypointFromTurnpoint(*route->GetPoint(0), d.takeoff);
    VlaWaypointFromTurnpoint(*route->GetPoint(1), d.start);
    d.turnpointCount = n - 4;
    QV_LOG_INFO(L"writing rte numTP=%d\n", d.turnpointCount);
    QV_LOG_INFO(L"startpoint=%s\n", route->GetPoint(1)->m_shortName.GetString());
    for (int i = 0; i < d.turnpointCount; ++i) {
      VlaWaypointFromTurnpoint(*route->GetPoint(2 + i), d.turnpoints[i]);
      QV_LOG_INFO(L"%d. tp=%s\n", i, route->GetPoint(2 + i)->m_shortName.GetString());
    }
    VlaWaypointFromTurnpoint(*route->GetPoint(n - 2), d.finish);
    QV_LOG_INFO(L"finishpoint=%s\n", route->GetPoint(n - 2)->m_shortName.GetString());
  }
  result = KitCall(progress, [&] { return m_kit->write_database(); });
  if (result != VLA_OK) QV_LOG_ERROR(L"writing declaration rc=%d\n", result);
  return VlaErrorToSerError(result);
}

SerErrorCode CVLInterface::DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"download declaration\n");
  StartProgress(progress);
  const int result = KitCall(progress, [&] { return m_kit->read_database(); });
  if (result != VLA_OK) {
    QV_LOG_ERROR(L"reading declaration rc=%d\n", result);
    return VlaErrorToSerError(result);
  }
  const VlaDeclaration d = m_kit->database.declaration;  // GetDeviceInfo below may refill the kit
  CDeclaration& declaration = database.GetDeclaration();
  declaration.SetPilot(FromKit(d.pilot));
  declaration.SetGliderId(FromKit(d.gliderId));
  declaration.SetGliderType(FromKit(d.gliderType));
  declaration.SetCompClass(FromKit(d.compClass));
  declaration.SetCompId(FromKit(d.compId));
  CDeviceInfo info;
  GetDeviceInfo(info);
  RoutePtr route(new CRoute);
  CString name;
  name.Format(L"Declared rte (%s)", info.idText.GetString());
  route->SetName(name);
  route->AddPoint(NewTurnpoint(d.takeoff));
  route->AddPoint(NewTurnpoint(d.start));
  // A count beyond the slots can only come from a damaged image: read what is there.
  const int turnpoints = std::clamp(d.turnpointCount, 0, kVlaRouteSlots);
  for (int i = 0; i < turnpoints; ++i) route->AddPoint(NewTurnpoint(d.turnpoints[i]));
  route->AddPoint(NewTurnpoint(d.finish));
  route->AddPoint(NewTurnpoint(d.finish));
  declaration.SetRoute(route);
  return SER_ERR_Ok;
}

SerErrorCode CVLInterface::UploadData(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"upload tp and rte\n");
  StartProgress(progress);
  int result = KitCall(progress, [&] { return m_kit->read_database(); });
  if (result != VLA_OK) {
    QV_LOG_ERROR(L"reading tp and rte rc=%d\n", result);
    return VlaErrorToSerError(result);
  }
  VlaDatabase& image = m_kit->database;
  image.waypoints.assign(static_cast<size_t>(std::min(database.GetTurnpointCount(), kVlaMaxWaypoints)), VlaWaypoint{});
  for (size_t i = 0; i < image.waypoints.size(); ++i)
    VlaWaypointFromTurnpoint(*database.GetTurnpoint(static_cast<int>(i)), image.waypoints[i]);
  image.routes.assign(static_cast<size_t>(std::min(database.GetRouteCount(), kVlaMaxRoutes)), VlaRoute{});
  for (size_t r = 0; r < image.routes.size(); ++r) {
    const RoutePtr route = database.GetRoute(static_cast<int>(r));
    VlaRoute& out = image.routes[r];
    // Unused slots stay filled with 0xFF, the recorder's mark for an empty slot.
    std::memset(static_cast<void*>(&out), 0xFF, sizeof out);
    ToKit(route->GetName().Left(14), out.name);
    const int points = std::min(route->GetPointCount(), kVlaRouteSlots);
    for (int i = 0; i < points; ++i) VlaWaypointFromTurnpoint(*route->GetPoint(i), out.waypoints[i]);
  }
  result = KitCall(progress, [&] { return m_kit->write_database(); });
  if (result != VLA_OK) QV_LOG_ERROR(L"writing tp and rte rc=%d\n", result);
  return VlaErrorToSerError(result);
}

SerErrorCode CVLInterface::DownloadData(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"download tp and rte\n");
  StartProgress(progress);
  const int result = KitCall(progress, [&] { return m_kit->read_database(); });
  if (result != VLA_OK) {
    QV_LOG_ERROR(L"reading tp and rte rc=%d\n", result);
    return VlaErrorToSerError(result);
  }
  for (const VlaWaypoint& w : m_kit->database.waypoints) database.AddTurnpoint(NewTurnpoint(w), true);
  for (const VlaRoute& kitRoute : m_kit->database.routes) {
    RoutePtr route(new CRoute);
    route->SetName(FromKit(kitRoute.name));
    // Empty slots hold zeros, or the 0xFF filling an upload leaves (not a number).
    for (const VlaWaypoint& w : kitRoute.waypoints)
      if (w.latitude != 0 && w.longitude != 0 && std::isfinite(w.latitude) && std::isfinite(w.longitude))
        route->AddPoint(NewTurnpoint(w));
    database.AddRoute(route, true, true);
  }
  return SER_ERR_Ok;
}
