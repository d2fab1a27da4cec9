/*
 * Maps the application's turnpoints, routes, airports and airspace onto the device's formats and
 * hands the transfer to m_protocol. Turnpoints and routes travel as two complete, zero-filled
 * images, in which an all-zero slot means unused. A route refers to its turnpoints by their number
 * in the turnpoint image, counted from 1, so an upload encodes the turnpoints first and then looks
 * up each route point by its coded name. Connection parameters are stored on connecting, and
 * KeepAlive uses the port again to reopen a lost link.
 */
#include "PDA/qv_connect/src/zan/zs1_interface.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/driver_stub.h"
#include "PDA/qv_connect/src/common/geo.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/route.h"
#include "PDA/qv_connect/src/data/turnpoint.h"
#include "PDA/qv_connect/src/zan/zs1_codec.h"

namespace {

// The 997, 40, 20 and 6000 here reappear as the constants below, which do the actual limiting, so
// change both together.
const DriverRow kRow = {L"ZS1", L"Version 1.00", L"Keltrom Computer GmbH", 0xE003, 2, kBaud9600, 1, 1,
                        997, 40, 20, 6000, 12, -1, {1, 1, 1, 0}, L"prg"};

constexpr int kWaypoints = 997;
constexpr int kRoutes = 40;
constexpr int kRoutePoints = 20;
constexpr int kAirports = 6000;
// Twenty two-byte turnpoint numbers start at offset 2 and end at 41; the two bytes before and
// after them stay zero on upload.
constexpr int kRouteRecordSize = 44;

// Upper case, cut or padded with blanks to `width`.
std::string Field(const CString& text, size_t width) {
  std::string out;
  for (wchar_t c : text.Str()) {
    if (out.size() == width) break;
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    // A '?' is not in the device alphabet either, so ZS1CharCode later turns it into code 42, the
    // '*'.
    out.push_back(c < 128 ? static_cast<char>(c) : '?');
  }
  out.resize(width, ' ');
  return out;
}

// One byte each for degrees, minutes, seconds and the sign: 48.5 degrees south becomes 48, 30, 0,
// 1. Longitudes up to 180 still fit the first byte.
void PutCoordinate(uint8_t* at, double degrees, bool longitude) {
  const CGeoCoord c(degrees, longitude, 60);
  at[0] = static_cast<uint8_t>(c.Degrees());
  at[1] = static_cast<uint8_t>(c.Minutes());
  at[2] = static_cast<uint8_t>(c.Fraction());
  at[3] = (c.Hemisphere() == kHemisphereSouth || c.Hemisphere() == kHemisphereWest) ? 1 : 0;
}

double GetCoordinate(const uint8_t* at) {
  const double value = at[0] + at[1] / 60.0 + at[2] / 3600.0;
  return at[3] == 1 ? -value : value;
}

// Blanks are code 0 and are not trimmed, so a short name comes back padded to its full field
// width.
CString Decode(const uint8_t* codes, size_t count) {
  std::wstring text;
  for (size_t i = 0; i < count; ++i) text.push_back(static_cast<wchar_t>(ZS1CodeChar(codes[i])));
  return CString(text.c_str());
}

}  // namespace

CZS1Interface::CZS1Interface() : CFDRDriver(L"ZS1") {}

// The layout is 12 name codes, 4 bytes of latitude, 4 of longitude, 2 of elevation and 9 text
// codes, 31 in all. DownloadData reads the same offsets, so the two must change together.
ZS1WaypointBytes CZS1Interface::EncodeWaypoint(const CTurnpoint& tp) {
  ZS1WaypointBytes r{};
  const std::string name = Field(tp.m_shortName, 12);
  for (size_t i = 0; i < 12; ++i) r[i] = ZS1CharCode(name[i]);
  PutCoordinate(r.data() + 12, tp.m_latitude, false);
  PutCoordinate(r.data() + 16, tp.m_longitude, true);
  // The fraction is cut off, and the low byte goes first, unlike in the airspace records.
  const int16_t elevation = static_cast<int16_t>(static_cast<int>(tp.m_elevation));
  r[20] = static_cast<uint8_t>(elevation & 0xFF);
  r[21] = static_cast<uint8_t>((elevation >> 8) & 0xFF);
  std::string type;
  // The nine text codes hold one of three things: the description of an ordinary turnpoint, the
  // frequency of a landing site, or, for a landing site without one, a digit ('2' for an
  // outlanding, else '1') and eight characters of description.
  if (!IsLandingSite(tp.m_type)) type = Field(tp.m_description, 9);
  else if (tp.m_frequency.IsEmpty()) type = (tp.m_type == TP_TYPE_OUTLANDING ? '2' : '1') + Field(tp.m_description, 8);
  else type = Field(tp.m_frequency, 9);
  for (size_t i = 0; i < 9; ++i) r[22 + i] = ZS1CharCode(type[i]);
  return r;
}

SerErrorCode CZS1Interface::DriverVersion(CDriverInfo& info) {
  FillDriverInfo(kRow, info);
  return SER_ERR_Ok;
}

SerErrorCode CZS1Interface::ConnectDevice(CConnectParams& params, IDriverProgress* progress) {
  // Stored before the attempt, so KeepAlive knows the port even when this opening fails.
  m_params = params;
  return m_protocol.openDevice(params.port, params.timeout, progress);
}

SerErrorCode CZS1Interface::DisconnectDevice() { return m_protocol.closeDevice(); }

SerErrorCode CZS1Interface::KeepAlive() {
  if (m_protocol.isAlive()) return SER_ERR_Ok;
  return m_protocol.openDevice(m_params.port, 1, nullptr);
}

SerErrorCode CZS1Interface::GetDeviceInfo(CDeviceInfo& info) {
  return m_protocol.getDeviceInfo(info) ? SER_ERR_Ok : SER_ERR_NoDevice;
}

SerErrorCode CZS1Interface::UploadData(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"upload tp and rte");
  std::vector<uint8_t> waypoints(CSerIntZS1::kWaypointImageSize, 0);
  std::vector<uint8_t> routes(CSerIntZS1::kRouteImageSize, 0);
  // Turnpoints beyond the 997th are left out, and the route lookup below searches only those that
  // were encoded.
  const int count = std::min(database.GetTurnpointCount(), kWaypoints);
  for (int i = 0; i < count; ++i) {
    const ZS1WaypointBytes r = EncodeWaypoint(*database.GetTurnpoint(i));
    std::memcpy(waypoints.data() + 31 * i, r.data(), 31);
  }
  const int routeCount = std::min(database.GetRouteCount(), kRoutes);
  for (int k = 0; k < routeCount; ++k) {
    const RoutePtr route = database.GetRoute(k);
    uint8_t* record = routes.data() + kRouteRecordSize * k;
    const int points = std::min(route->GetPointCount(), kRoutePoints);
    for (int p = 0; p < points; ++p) {
      const TurnpointPtr tp = route->GetPoint(p);
      // A missing point leaves its number at 0, and later points keep their own positions.
      if (!tp) continue;
      const std::string name = Field(tp->m_shortName, 12);
      uint8_t coded[12];
      for (size_t i = 0; i < 12; ++i) coded[i] = ZS1CharCode(name[i]);
      // All twelve coded bytes count: a blank is code 0, so "LAKE A" and "LAKE B" differ
      // only after the first 0.
      for (int w = 0; w < count; ++w) {
        // The first match wins, so turnpoints whose first twelve characters code alike all resolve
        // to the earliest one.
        if (std::memcmp(waypoints.data() + 31 * w, coded, 12) == 0) {
          // Numbers count from 1 because 0 means no turnpoint, low byte first: index 299 is stored
          // as 300, bytes 2C 01.
          record[2 + 2 * p] = static_cast<uint8_t>((w + 1) & 0xFF);
          record[3 + 2 * p] = static_cast<uint8_t>((w + 1) >> 8);
          break;
        }
      }
    }
  }
  const bool ok = m_protocol.writeWaypointSet(waypoints.data(), routes.data(), progress);
  QV_LOG_INFO(L"UploadData - EXIT");
  return ok ? SER_ERR_Ok : SER_ERR_Write;
}

SerErrorCode CZS1Interface::DownloadData(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"download tp and rte");
  if (progress) progress->EnableCancel(true);
  std::vector<uint8_t> waypoints(CSerIntZS1::kWaypointImageSize, 0);
  std::vector<uint8_t> routes(CSerIntZS1::kRouteImageSize, 0);
  // Nothing has been added to the database yet, so a failed or incomplete read leaves it
  // unchanged.
  if (!m_protocol.readWaypointSet(waypoints.data(), routes.data(), progress)) return SER_ERR_Read;
  for (int i = 0; i < kWaypoints; ++i) {
    const uint8_t* r = waypoints.data() + 31 * i;
    // UploadData leaves unused slots zero; without this test each would become a blank-named
    // turnpoint at 0, 0.
    if (std::all_of(r, r + 31, [](uint8_t b) { return b == 0; })) continue;
    TurnpointPtr tp(new CTurnpoint);
    tp->m_id = i;
    tp->m_name = Decode(r, 12);
    tp->m_description = Decode(r + 22, 9);
    tp->m_latitude = GetCoordinate(r + 12);
    tp->m_longitude = GetCoordinate(r + 16);
    // The cast brings back the sign: bytes F6 FF are read as 65526 and become -10.
    tp->m_elevation = static_cast<int16_t>(r[20] | r[21] << 8);
    // Only the first text character is tested, so a frequency such as "123.500" marks an airfield
    // as well as the digit written by EncodeWaypoint.
    if (ZS1CodeChar(r[22]) == '1') tp->m_type = TP_TYPE_AIRFIELD;
    database.AddTurnpoint(tp, false);
  }
  for (int k = 0; k < kRoutes; ++k) {
    const uint8_t* record = routes.data() + kRouteRecordSize * k;
    // A first entry of 0 marks the whole route slot as unused.
    if ((record[2] | record[3] << 8) == 0) continue;
    RoutePtr route(new CRoute);
    for (int p = 0; p < kRoutePoints; ++p) {
      const int n = static_cast<int16_t>(record[2 + 2 * p] | record[3 + 2 * p] << 8);
      // Zero, negative and too large numbers are skipped, and the remaining points close up.
      if (n > 0 && n <= database.GetTurnpointCount()) route->AddPoint(database.GetTurnpoint(n - 1));
    }
    database.AddRoute(route, true, true);
  }
  return SER_ERR_Ok;
}

SerErrorCode CZS1Interface::UploadAirports(CFDRDatabase& database, IDriverProgress* progress) {
  QV_LOG_INFO(L"UploadAirports - ENTER");
  std::vector<ZS1WaypointBytes> airports;
  const int count = std::min(database.GetTurnpointCount(), kAirports);
  for (int i = 0; i < count; ++i) {
    const TurnpointPtr tp = database.GetTurnpoint(i);
    // The limit of 6000 applies to the turnpoints examined, of which only the landing sites are
    // sent.
    if (IsLandingSite(tp->m_type)) airports.push_back(EncodeWaypoint(*tp));
  }
  const bool ok = m_protocol.writeAirports(airports, progress);
  QV_LOG_INFO(L"UploadAirports - EXIT %d", ok ? 1 : 0);
  return ok ? SER_ERR_Ok : SER_ERR_Write;
}

SerErrorCode CZS1Interface::UploadAirspace(CAirspaceSet& airspaces, IDriverProgress* progress) {
  QV_LOG_INFO(L"UploadAirspace - ENTER");
  // The protocol's own error code is passed on, not reduced to a write error as for turnpoints and
  // airports.
  const SerErrorCode code = m_protocol.writeAirspace(airspaces.m_airspaces, progress);
  QV_LOG_INFO(L"UploadAirspace - EXIT rv=%d", code);
  return code;
}

SerErrorCode CZS1Interface::UploadFirmware(const CString& path, int option, IDriverProgress* progress) {
  QV_LOG_INFO(L"UploadFirmware - ENTER");
  const SerErrorCode code = m_protocol.writeFirmware(path, option, progress);
  QV_LOG_INFO(L"UploadFirmware - EXIT rv=%d", code);
  return code;
}
