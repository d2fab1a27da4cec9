/*
 * Turns OpenAir text into airspace records. Import looks for an AC record with a known class and
 * hands over to ReadAirspace, which gathers name, limits and outline until the next AC, a
 * terminating record or the end of the input, and then lets Finish close and store the result.
 * ReadRecord supplies both with one record at a time. V records only set the centre, direction and
 * airway width, so they must come before the arcs and circles that use them. A record that cannot
 * be used is passed over and the reading goes on.
 */
#include "openair_converter.h"

#include <algorithm>
#include <cmath>

#include "data_log.h"
#include "geo_math.h"
#include "openair_db_pattern.h"
#include "openair_parse.h"
#include "text_scan.h"

using qvdata::CTextScan;

namespace {

constexpr double kMetresPerNm = 1852;
constexpr double kRad = M_PI / 180;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

// Splits "KW, rest" (a keyword of up to two characters and a comma) or "KWD rest" (up to
// three characters and white space); the rest is cut to 99 characters.
bool SplitKeyword(const CString& line, CString& keyword, CString& rest) {
  const std::wstring& s = line.Str();
  size_t end = 0;
  while (end < s.size() && end < 3 && !IsBlank(s[end])) ++end;
  if (end == 0) return false;
  size_t restStart = 0;
  const size_t comma = s.find(L',');
  // Only a comma at index 1 or 2 ends a keyword. In "DA 5,270,290" the first comma is at index 4
  // and belongs to the numbers, so the keyword is the "DA" before the blank.
  if (comma != std::wstring::npos && comma > 0 && comma <= 2 &&
      std::none_of(s.begin(), s.begin() + long(comma), IsBlank)) {
    keyword = CString(std::wstring_view(s).substr(0, comma));
    restStart = comma + 1;
  } else {
    // At most three characters; a fourth straight after them starts the rest.
    keyword = CString(std::wstring_view(s).substr(0, end));
    restStart = end;
  }
  while (restStart < s.size() && IsBlank(s[restStart])) ++restStart;
  rest = CString(std::wstring_view(s).substr(std::min(restStart, s.size()), 99));
  return true;
}

AirspaceElement Point(double lat, double lon) {
  AirspaceElement e;
  e.m_kind = AS_ELEMENT_POINT;
  e.m_latitude = lat;
  e.m_longitude = lon;
  return e;
}

}  // namespace

COpenAirspaceConverter::COpenAirspaceConverter() {
  // Keys are in upper case because the lookups raise their text first. The REC_ILLEGAL keywords
  // are listed so that they count as known: ReadAirspace then notes them as skipped, and
  // ReadRecord does not log them as errors.
  m_keywords = {{L"AC", REC_AC}, {L"AN", REC_AN}, {L"AL", REC_AL}, {L"AH", REC_AH},
                {L"DP", REC_DP}, {L"V", REC_V},   {L"DA", REC_DA}, {L"DB", REC_DB},
                {L"DY", REC_DY}, {L"DC", REC_DC}, {L"AT", REC_AT}, {L"TC", REC_TERMINATE},
                {L"TO", REC_TERMINATE}, {L"TX", REC_ILLEGAL}, {L"SP", REC_ILLEGAL}, {L"SB", REC_ILLEGAL}};
  // Several names share a number: CTA counts as E (4), and TCA, MTCA and CTLZ count as CTR (7).
  m_classes = {{L"A", 0},   {L"B", 1},   {L"C", 2},    {L"D", 3},    {L"E", 4},   {L"CTA", 4},
               {L"F", 5},   {L"G", 6},   {L"CTR", 7},  {L"TCA", 7},  {L"MTCA", 7}, {L"CTLZ", 7},
               {L"R", 8},   {L"TRA", 8}, {L"P", 9},    {L"Q", 10},   {L"TMZ", 11}, {L"GP", 12},
               {L"W", 14}};
}

// False means that the reader gave no further line. An unknown keyword still returns true, with
// REC_INVALID and an empty rest, so callers can go on with the next line.
bool COpenAirspaceConverter::ReadRecord(CFileTokenizer& reader, CString& line, int& id, CString& rest) {
  // The reader passes over empty lines, but a line of blanks only becomes empty after Trim, hence
  // the second check here.
  do {
    if (!reader.ReadLine(line, CFileTokenizer::kMaxLine, true)) return false;
    line.Trim();
  } while (line.IsEmpty());
  rest.Empty();
  id = REC_INVALID;
  // Comments are sorted out before the keyword lookup, which would log them as errors.
  if (line.GetAt(0) == L'*') {
    id = REC_COMMENT;
    return true;
  }
  CString keyword;
  if (SplitKeyword(line, keyword, rest)) {
    keyword.MakeUpper();
    const auto found = m_keywords.find(keyword.Str());
    if (found != m_keywords.end()) {
      id = found->second;
      rest.Trim();
      return true;
    }
  }
  rest.Empty();
  qvdata::LogError(L"no valid record identifier at %d", reader.GetLineNumber());
  return true;
}

bool COpenAirspaceConverter::Import(CFileTokenizer& reader, CAirspaceSet& airspaces) {
  // The centre is cleared once per import and not per airspace, so arcs may use a V X= from an
  // earlier airspace of the same file but not from a previous file.
  m_centre = Centre();
  CString line, rest;
  int id = REC_INVALID;
  for (;;) {
    // Everything up to the next AC is passed over.
    if (!ReadRecord(reader, line, id, rest)) break;
    // ReadAirspace has already consumed the AC record that ended it and left its class in rest.
    // Looping on the returned id starts that airspace without reading another line; reading first
    // would lose it.
    while (id == REC_AC) {
      CString cls = rest;
      cls.MakeUpper();
      const auto found = m_classes.find(cls.Str());
      // An unknown class: its records are passed over up to the next AC.
      if (found == m_classes.end()) {
        qvdata::LogError(L"%d unknown airspace class %s", reader.GetLineNumber(), rest.GetString());
        break;
      }
      id = ReadAirspace(reader, found->second, airspaces, rest);
    }
  }
  return true;
}

int COpenAirspaceConverter::ReadAirspace(CFileTokenizer& reader, int classId, CAirspaceSet& airspaces,
                                         CString& rest) {
  AirspaceRecord airspace;
  airspace.m_class = classId;
  // Each airspace starts clockwise, so a V D=- holds only until the next AC.
  m_direction = 1;
  m_airwayWidth = 0;
  m_airwayPoints.clear();
  CString line;
  int id = REC_INVALID;
  for (;;) {
    if (!ReadRecord(reader, line, id, rest)) {
      // The last airspace needs no AC or TC after it: what has been gathered is stored here as
      // well.
      Finish(airspace, airspaces);
      return REC_INVALID;
    }
    const int lineNo = reader.GetLineNumber();
    switch (id) {
      case REC_AN: airspace.m_name = rest; break;
      case REC_AL: ParseOpenAirAltitude(rest, airspace.m_floorRef, airspace.m_floor); break;
      case REC_AH: ParseOpenAirAltitude(rest, airspace.m_ceilingRef, airspace.m_ceiling); break;
      case REC_DP: {
        double lat = 0, lon = 0;
        // A point whose coordinate does not parse is left out, and the outline continues with the
        // next record.
        if (ParseOpenAirCoordinate(rest, lat, lon)) AddAirspaceElement(airspace, Point(lat, lon));
        break;
      }
      case REC_V: HandleV(rest, lineNo); break;
      case REC_DA: AddArcByAngles(airspace, rest, lineNo); break;
      case REC_DB: AddArcByCoordinates(airspace, rest, lineNo); break;
      case REC_DY: {
        double lat = 0, lon = 0;
        // Airway points are kept apart from the outline, so an airspace made of DY records alone
        // has no elements and Finish does not store it.
        if (ParseOpenAirCoordinate(rest, lat, lon)) m_airwayPoints.push_back(Point(lat, lon));
        break;
      }
      case REC_DC: AddCircle(airspace, rest, lineNo); break;
      case REC_COMMENT: break;
      case REC_AC:
      case REC_TERMINATE:
        Finish(airspace, airspaces);
        return id;
      // AT, the REC_ILLEGAL keywords and unknown ones end up here; ReadRecord has already logged
      // the unknown ones as errors.
      default:
        // Labels, styles and the records of newer files (radio frequencies and the like)
        // say nothing about the outline or the limits: the airspace goes on without them.
        qvdata::LogInfo(L"%d record skipped: %s", lineNo, line.GetString());
        break;
    }
  }
}

void COpenAirspaceConverter::HandleV(const CString& rest, int line) {
  if (rest.IsEmpty()) {
    qvdata::LogError(L"%d syntax error in V record", line);
    return;
  }
  // The first letter must be upper case; "x=" goes to the default branch and is logged.
  switch (rest.GetAt(0)) {
    case L'D':
      // The whole text is compared, and any other text after D leaves the direction as it was.
      if (rest.CompareNoCase(L"D=+") == 0) m_direction = 1;
      else if (rest.CompareNoCase(L"D=-") == 0) m_direction = -1;
      break;
    case L'T':
    case L'Z':
      break;
    case L'W': {
      CTextScan s(rest);
      double width = 0;
      wchar_t w = 0;
      if (s.Char(w) && s.Literal(L'=') && s.Double(width)) m_airwayWidth = width;
      else qvdata::LogError(L"%d syntax error in V record", line);
      break;
    }
    case L'X': {
      if (rest.GetLength() < 3 || rest.GetAt(1) != L'=') {
        qvdata::LogError(L"%d syntax error in V record", line);
        break;
      }
      double lat = 0, lon = 0;
      // If the coordinate does not parse, the earlier centre stays in force for the records that
      // follow.
      if (ParseOpenAirCoordinate(rest.Mid(2, 99), lat, lon)) {
        m_centre.lat = lat;
        m_centre.lon = lon;
      }
      break;
    }
    default:
      qvdata::LogError(L"%d syntax error in V record", line);
  }
}

void COpenAirspaceConverter::AddArcByAngles(AirspaceRecord& airspace, const CString& rest, int line) {
  CTextScan s(rest);
  double r = 0, a1 = 0, a2 = 0;
  if (!(s.Double(r) && s.Literal(L',') && s.Double(a1) && s.Literal(L',') && s.Double(a2))) {
    // Without its three numbers the record describes nothing.
    qvdata::LogError(L"%d syntax error in DA record", line);
    return;
  }
  if (!m_centre.IsSet()) {
    qvdata::LogError(L"%d need V X= record before DA record", line);
    return;
  }
  // A degree of longitude shrinks with the cosine of the latitude, so the east-west offsets below
  // are divided by it.
  const double cosLat = std::cos(m_centre.lat * kRad);
  // Equal angles give a single point in place of an arc. 0 and 360 are not equal and make an arc.
  if (a1 != a2) {
    AirspaceElement e;
    e.m_kind = AS_ELEMENT_ARC;
    e.m_latitude = m_centre.lat;
    e.m_longitude = m_centre.lon;
    e.m_clockwise = m_direction == 1 ? 1 : 0;
    e.m_radius1 = e.m_radius2 = float(float(r) * float(kMetresPerNm));
    // Angles count clockwise from north, and a nautical mile is 1/60 degree of latitude. With the
    // centre at 60 N 10 E, r = 6 and a1 = 90, the start is 60 N and 10 + 6 / (60 * 0.5) = 10.2 E.
    e.m_startLat = m_centre.lat + r * std::cos(a1 * kRad) / 60;
    e.m_startLon = m_centre.lon + r * std::sin(a1 * kRad) / (60 * cosLat);
    e.m_endLat = m_centre.lat + r * std::cos(a2 * kRad) / 60;
    e.m_endLon = m_centre.lon + r * std::sin(a2 * kRad) / (60 * cosLat);
    AddAirspaceElement(airspace, e);
  } else {
    AddAirspaceElement(airspace, Point(m_centre.lat + (r / 60) * std::cos(a1 * kRad),
                                       m_centre.lon + (r / 60) * std::sin(a1 * kRad) / cosLat));
  }
}

void COpenAirspaceConverter::AddArcByCoordinates(AirspaceRecord& airspace, const CString& rest, int line) {
  if (!m_centre.IsSet()) {
    qvdata::LogError(L"%d need V X= record before DB record", line);
    return;
  }
  std::array<std::wstring, 4> parts;
  if (!SplitArcCoordinates(rest.Str(), parts)) {
    qvdata::LogError(L"%d syntax error in DB record", line);
    return;
  }
  double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  // Each end comes as two parts, joined with a blank to give the parser one coordinate text. If
  // either end does not parse, the whole arc is left out.
  if (!ParseOpenAirCoordinate(CString(std::wstring_view(parts[0] + L" " + parts[1])), lat1, lon1) ||
      !ParseOpenAirCoordinate(CString(std::wstring_view(parts[2] + L" " + parts[3])), lat2, lon2))
    return;
  AirspaceElement e;
  e.m_kind = AS_ELEMENT_ARC;
  e.m_latitude = m_centre.lat;
  e.m_longitude = m_centre.lon;
  e.m_clockwise = m_direction == 1 ? 1 : 0;
  // The two ends need not lie equally far from the centre, so each gets its own measured radius in
  // metres.
  e.m_radius1 = qvdata::GeoDistance(m_centre.lat, m_centre.lon, lat1, lon1);
  e.m_radius2 = qvdata::GeoDistance(m_centre.lat, m_centre.lon, lat2, lon2);
  e.m_startLat = lat1;
  e.m_startLon = lon1;
  e.m_endLat = lat2;
  e.m_endLon = lon2;
  AddAirspaceElement(airspace, e);
}

void COpenAirspaceConverter::AddCircle(AirspaceRecord& airspace, const CString& rest, int line) {
  double r = 0;
  if (!CTextScan(rest).Double(r)) {
    qvdata::LogError(L"%d syntax error in DC record", line);
    return;
  }
  if (!m_centre.IsSet()) {
    qvdata::LogError(L"%d need V X= record before DC record", line);
    return;
  }
  AirspaceElement e;
  e.m_kind = AS_ELEMENT_CIRCLE;
  e.m_latitude = m_centre.lat;
  e.m_longitude = m_centre.lon;
  // The record gives nautical miles: 5 becomes 9260 m. A circle has no ends, so the second radius
  // and the start and end fields keep their defaults.
  e.m_radius1 = float(float(r) * float(kMetresPerNm));
  AddAirspaceElement(airspace, e);
}

void COpenAirspaceConverter::Finish(AirspaceRecord& airspace, CAirspaceSet& airspaces) {
  if (!m_airwayPoints.empty() && m_airwayWidth != 0 && airspace.m_elements.empty())
    qvdata::LogInfo(L"airways are not yet supported...");
  // An airspace without an outline or without a name is dropped.
  if (airspace.m_elements.empty() || airspace.m_name.IsEmpty()) return;
  // This is a copy because it may be appended to the very list it comes from; last is a reference
  // and is read only before that.
  const AirspaceElement first = airspace.m_elements.front();
  const AirspaceElement& last = airspace.m_elements.back();
  // Points A, B, C get a second A at the end, while A, B, C, A stays as it is. The comparison is
  // exact, and an arc counts by its end point. Outlines that begin with an arc or circle are
  // stored unchanged.
  if (first.m_kind == AS_ELEMENT_POINT) {
    bool open = false;
    if (last.m_kind == AS_ELEMENT_POINT)
      open = last.m_latitude != first.m_latitude || last.m_longitude != first.m_longitude;
    else if (last.m_kind == AS_ELEMENT_ARC)
      open = last.m_endLat != first.m_latitude || last.m_endLon != first.m_longitude;
    if (open) AddAirspaceElement(airspace, first);
  }
  airspaces.m_airspaces.push_back(airspace);
}
