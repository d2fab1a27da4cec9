/*
 * Reads and writes a semicolon-separated turnpoint format in which the first field tells a line's
 * kind: 1 is a turnpoint, 2 a route, 3 the zone of one route point, and a leading star marks a
 * comment. Routes name turnpoints by id and zones name routes by id, so lines must come in that
 * order, which is how Write puts them out. Reading keeps raw field texts beside the values drawn
 * from them; writing runs the same conversions again and reuses a text whose value has not
 * changed.
 */
#include "file_filter_qv.h"

#include <algorithm>

#include "data_log.h"
#include "data_texts.h"
#include "geo_math.h"
#include "string_tokenizer.h"
#include "text_scan.h"

using qvdata::CTextScan;
using qvdata::ToInt;

namespace {

// The glide computer reads the letters in either case and takes "M" for a pass too.
int TypeFromLetters(const CString& letters) {
  switch (platform::ToUpperChar(letters.GetAt(0))) {
    case L'L': return TP_TYPE_OUTLANDING;
    case L'M':
    case L'P': return TP_TYPE_PASS;
    case L'A':
      // The second letter gives the class of a landing site; an unlisted one, as in "AX", falls
      // back to a plain airfield.
      switch (platform::ToUpperChar(letters.GetAt(1))) {
        case L'B': return TP_TYPE_BALLOON;
        case L'C': return TP_TYPE_AIRFIELD_CLOSED;
        case L'G': return TP_TYPE_GLIDER_SITE;
        case L'H': return TP_TYPE_HELIPORT;
        case L'I': return TP_TYPE_AIRPORT;
        case L'M': return TP_TYPE_AIRPORT_MIL;
        case L'P': return TP_TYPE_PARACHUTE;
        case L'U': return TP_TYPE_ULTRALIGHT;
        default: return TP_TYPE_AIRFIELD;
      }
    default: return TP_TYPE_TURNPOINT;
  }
}

// The kind letters of a type; a landing site's class letter follows its "A", so that the
// type reads back as it was (the glide computer reads the same class letters).
const char* LettersFromType(int type) {
  // Types with a class letter must be matched before the general landing-site test below, which
  // yields only a bare "A" and would lose the class.
  switch (type) {
    case TP_TYPE_OUTLANDING: return "L";
    case TP_TYPE_BALLOON: return "AB";
    case TP_TYPE_AIRFIELD_CLOSED: return "AC";
    case TP_TYPE_GLIDER_SITE: return "AG";
    case TP_TYPE_HELIPORT: return "AH";
    case TP_TYPE_AIRPORT: return "AI";
    case TP_TYPE_AIRPORT_MIL: return "AM";
    case TP_TYPE_PARACHUTE: return "AP";
    case TP_TYPE_ULTRALIGHT: return "AU";
    default: break;
  }
  if (IsLandingSite(type)) return "A";
  if (type == TP_TYPE_PASS) return "P";
  // The remaining types share "W", which reads back as TP_TYPE_TURNPOINT.
  return "W";
}


// DDMMmmmH (latitude, 2 degree digits) or DDDMMmmmH (longitude, 3).
bool ReadCoordinate(const CString& field, int degreeDigits, wchar_t negative, double& value) {
  CTextScan scan(field);
  int d = 0, m = 0, f = 0;
  wchar_t h = 0;
  // The parts are cut by digit count, not by separators, so a field needs its leading zeros. If a
  // part is missing, value stays as the caller set it.
  if (!(scan.Int(d, degreeDigits) && scan.Int(m, 2) && scan.Int(f, 3) && scan.Char(h))) return false;
  // The last three digits are thousandths of a minute: "4730500N" gives 47 + 30/60 + 500/60000,
  // about 47.5083 degrees.
  value = d + m / 60.0 + f / 60000.0;
  if (h == negative) value = -value;
  return true;
}

// What each field's text gives; a field that gives nothing leaves the point's default. The
// writer asks the same of the texts it kept, to know whether a value changed since.
double CoordinateFrom(const CString& field, int degreeDigits, wchar_t negative) {
  double value = 0;
  return ReadCoordinate(field, degreeDigits, negative, value) ? value : 0;
}
double ElevationFrom(const CString& field) { return ToInt(field); }
// A runway field without a number before the slash (no runway known) gives direction 0.
int RunwayDirectionFrom(const CString& field) {
  CTextScan runway(field);
  int first = 0;
  // Only the number before the slash counts, in tens of degrees: "09/27" gives 90.
  return runway.Int(first) ? qvdata::TruncToInt(first * 10.0) : 0;
}
double RunwayLengthFrom(const CString& field) { return ToInt(field); }
int SurfaceFrom(const CString& field) { return field.IsEmpty() ? TP_SURFACE_UNKNOWN : ToInt(field); }
int AuxCodeFrom(const CString& field) { return field.IsEmpty() ? kDefaultAuxCode : ToInt(field); }

// Takes the fields strictly in file order, since each NextToken call moves on to the next one. A
// value that has a kept text is derived through the same helper or parser that FieldsOf relies on
// later; changing the conversion on one side only would make untouched fields look edited.
void ReadTurnpoint(CStringTokenizer& fields, CTurnpointList& turnpoints) {
  TurnpointPtr tp(new CTurnpoint);
  CPocketFieldTexts& texts = tp->m_pocketTexts;
  // Marks the texts as coming from a file. Without it FieldsOf ignores them, so the empty texts of
  // a point made elsewhere are not mistaken for its values.
  texts.read = true;
  tp->m_id = ToInt(fields.NextToken());
  tp->m_name = fields.NextToken();
  tp->m_shortName = tp->m_name;
  texts.latitude = fields.NextToken();
  // A coordinate that does not parse is logged but does not reject the line: the point is still
  // added, with its default position.
  if (!ReadCoordinate(texts.latitude, 2, L'S', tp->m_latitude))
    qvdata::LogError(L"reading lat %s", texts.latitude.GetString());
  texts.longitude = fields.NextToken();
  if (!ReadCoordinate(texts.longitude, 3, L'W', tp->m_longitude))
    qvdata::LogError(L"reading lon %s", texts.longitude.GetString());
  texts.elevation = fields.NextToken();
  tp->m_elevation = ElevationFrom(texts.elevation);
  texts.kind = fields.NextToken();
  tp->m_type = TypeFromLetters(texts.kind);
  tp->m_frequency = fields.NextToken();
  texts.runway = fields.NextToken();
  tp->m_runwayDirection = RunwayDirectionFrom(texts.runway);
  tp->m_code = fields.NextToken();
  texts.runwayLength = fields.NextToken();
  tp->m_runwayLength = RunwayLengthFrom(texts.runwayLength);
  texts.surface = fields.NextToken();
  tp->m_runwaySurface = SurfaceFrom(texts.surface);
  texts.preference = fields.NextToken();
  tp->m_auxCode = AuxCodeFrom(texts.preference);
  tp->m_description = fields.NextToken();
  // Passing false for renumbering keeps the id from the file, which the route lines refer to.
  turnpoints.Add(tp, false);
}

// Builds a route from id, name, length in kilometres and then turnpoint ids up to the end of the
// line. The ids are looked up among the turnpoints read so far, and the route shares those objects
// rather than copying them.
void ReadRoute(CStringTokenizer& fields, const CTurnpointList& turnpoints, CRouteList& routes) {
  RoutePtr route(new CRoute);
  route->SetId(ToInt(fields.NextToken()));
  route->SetName(fields.NextToken());
  double km = 0;
  CTextScan length(fields.NextToken());
  if (length.Double(km)) route->SetLength(km * 1000);
  while (fields.HasMoreTokens()) {
    const TurnpointPtr tp = turnpoints.FindById(ToInt(fields.NextToken()));
    // An id without a turnpoint is dropped, so later points move up by one place.
    if (!tp.IsNull()) route->AddPoint(tp);
  }
  routes.Add(route, false);
}

void ReadZone(CStringTokenizer& fields, CRouteList& routes) {
  const int id = ToInt(fields.NextToken());
  const RoutePtr route = routes.FindById(id);
  if (route.IsNull()) {
    qvdata::LogError(L"q*V: illegal route key %d ", id);
    return;
  }
  const int k = ToInt(fields.NextToken());
  // Zone indexes start at 0 on the route's second point, and the first and last points have none.
  // A route of 5 points accepts 0 to 2, which address its points 1 to 3.
  if (k < 0 || k >= route->GetPointCount() - 2) {
    qvdata::LogError(L"q*V: illegal route point index %d ", k);
    return;
  }
  CRoutePoint& p = route->GetRoutePoint(k + 1);
  double v = 0;
  // Every field is consumed whether or not it parses, so one that does not parse leaves that
  // setting at its default without shifting the ones after it. Radii are kilometres in the file
  // and metres in the route point.
  if (CTextScan(fields.NextToken()).Double(v)) p.m_radius1 = float(v * 1000);
  if (CTextScan(fields.NextToken()).Double(v)) p.m_radius2 = float(v * 1000);
  int n = 0;
  if (CTextScan(fields.NextToken()).Int(n)) p.m_zoneKind = n;
  if (CTextScan(fields.NextToken()).Int(n)) p.m_zone1 = n;
  if (CTextScan(fields.NextToken()).Int(n)) p.m_zone2 = n;
  wchar_t c = 0;
  if (CTextScan(fields.NextToken()).Char(c)) p.m_flag1 = c;
  if (CTextScan(fields.NextToken()).Char(c)) p.m_flag2 = c;
}

// A text written into a field of a line: without the field separator and without line
// breaks, so that reading the file back finds every later field where it was written.
CString FieldText(const CString& text) { return qvdata::RemoveChars(text, L";\r\n"); }

// The fields of a turnpoint line: each as it was read while the point keeps the value its text
// gave (so the pilot's "M", "ag", empty elevation or preference come back as they were), else
// written from the point's value.
struct TurnpointFields {
  CString latitude, longitude, elevation, kind, runway, runwayLength, surface, preference;
};

CString Fixed(const qvdata::SplitCoord& c, const wchar_t* format) {
  CString text;
  // Zero padding keeps the digit counts ReadCoordinate expects: 7 degrees, 5 minutes, fraction 30
  // and E in the longitude format give "00705030E".
  text.Format(format, c.degrees, c.minutes, c.fraction, wchar_t(c.hemisphere));
  return text;
}

CString Number(int value) {
  CString text;
  text.Format(L"%d", value);
  return text;
}

TurnpointFields FieldsOf(const CTurnpoint& tp) {
  const CPocketFieldTexts& was = tp.m_pocketTexts;
  // Exact comparison works even for the floating-point values, because the same conversion of the
  // same text gives the same number again.
  const auto gave = [&was](auto valueOfText, auto value) { return was.read && valueOfText == value; };
  TurnpointFields f;
  f.latitude = gave(CoordinateFrom(was.latitude, 2, L'S'), tp.m_latitude)
                   ? was.latitude
                   : Fixed(qvdata::SplitDegrees(tp.m_latitude, false, 1000), L"%02d%02d%03d%c");
  f.longitude = gave(CoordinateFrom(was.longitude, 3, L'W'), tp.m_longitude)
                    ? was.longitude
                    : Fixed(qvdata::SplitDegrees(tp.m_longitude, true, 1000), L"%03d%02d%03d%c");
  f.elevation = gave(ElevationFrom(was.elevation), tp.m_elevation) ? was.elevation
                                                                     : Number(qvdata::TruncToInt(tp.m_elevation));
  f.kind = gave(TypeFromLetters(was.kind), tp.m_type) ? was.kind : CString(LettersFromType(tp.m_type));
  if (gave(RunwayDirectionFrom(was.runway), tp.m_runwayDirection)) {
    f.runway = was.runway;
  } else if (tp.m_runwayLength > 0 || tp.m_runwayDirection != 0) {
    // A runway is known by its length or its direction; a line without a pair reads as neither.
    const int d = tp.m_runwayDirection / 10;
    // The opposite direction is 18 tens of degrees further, wrapped at 36: direction 270 gives 27
    // and (27 + 18) % 36 = 9, written "27/09". With neither length nor direction the field stays
    // empty.
    f.runway.Format(L"%02d/%02d", d, (d + 18) % 36);
  }
  f.runwayLength = gave(RunwayLengthFrom(was.runwayLength), tp.m_runwayLength)
                       ? was.runwayLength
                       : Number(qvdata::TruncToInt(tp.m_runwayLength));
  // A line without a surface reads as unknown.
  f.surface = gave(SurfaceFrom(was.surface), tp.m_runwaySurface) ? was.surface
              : tp.m_runwaySurface != TP_SURFACE_UNKNOWN     ? Number(tp.m_runwaySurface)
                                                             : CString();
  f.preference = gave(AuxCodeFrom(was.preference), tp.m_auxCode) ? was.preference : Number(tp.m_auxCode);
  return f;
}

}  // namespace

// Only a line of unknown kind makes the file fail, and reading stops there. Bad coordinates,
// unknown route keys and zone indexes out of range are logged or skipped, and the result stays
// true.
bool CFileFilterQV::Read(CFileTokenizer& reader, CTurnpointList& turnpoints, CRouteList& routes) {
  bool result = true;
  CString line;
  while (reader.ReadLine(line, CFileTokenizer::kMaxLine, true)) {
    CStringTokenizer fields(line, L";");
    const CString key = fields.NextToken();
    if (key == L"1") {
      ReadTurnpoint(fields, turnpoints);
    } else if (key == L"2") {
      ReadRoute(fields, turnpoints, routes);
    } else if (key == L"3") {
      ReadZone(fields, routes);
    } else if (line.GetAt(0) != L'*') {
      qvdata::LogError(L"syntax error: %s", line.GetString());
      result = false;
      break;
    }
  }
  qvdata::LogInfo(L"\tretVal=%d numTp=%d numRte=%d", result ? 1 : 0, turnpoints.GetCount(), routes.GetCount());
  return result;
}

bool CFileFilterQV::Write(CTextStream& out, const CTurnpointList& turnpoints, const CRouteList& routes) {
  // The filter object is kept between saves, so the warning of an earlier one must go first.
  m_writeWarning.Empty();
  out.Printf("* pocketSorvane turnpoint file generated by qvConnect (version %S)\n", qvdata::kVersionText);
  out.Printf("*\n");

  const int tpCount = std::min(turnpoints.GetCount(), kMaxTurnpoints);
  for (int i = 0; i < tpCount; ++i) {
    const CTurnpoint& tp = *turnpoints.GetAt(i);
    // Name, frequency, code and description are free text and pass through FieldText below; the
    // texts in f are either fields cut from a line earlier or built from numbers and fixed
    // letters.
    const TurnpointFields f = FieldsOf(tp);
    // Code, runway length, surface, preference and comment: the glide computer reads them all.
    out.Printf("1;%05d;%S;%S;%S;%S;%S;%S;%S;%S;%S;%S;%S;%S\n", tp.m_id, FieldText(tp.m_name).GetString(),
               f.latitude.GetString(), f.longitude.GetString(), f.elevation.GetString(), f.kind.GetString(),
               FieldText(tp.m_frequency).GetString(), f.runway.GetString(), FieldText(tp.m_code).GetString(),
               f.runwayLength.GetString(), f.surface.GetString(), f.preference.GetString(),
               FieldText(tp.m_description).GetString());
  }

  out.Printf("\n* route file generated by qvConnect (version %S)\n", qvdata::kVersionText);
  out.Printf("*\n");
  const int routeCount = std::min(routes.GetCount(), kMaxRoutes);
  int longRoutes = 0;
  for (int r = 0; r < routeCount; ++r) {
    const CRoute& route = *routes.GetAt(r);
    // The length goes out in kilometres with one decimal, so 123456 m becomes 123.5 and reads back
    // as 123500 m.
    out.Printf("2;%05d;%S;%.1f;", route.GetId(), FieldText(route.GetName()).GetString(),
               route.GetLength() / 1000);
    const int points = std::min(route.GetPointCount(), kMaxRoutePoints);
    if (route.GetPointCount() > kMaxRoutePoints) {
      ++longRoutes;
      qvdata::LogError(L"route %s: %d of its %d points left out", route.GetName().GetString(),
                       route.GetPointCount() - kMaxRoutePoints, route.GetPointCount());
    }
    // The last id gets no separator, so that no empty field follows it on reading.
    for (int j = 0; j < points; ++j) out.Printf(j + 1 < points ? "%05d;" : "%05d", route.GetPoint(j)->m_id);
    out.Printf("\n");
    // Starts at the second point and stops before the route's last one. The index written is j -
    // 1, which ReadZone turns back by adding 1; a route of two points has no zone lines.
    for (int j = 1; j < std::min(route.GetPointCount() - 1, kMaxRoutePoints); ++j) {
      const CRoutePoint& p = route.GetRoutePoint(j);
      // Four decimals of a kilometre keep radii to a tenth of a metre: 500 m is written as 0.5000.
      out.Printf("3;%05d;%d;%.4f;%.4f;%d;%d;%d;%c;%c\n", route.GetId(), j - 1, p.m_radius1 / 1000.0,
                 p.m_radius2 / 1000.0, p.m_zoneKind, p.m_zone1, p.m_zone2, char(p.m_flag1), char(p.m_flag2));
    }
    // A bare star between routes is only a visual break, which Read passes over as a comment.
    if (r + 1 < routeCount) out.Printf("*\n");
  }

  // The format's limits: what does not fit is left out, logged and reported to the user.
  if (turnpoints.GetCount() > kMaxTurnpoints) {
    qvdata::LogError(L"%d of %d turnpoints left out (the file holds %d)", turnpoints.GetCount() - kMaxTurnpoints,
                     turnpoints.GetCount(), kMaxTurnpoints);
    m_writeWarning.AppendFormat(L"%d of %d turnpoints were not saved: the file holds at most %d.\n",
                                turnpoints.GetCount() - kMaxTurnpoints, turnpoints.GetCount(), kMaxTurnpoints);
  }
  if (routes.GetCount() > kMaxRoutes) {
    qvdata::LogError(L"%d of %d routes left out (the file holds %d)", routes.GetCount() - kMaxRoutes,
                     routes.GetCount(), kMaxRoutes);
    m_writeWarning.AppendFormat(L"%d of %d routes were not saved: the file holds at most %d.\n",
                                routes.GetCount() - kMaxRoutes, routes.GetCount(), kMaxRoutes);
  }
  // Each cut route was logged by name above; the user's warning gives only their number.
  if (longRoutes > 0)
    m_writeWarning.AppendFormat(L"%d routes were cut to their first %d points.\n", longRoutes, kMaxRoutePoints);

  // The Printf results are not looked at, so Close alone decides the outcome. Entries left out for
  // the format's limits do not make it false; they show only in the log and in m_writeWarning,
  // which the database fetches after this call.
  return out.Close();
}
