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

int TypeFromLetters(const CString& letters) {
  switch (letters.GetAt(0)) {
    case L'L': return TP_TYPE_OUTLANDING;
    case L'P': return TP_TYPE_PASS;
    case L'A':
      switch (letters.GetAt(1)) {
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
  return "W";
}


// DDMMmmmH (latitude, 2 degree digits) or DDDMMmmmH (longitude, 3).
bool ReadCoordinate(const CString& field, int degreeDigits, wchar_t negative, double& value) {
  CTextScan scan(field);
  int d = 0, m = 0, f = 0;
  wchar_t h = 0;
  if (!(scan.Int(d, degreeDigits) && scan.Int(m, 2) && scan.Int(f, 3) && scan.Char(h))) return false;
  value = d + m / 60.0 + f / 60000.0;
  if (h == negative) value = -value;
  return true;
}

void ReadTurnpoint(CStringTokenizer& fields, CTurnpointList& turnpoints) {
  TurnpointPtr tp(new CTurnpoint);
  tp->m_id = ToInt(fields.NextToken());
  tp->m_name = fields.NextToken();
  tp->m_shortName = tp->m_name;
  const CString lat = fields.NextToken();
  if (!ReadCoordinate(lat, 2, L'S', tp->m_latitude)) qvdata::LogError(L"reading lat %s", lat.GetString());
  const CString lon = fields.NextToken();
  if (!ReadCoordinate(lon, 3, L'W', tp->m_longitude)) qvdata::LogError(L"reading lon %s", lon.GetString());
  tp->m_elevation = ToInt(fields.NextToken());
  tp->m_type = TypeFromLetters(fields.NextToken());
  tp->m_frequency = fields.NextToken();
  // A runway field without a number before the slash (no runway known) keeps direction 0.
  CTextScan runway(fields.NextToken());
  int first = 0;
  if (runway.Int(first)) tp->m_runwayDirection = qvdata::TruncToInt(first * 10.0);
  tp->m_code = fields.NextToken();
  tp->m_runwayLength = ToInt(fields.NextToken());
  const CString surface = fields.NextToken();
  if (!surface.IsEmpty()) tp->m_runwaySurface = ToInt(surface);
  const CString aux = fields.NextToken();
  if (!aux.IsEmpty()) tp->m_auxCode = ToInt(aux);
  tp->m_description = fields.NextToken();
  turnpoints.Add(tp, false);
}

void ReadRoute(CStringTokenizer& fields, const CTurnpointList& turnpoints, CRouteList& routes) {
  RoutePtr route(new CRoute);
  route->SetId(ToInt(fields.NextToken()));
  route->SetName(fields.NextToken());
  double km = 0;
  CTextScan length(fields.NextToken());
  if (length.Double(km)) route->SetLength(km * 1000);
  while (fields.HasMoreTokens()) {
    const TurnpointPtr tp = turnpoints.FindById(ToInt(fields.NextToken()));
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
  if (k < 0 || k >= route->GetPointCount() - 2) {
    qvdata::LogError(L"q*V: illegal route point index %d ", k);
    return;
  }
  CRoutePoint& p = route->GetRoutePoint(k + 1);
  double v = 0;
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

}  // namespace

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
  m_writeWarning.Empty();
  out.Printf("* pocketSorvane turnpoint file generated by qvConnect (version %S)\n", qvdata::kVersionText);
  out.Printf("*\n");

  const int tpCount = std::min(turnpoints.GetCount(), kMaxTurnpoints);
  for (int i = 0; i < tpCount; ++i) {
    const CTurnpoint& tp = *turnpoints.GetAt(i);
    const qvdata::SplitCoord lat = qvdata::SplitDegrees(tp.m_latitude, false, 1000);
    const qvdata::SplitCoord lon = qvdata::SplitDegrees(tp.m_longitude, true, 1000);
    out.Printf("1;%05d;%S;%02d%02d%03d%c;%03d%02d%03d%c;%d;%s;%S;", tp.m_id,
               FieldText(tp.m_name).GetString(), lat.degrees, lat.minutes, lat.fraction,
               lat.hemisphere, lon.degrees, lon.minutes, lon.fraction, lon.hemisphere, qvdata::TruncToInt(tp.m_elevation),
               LettersFromType(tp.m_type), FieldText(tp.m_frequency).GetString());
    // A runway is known by its length or its direction; a line without a pair reads as neither.
    if (tp.m_runwayLength > 0 || tp.m_runwayDirection != 0) {
      const int d = tp.m_runwayDirection / 10;
      out.Printf("%02d/%02d", d, (d + 18) % 36);
    }
    // Code, runway length, surface, preference and comment: the glide computer reads them all.
    out.Printf(";%S;%d;", FieldText(tp.m_code).GetString(), qvdata::TruncToInt(tp.m_runwayLength));
    if (tp.m_runwaySurface != TP_SURFACE_UNKNOWN)  // a line without a surface reads as unknown
      out.Printf("%d", tp.m_runwaySurface);
    out.Printf(";%d;%S\n", tp.m_auxCode, FieldText(tp.m_description).GetString());
  }

  out.Printf("\n* route file generated by qvConnect (version %S)\n", qvdata::kVersionText);
  out.Printf("*\n");
  const int routeCount = std::min(routes.GetCount(), kMaxRoutes);
  int longRoutes = 0;
  for (int r = 0; r < routeCount; ++r) {
    const CRoute& route = *routes.GetAt(r);
    out.Printf("2;%05d;%S;%.1f;", route.GetId(), FieldText(route.GetName()).GetString(),
               route.GetLength() / 1000);
    const int points = std::min(route.GetPointCount(), kMaxRoutePoints);
    if (route.GetPointCount() > kMaxRoutePoints) {
      ++longRoutes;
      qvdata::LogError(L"route %s: %d of its %d points left out", route.GetName().GetString(),
                       route.GetPointCount() - kMaxRoutePoints, route.GetPointCount());
    }
    for (int j = 0; j < points; ++j) out.Printf(j + 1 < points ? "%05d;" : "%05d", route.GetPoint(j)->m_id);
    out.Printf("\n");
    for (int j = 1; j < std::min(route.GetPointCount() - 1, kMaxRoutePoints); ++j) {
      const CRoutePoint& p = route.GetRoutePoint(j);
      out.Printf("3;%05d;%d;%.4f;%.4f;%d;%d;%d;%c;%c\n", route.GetId(), j - 1, p.m_radius1 / 1000.0,
                 p.m_radius2 / 1000.0, p.m_zoneKind, p.m_zone1, p.m_zone2, char(p.m_flag1), char(p.m_flag2));
    }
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
  if (longRoutes > 0)
    m_writeWarning.AppendFormat(L"%d routes were cut to their first %d points.\n", longRoutes, kMaxRoutePoints);

  return out.Close();
}
