/*
 * Translates between the program's flight lists and declarations and the data of LX recorders. The
 * exchange with the device lies in m_raw: ConnectDevice opens it, and the other calls read or
 * write through it and convert the result. A flight's position in the downloaded list is the index
 * that DownloadFlight passes back to m_raw. Declarations travel as two fixed blocks, which
 * BuildLXDeclaration fills and ParseLXDeclaration reads without needing a device, so both must
 * agree on field widths and on how the point count is stored.
 */
#include "PDA/qv_connect/src/lx/lx_interface.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"
#include "PDA/qv_connect/src/data/route.h"
#include "PDA/qv_connect/src/data/turnpoint.h"

namespace {

// Types 0 and 1 differ from the others in their name alone; any other type keeps the name of the
// common row.
DriverRow RowOfType(int type) {
  DriverRow row = {L"LX20, TR8800, LX7000, LX7007", L"Version 2.10", L"Keltrom Computer GmbH", 0x3C, 15, kBaud19200,
                   1, 1, 600, 100, 10, 0, 8, 37, {1, 1, 1, 0}, L""};
  if (type == 0) row.name = L"Feniko";
  else if (type == 1) row.name = L"Larivex";
  return row;
}

// Copies date and time but neither weekday nor day of the year. The -1 marks daylight saving time
// as unknown, which leaves mktime to work it out.
SFlightTime TimeOf(const std::tm& t) {
  SFlightTime time;
  time.tm_sec = t.tm_sec;
  time.tm_min = t.tm_min;
  time.tm_hour = t.tm_hour;
  time.tm_mday = t.tm_mday;
  time.tm_mon = t.tm_mon;
  time.tm_year = t.tm_year;
  time.tm_isdst = -1;
  return time;
}

}  // namespace

CLXInterface::CLXInterface(int type) : CFDRDriver(L"LX"), m_type(type), m_raw(type == 0 ? 3 : 1) {}

SerErrorCode CLXInterface::DriverVersion(CDriverInfo& info) {
  FillDriverInfo(RowOfType(m_type), info);
  return SER_ERR_Ok;
}

SerErrorCode CLXInterface::ConnectDevice(CConnectParams& params, IDriverProgress* progress) {
  return m_raw.Open(params.port, params.baud, progress);
}

SerErrorCode CLXInterface::DisconnectDevice() { return m_raw.Close(); }

// Checks the line by a new identification; a result of 0 means the device answered.
SerErrorCode CLXInterface::KeepAlive() { return m_raw.Identify(1) == 0 ? SER_ERR_Ok : SER_ERR_NoDevice; }

SerErrorCode CLXInterface::GetDeviceInfo(CDeviceInfo& info) {
  return m_raw.GetDeviceInfo(info) ? SER_ERR_Ok : SER_ERR_NotSupported;
}

SerErrorCode CLXInterface::DownloadFlightList(CFlightDirList& list, IDriverProgress* progress) {
  std::vector<LXFlightDirEntry> flights;
  const SerErrorCode code = m_raw.readFlightDir(progress, flights);
  if (code != SER_ERR_Ok) return code;
  CDeviceInfo identity;
  m_raw.GetDeviceInfo(identity);
  for (size_t i = 0; i < flights.size(); ++i) {
    const LXFlightDirEntry& flight = flights[i];
    // The entry carries the date apart from the start time, so the day is the start with its time
    // set to midnight.
    std::tm day = flight.start;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    // The program puts its flight folder in front of the name the entry carries.
    list.PushBack(CFlightDirEntry(static_cast<int>(i), TimeOf(day), TimeOf(flight.start), TimeOf(flight.end),
                                  flight.pilot, CString(), LXFlightFileName(CString(), flight, identity.firmware)));
  }
  return SER_ERR_Ok;
}

// Works on a copy of the path, and m_lastFlightFile takes it only after success, so a failed
// download leaves the name of the last good file.
SerErrorCode CLXInterface::DownloadFlight(int index, const CString& path, int, IDriverProgress* progress) {
  CString target = path;
  const SerErrorCode code = m_raw.readFlight(index, progress, target);
  if (code == SER_ERR_Ok) m_lastFlightFile = target;
  return code;
}

// Fills both blocks, or returns false with neither touched when the number of route points does
// not fit. A missing route counts as zero points.
bool BuildLXDeclaration(const CDeclaration& declaration, const std::tm& today, BYTE block[kLXDeclarationSize],
                        BYTE classBlock[kLXClassSize]) {
  const RoutePtr route = declaration.GetRoute();
  const int points = route ? route->GetPointCount() : 0;
  if (points < kLXDeclarationFewestPoints || points > kLXDeclarationPoints) return false;
  // Clears the blocks first, so that bytes no field below covers go out as zero.
  std::memset(block, 0, kLXDeclarationSize);
  std::memset(classBlock, 0, kLXClassSize);
  // The widths are one less than those ParseLXDeclaration reads: 18 here against 19 there for the
  // pilot, 8 against 9 for a point name.
  PutLXText(block + LXD_PILOT, 18, declaration.GetPilot());
  PutLXText(block + LXD_GLIDER_TYPE, 11, declaration.GetGliderType());
  PutLXText(block + LXD_GLIDER_ID, 7, declaration.GetGliderId());
  PutLXText(block + LXD_COMP_ID, 3, declaration.GetCompId());
  PutLXText(block + LXD_BLANKS, 9, CString());
  PutLXText(classBlock, 8, declaration.GetCompClass());
  block[LXD_DAY] = static_cast<BYTE>(today.tm_mday);
  block[LXD_MONTH] = static_cast<BYTE>(today.tm_mon + 1);
  // The year goes out as an offset from 2000: tm_year 126 becomes 26.
  block[LXD_YEAR] = static_cast<BYTE>(today.tm_year + 1900 - 2000);
  // Stored as the number of points above the minimum, not as the number itself.
  block[LXD_COUNT] = static_cast<BYTE>(points - kLXDeclarationFewestPoints);
  for (int i = 0; i < points; ++i) {
    const TurnpointPtr& tp = route->GetPoint(i);
    block[LXD_TYPES + i] = i == 0 ? LX_POINT_TAKEOFF : i == points - 1 ? LX_POINT_LANDING : LX_POINT_TURN;
    // A degree has 60000 thousandths of a minute, so 11.5 becomes 690000. The cast cuts any
    // remainder towards zero.
    PutBigEndian32(block + LXD_LONGITUDES + 4 * i, static_cast<int32_t>(tp->m_longitude * 60000.0));
    PutBigEndian32(block + LXD_LATITUDES + 4 * i, static_cast<int32_t>(tp->m_latitude * 60000.0));
    PutLXText(block + LXD_NAMES + 9 * i, 8, tp->m_shortName);
  }
  return true;
}

// Checks the count before it sets a field, so a refused block leaves the declaration unchanged.
bool ParseLXDeclaration(const BYTE block[kLXDeclarationSize], const BYTE classBlock[kLXClassSize],
                        const CString& serialText, CDeclaration& declaration) {
  // The count is a signed byte that lacks four points: 8 means 12, the most that fit, and 9 is
  // refused. 0xF0 is -16, giving -12, which is raised to 0 and yields an empty route.
  const int points = std::max(0, static_cast<int>(static_cast<signed char>(block[LXD_COUNT])) + 4);
  // The block has room for twelve points; a larger count is not a declaration this block holds.
  if (points > kLXDeclarationPoints) return false;
  declaration.SetPilot(GetLXText(block + LXD_PILOT, 19));
  declaration.SetGliderType(GetLXText(block + LXD_GLIDER_TYPE, 12));
  declaration.SetCompId(GetLXText(block + LXD_COMP_ID, 4));
  declaration.SetGliderId(GetLXText(block + LXD_GLIDER_ID, 8));
  declaration.SetCompClass(GetLXText(classBlock, 9));
  // A new route is built, so one that other holders of the old pointer share is not altered.
  RoutePtr route(new CRoute);
  CString name;
  name.Format(L"Declared rte (%s)", serialText.GetString());
  route->SetName(name);
  for (int i = 0; i < points; ++i) {
    TurnpointPtr tp(new CTurnpoint);
    tp->m_id = i;
    tp->m_name = GetLXText(block + LXD_NAMES + 9 * i, 9);
    tp->m_latitude = GetBigEndian32(block + LXD_LATITUDES + 4 * i) / 60000.0;
    tp->m_longitude = GetBigEndian32(block + LXD_LONGITUDES + 4 * i) / 60000.0;
    route->AddPoint(tp);
  }
  declaration.SetRoute(route);
  return true;
}

SerErrorCode CLXInterface::UploadDeclaration(CDeclaration& declaration, IDriverProgress* progress) {
  BYTE block[kLXDeclarationSize];
  BYTE classBlock[kLXClassSize];
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  // The date in the block is today's in local time, not one taken from the declaration.
  localtime_r(&now, &today);
  if (!BuildLXDeclaration(declaration, today, block, classBlock)) {
    const RoutePtr route = declaration.GetRoute();
    QV_LOG_ERROR(L"declaration refused: %d route points, the recorder's block holds %d to %d",
                 route ? route->GetPointCount() : 0, kLXDeclarationFewestPoints, kLXDeclarationPoints);
    return SER_ERR_Parameter;
  }
  return m_raw.writeDeclaration(progress, block, classBlock);
}

SerErrorCode CLXInterface::DownloadDeclaration(CFDRDatabase& database, IDriverProgress* progress) {
  BYTE block[kLXDeclarationSize];
  BYTE classBlock[kLXClassSize];
  const SerErrorCode code = m_raw.readDeclaration(progress, block, classBlock);
  if (code != SER_ERR_Ok) return code;
  CDeviceInfo identity;
  m_raw.GetDeviceInfo(identity);
  // Parses into a copy and stores it at the end, so a refused block leaves the database as it was.
  // Whatever the block does not carry keeps its earlier value.
  CDeclaration declaration = database.GetDeclaration();
  if (!ParseLXDeclaration(block, classBlock, identity.idText, declaration)) {
    QV_LOG_ERROR(L"declaration refused: count byte %d announces more points than the block holds",
                 static_cast<int>(static_cast<signed char>(block[LXD_COUNT])));
    return SER_ERR_Read;
  }
  database.GetDeclaration() = declaration;
  return SER_ERR_Ok;
}
