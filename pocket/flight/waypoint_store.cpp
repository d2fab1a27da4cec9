#include "waypoint_store.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cwchar>
#include <memory>

#include "pocket/core/data_folders.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/line_file.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/text_format.h"

CWaypoint gWaypoint;

namespace {

constexpr float kFeetPerMetre = 3.28f;

// Leading base-10 integer of a text (0 when there is none), clamped to the int range so
// that a runaway number in a damaged file cannot overflow.
int LeadingInt(const CString& text) {
  const wchar_t* p = text.GetString();
  wchar_t* end = nullptr;
  const long long v = std::wcstoll(p, &end, 10);
  return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

double LeadingDouble(const CString& text) {
  wchar_t* end = nullptr;
  return std::wcstod(text.GetString(), &end);
}

// Text ends in the letter (upper-cased), e.g. a hemisphere or a unit letter.
bool EndsWith(const CString& text, const wchar_t* letters) {
  if (text.IsEmpty()) return false;
  return std::wcschr(letters, platform::ToUpperChar(text.GetAt(text.GetLength() - 1))) != nullptr;
}

bool IsCommentStart(wchar_t c) { return c == L'*' || c == L'\'' || c == L';' || c == L'#' || c == L'/'; }

// Airport classes by the second kind letter.
uint8_t AirportSubKind(wchar_t letter) {
  switch (platform::ToUpperChar(letter)) {
    case L'B': return 2;
    case L'C': return 9;
    case L'G': return 1;
    case L'H': return 5;
    case L'I': return 4;
    case L'M': return 6;
    case L'P': return 3;
    case L'S': return 8;
    case L'U': return 7;
    default: return 0;
  }
}

bool IsValidPosition(double lat, double lon) {
  return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= kPi / 2 + 1e-9 && std::fabs(lon) <= kPi + 1e-9;
}

}  // namespace

void ClearWaypoint(SWaypoint& r) {
  r.number = 0;
  r.turnpoint = 255;
  r.name.Empty();
  r.code.Empty();
  r.comment.Empty();
  for (MapPixel& p : r.projected) p = {0, 0};
  r.latitude = 0;
  r.longitude = 0;
  r.elevation = kNoElevation;
  r.kind = kWaypointOther;
  r.subKind = 0;
  r.frequency = 0;
  r.runwayDirection = -1;
  r.runwayCodes = 15;
  r.runwayLength = 0;
}

CWaypoint::CWaypoint() : m_records(new SWaypoint[kMaxWaypoints]) {
  for (int i = 0; i < kMaxWaypoints; ++i) ClearWaypoint(m_records[i]);
}

CWaypoint::~CWaypoint() { delete[] m_records; }

void CWaypoint::BeginFile(BOOL airportFile) {
  m_airportFile = airportFile;
  if (airportFile) {
    m_count = 0;
    m_fullLogged = FALSE;
    m_format = kFormatSemicolon;
  } else {
    m_airportCount = m_count;
    m_format = kFormatUndecided;
  }
  m_splitter.SetSeparator(L";");
}

// Reads one waypoint file line by line; see the line formats above SplitSemicolonLine and
// SplitCommaLine.
void CWaypoint::Load(const CString& fileName, BOOL airportFile) {
  m_lastFile = FileReport();
  const CString path = FindDataFile(fileName, L"Airport/waypoint", !airportFile);
  if (path.IsEmpty()) return;
  CLineFile file(path);
  if (!file.Open(kModeRead | kShareDenyWrite, FALSE)) return;
  WriteLogLine(L"I: %s -> %s\r\n", fileName.GetString(), path.GetString());
  BeginFile(airportFile);
  const int countBefore = m_count;
  const int step = airportFile ? 0 : 1;
  int loaded = 0;
  m_lastFile.path = path;
  while (file.GetState() < kLineEof) {
    CString line = file.ReadLine();
    line.TrimLeft();
    if (!line.IsEmpty() && !IsCommentStart(line.GetAt(0))) ++m_lastFile.contentLines;
    if (m_format == kFormatUndecided && !DecideFormat(line)) continue;
    if (ParseLine(line) && ++loaded % 100 == 0) NavDataLinks().ShowStartupCount(step, loaded);
  }
  NavDataLinks().ShowStartupCount(step, loaded);
  file.Close();
  m_lastFile.stored = m_count - countBefore;
  // A file that gives nothing (empty, damaged, another format, another text encoding)
  // would otherwise pass unnoticed: the map just lacks its points.
  if (m_lastFile.stored == 0) WriteLogLine(L"W: No waypoint read from %s\r\n", path.GetString());
}

BOOL CWaypoint::DecideFormat(const CString& line) {
  if (line.GetLength() < 20 || IsCommentStart(line.GetAt(0))) return FALSE;
  if (line.Left(2) == L"1;" && GetField(line, L";", 1).GetLength() == 5) {
    m_format = kFormatSemicolon;
    return TRUE;
  }
  if (SplitCommaLine(line)) {
    m_format = kFormatComma;
    return TRUE;
  }
  return FALSE;
}

BOOL CWaypoint::ParseLine(const CString& input) {
  if (m_count >= kMaxWaypoints) return FALSE;  // full: the error was logged with the last record
  CString line = input;
  line.TrimRight();
  if (line.IsEmpty()) return FALSE;
  const BOOL split = m_format == kFormatComma ? SplitCommaLine(line)
                     : m_format == kFormatSemicolon ? SplitSemicolonLine(line)
                                                    : FALSE;
  return split && StoreRecord();
}

// The program's own line, fields separated by ";":
// | field | content |
// |---|---|
// | 0 | "1" |
// | 1 | waypoint number |
// | 2 | name (empty rejects the line) |
// | 3, 4 | latitude, longitude in any form ParseCoordinate reads |
// | 5 | elevation in m; empty or 9999 = terrain elevation |
// | 6 | kind letters: A + airport class, L, T/W, M/P, anything else "other" |
// | 7 | frequency in MHz, "," allowed as decimal mark |
// | 8 | runway "dd/dd" (first number x 10 degrees) |
// | 9 | code |
// | 10 | runway length in m |
// | 11 | surface code (empty = 15, none) |
// | 12 | preferred-direction code (empty = 0) |
// | 13 | comment; double quotes are dropped |
BOOL CWaypoint::SplitSemicolonLine(const CString& line) {
  if (line.Left(2) != L"1;") return FALSE;
  m_splitter.SetSeparator(L";");
  m_splitter.SetText(line);
  m_splitter.GetField(0);
  m_number = m_splitter.NextField();
  m_name = m_splitter.NextField();
  if (m_name.IsEmpty()) return FALSE;
  m_latitude = m_splitter.NextField();
  m_longitude = m_splitter.NextField();
  m_elevation = m_splitter.NextField();
  m_kindLetters = m_splitter.NextField();
  m_frequency = m_splitter.NextField();
  m_runway = m_splitter.NextField();
  m_code = m_splitter.NextField();
  m_runwayLength = m_splitter.NextField();
  m_surface = m_splitter.NextField();
  m_preference = m_splitter.NextField();
  m_comment = m_splitter.NextField();
  m_elevationInFeet = FALSE;
  return TRUE;
}

// The comma format of other glide computers, recognised by its shape:
// | field | content |
// |---|---|
// | 0 | number, digits only |
// | 1, 2 | latitude ending in N/S, longitude ending in E/W |
// | 3 | elevation followed by its unit letter, M metres or F feet |
// | 4 | attribute (not used) |
// | 5, 6 | name and a second name part, joined by one blank (empty field 5 rejects) |
// Every point of this format is a turnpoint.
BOOL CWaypoint::SplitCommaLine(const CString& line) {
  m_splitter.SetSeparator(L",");
  m_splitter.SetText(line);
  m_number = m_splitter.GetField(0);
  m_latitude = m_splitter.NextField();
  m_longitude = m_splitter.NextField();
  m_elevation = m_splitter.NextField();
  m_splitter.NextField();
  m_name = m_splitter.NextField();
  CString second = m_splitter.NextField();
  m_splitter.SetSeparator(L";");
  if (!IsDigitsOnly(m_number) || !EndsWith(m_latitude, L"NS") || !EndsWith(m_longitude, L"EW") ||
      !EndsWith(m_elevation, L"MF"))
    return FALSE;
  m_name.TrimRight();
  if (m_name.IsEmpty()) return FALSE;
  second.TrimRight();
  m_name = m_name + L" " + second;
  m_name.TrimRight();
  m_elevationInFeet = platform::ToUpperChar(m_elevation.GetAt(m_elevation.GetLength() - 1)) == L'F';
  m_elevation = m_elevation.Left(m_elevation.GetLength() - 1);
  m_kindLetters = L"W";
  m_frequency.Empty();
  m_runway.Empty();
  m_code.Empty();
  m_runwayLength.Empty();
  m_surface.Empty();
  m_preference.Empty();
  m_comment.Empty();
  return TRUE;
}

BOOL CWaypoint::StoreRecord() {
  const double lat = ParseCoordinate(m_latitude);
  const double lon = ParseCoordinate(m_longitude);
  if (m_latitude.IsEmpty() || m_longitude.IsEmpty() || !IsValidPosition(lat, lon)) {
    // A position outside the earth would put the point anywhere on the map and into the
    // reachability scan.
    WriteLogLine(L"W: Waypoint '%s' skipped: bad position '%s' '%s'\r\n", m_name.GetString(), m_latitude.GetString(),
                 m_longitude.GetString());
    return FALSE;
  }
  SWaypoint& r = m_records[m_count];
  ClearWaypoint(r);
  r.name = m_name;
  r.latitude = float(lat);
  r.longitude = float(lon);
  for (int p = 0; p < kProjectionCount; ++p) r.projected[p] = NavDataLinks().LatLonToPixel(p, r.latitude, r.longitude);
  r.number = int16_t(LeadingInt(m_number));
  if (m_elevation.IsEmpty() || m_elevation == L"9999") {
    r.elevation = int16_t(NavDataLinks().TerrainElevation(r.latitude, r.longitude));
  } else {
    const float metres = float(LeadingInt(m_elevation)) / (m_elevationInFeet ? kFeetPerMetre : 1.0f);
    r.elevation = int16_t(int(std::clamp(metres, -32768.0f, 32767.0f)));
  }
  const wchar_t first = m_kindLetters.IsEmpty() ? 0 : platform::ToUpperChar(m_kindLetters.GetAt(0));
  switch (first) {
    case 0: r.kind = kWaypointTurnpoint; break;
    case L'A':
      r.kind = kWaypointAirport;
      r.subKind = m_kindLetters.GetLength() > 1 ? AirportSubKind(m_kindLetters.GetAt(1)) : 0;
      break;
    case L'L': r.kind = kWaypointLandingField; break;
    case L'M':
    case L'P': r.kind = kWaypointPass; break;
    case L'T':
    case L'W': r.kind = kWaypointTurnpoint; break;
    default: r.kind = kWaypointOther; break;
  }
  r.turnpoint = (!m_airportFile && r.kind != kWaypointOther) ? 1 : 0;

  CString frequency = m_frequency;
  const int comma = frequency.Find(L',');
  if (comma >= 0) frequency.SetAt(comma, L'.');
  const double mhz = LeadingDouble(frequency);
  r.frequency = (mhz >= 100 && mhz < 150) ? uint16_t(unsigned((mhz - 100 + 0.0001) * 1000)) : 0;
  if (m_runway.GetLength() == 5 && m_runway.GetAt(2) == L'/')
    r.runwayDirection = float(LeadingInt(m_runway.Left(2)) * 10 / kRadToDeg);
  r.code = m_code;
  r.runwayLength = m_runwayLength.GetLength() >= 2 ? int16_t(LeadingInt(m_runwayLength)) : 0;
  r.runwayCodes = m_surface.IsEmpty() ? 15 : uint8_t(LeadingInt(m_surface));
  if (!m_preference.IsEmpty()) r.runwayCodes = uint8_t(r.runwayCodes | (LeadingInt(m_preference) << 4));
  r.comment = m_comment;
  r.comment.Remove(L'"');

  if (++m_count >= kMaxWaypoints) {
    if (!m_fullLogged) WriteLogLine(L"E: Too many airports in the airport or turnpoint file!\r\n");
    m_fullLogged = TRUE;
    return FALSE;
  }
  return TRUE;
}

// Sorted by name without regard to case; names equal but for case stay next to each other
// (ordered by case) so that every run of exactly equal names is merged.
BOOL CWaypoint::Append(const SWaypoint& record) {
  if (m_count >= kMaxWaypoints) return FALSE;
  m_records[m_count++] = record;
  return TRUE;
}

void CWaypoint::SortAndMerge() {
  if (m_count < 2) return;
  std::stable_sort(m_records, m_records + m_count, [](const SWaypoint& a, const SWaypoint& b) {
    const int c = a.name.CompareNoCase(b.name);
    return c != 0 ? c < 0 : a.name.Compare(b.name) < 0;
  });
  int kept = 0;
  for (int i = 1; i < m_count; ++i) {
    SWaypoint& keep = m_records[kept];
    const SWaypoint& later = m_records[i];
    if (later.name == keep.name) {
      if (later.turnpoint != 0) keep.turnpoint = later.turnpoint;
      if (later.kind != kWaypointOther) keep.kind = later.kind;
      continue;
    }
    if (++kept != i) m_records[kept] = std::move(m_records[i]);
  }
  for (int i = kept + 1; i < m_count; ++i) ClearWaypoint(m_records[i]);
  m_count = kept + 1;
}

int CWaypoint::FindNearest(float lat, float lon, float& distance) const {
  int best = -1;
  float bestDistance = FLT_MAX;
  for (int i = 0; i < m_count; ++i) {
    const float d = float(GreatCircleDistance(lat, lon, m_records[i].latitude, m_records[i].longitude));
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  distance = bestDistance;
  return best;
}

void CWaypoint::Reproject() {
  for (int i = 0; i < m_count; ++i) {
    SWaypoint& r = m_records[i];
    for (int p = 0; p < kProjectionCount; ++p) r.projected[p] = NavDataLinks().LatLonToPixel(p, r.latitude, r.longitude);
  }
}
