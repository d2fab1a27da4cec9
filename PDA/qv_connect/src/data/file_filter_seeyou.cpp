#include "file_filter_seeyou.h"

#include <string>
#include <unordered_map>

#include "data_log.h"
#include "geo_math.h"
#include "string_tokenizer.h"
#include "text_scan.h"

using qvdata::CTextScan;

namespace {

constexpr double kFeetPerMetre = 3.280839895013123;

// DDMM.mmmH with 2 (latitude) or 3 (longitude) degree digits.
bool ReadCoordinate(const CString& field, int degreeDigits, double& value) {
  CTextScan scan(field);
  int d = 0, m = 0, f = 0;
  wchar_t h = 0;
  if (!(scan.Int(d, degreeDigits) && scan.Int(m, 2) && scan.Literal(L'.') && scan.Int(f, 3) && scan.Char(h)))
    return false;
  value = qvdata::DmsToDegrees(d, m, f, h, 1000);
  return true;
}

// A number in metres ("m" anywhere in the field) or else in feet.
bool ReadDistance(CString field, double& metres) {
  field.MakeLower();
  double v = 0;
  if (!CTextScan(field).Double(v)) return false;
  metres = field.Find(L'm') >= 0 ? v : v / kFeetPerMetre;
  return true;
}

void StyleToType(int style, CTurnpoint& tp) {
  switch (style) {
    case 2: tp.m_type = TP_TYPE_AIRFIELD; tp.m_runwaySurface = TP_SURFACE_GRASS; break;
    case 3: tp.m_type = TP_TYPE_OUTLANDING; break;
    case 4: tp.m_type = TP_TYPE_GLIDER_SITE; break;
    case 5: tp.m_type = TP_TYPE_AIRFIELD; tp.m_runwaySurface = TP_SURFACE_HARD; break;
    case 6: tp.m_type = TP_TYPE_PASS; break;
    case 7: tp.m_type = TP_TYPE_SUMMIT; break;
    default: tp.m_type = TP_TYPE_TURNPOINT; break;
  }
}

int TypeToStyle(const CTurnpoint& tp) {
  switch (tp.m_type) {
    case TP_TYPE_TURNPOINT: return 1;
    case TP_TYPE_AIRFIELD: return tp.m_runwaySurface == TP_SURFACE_GRASS ? 2 : 5;
    case TP_TYPE_OUTLANDING: return 3;
    case TP_TYPE_GLIDER_SITE: return 4;
    case TP_TYPE_PASS: return 6;
    case TP_TYPE_SUMMIT: return 7;
    default: return 0;
  }
}

// A text field in double quotes, inner quotes doubled, so names holding commas or quotes
// stay one field.
CString Quoted(const CString& text) {
  CString q = text;
  q.Replace(L"\"", L"\"\"");
  return L"\"" + q + L"\"";
}

// Country codes are written bare, as the format has them, unless they hold a separator
// or a quote.
CString BareOrQuoted(const CString& text) { return text.FindOneOf(L",\"") >= 0 ? Quoted(text) : text; }

void ReadWaypoint(const CString& line, CTurnpointList& turnpoints) {
  CFieldTokenizer fields(line, L'"', L',');
  TurnpointPtr tp(new CTurnpoint);
  tp->m_name = fields.Next();
  tp->m_shortName = fields.Next();
  tp->m_country = fields.Next();
  if (!ReadCoordinate(fields.Next(), 2, tp->m_latitude)) return;
  if (!ReadCoordinate(fields.Next(), 3, tp->m_longitude)) return;
  if (!ReadDistance(fields.Next(), tp->m_elevation)) return;
  StyleToType(qvdata::ToInt(fields.Next()), *tp);
  tp->m_runwayDirection = qvdata::ToInt(fields.Next());
  // Waypoints without a runway leave the length empty in most published files: that is
  // no runway known (0), not a broken line. A field with text but no number still drops it.
  const CString runway = fields.Next();
  if (!runway.IsEmpty() && !ReadDistance(runway, tp->m_runwayLength)) return;
  tp->m_frequency = fields.Next();
  tp->m_description = fields.Next();
  turnpoints.Add(tp, true);
}

// Turnpoints by exact name, the first in list order for a name that several carry: the
// task lines name their points, and a file holds thousands of turnpoints.
using NameIndex = std::unordered_map<std::wstring, TurnpointPtr>;

NameIndex IndexByName(const CTurnpointList& turnpoints) {
  NameIndex index;
  for (int i = 0; i < turnpoints.GetCount(); ++i) index.emplace(turnpoints.GetAt(i)->m_name.Str(), turnpoints.GetAt(i));
  return index;
}

void ReadTask(const CString& line, const NameIndex& turnpoints, CRouteList& routes) {
  CFieldTokenizer fields(line, L'"', L',');
  const CString name = fields.Next();
  if (name == L"Options" || name.Left(7) == L"ObsZone") return;
  RoutePtr route(new CRoute);
  route->SetName(name);
  while (fields.HasMore()) {
    const auto found = turnpoints.find(fields.Next().Str());
    if (found != turnpoints.end()) route->AddPoint(found->second);
  }
  if (route->GetPointCount() > 0) routes.Add(route, true);
}

}  // namespace

bool CFileFilterSeeYou::Read(CFileTokenizer& reader, CTurnpointList& turnpoints, CRouteList& routes) {
  CString line;
  if (!reader.ReadLine(line, CFileTokenizer::kMaxLine, true)) return true;
  if (line != kHeader) {
    qvdata::LogError(L"not a SeeYou file, first line: %s", line.GetString());
    return false;
  }
  bool tasks = false;
  NameIndex byName;
  while (reader.ReadLine(line, CFileTokenizer::kMaxLine, true)) {
    if (line == kTaskSection && !tasks) {
      tasks = true;
      byName = IndexByName(turnpoints);
    } else if (tasks) {
      if (line != kTaskSection) ReadTask(line, byName, routes);
    } else {
      ReadWaypoint(line, turnpoints);
    }
  }
  qvdata::LogInfo(L"\tretVal=%d numTp=%d numRte=%d", 1, turnpoints.GetCount(), routes.GetCount());
  return true;
}

bool CFileFilterSeeYou::Write(CTextStream& out, const CTurnpointList& turnpoints, const CRouteList& routes) {
  m_writeWarning.Empty();
  out.Printf("%S\n", kHeader);
  for (int i = 0; i < turnpoints.GetCount(); ++i) {
    const CTurnpoint& tp = *turnpoints.GetAt(i);
    const qvdata::SplitCoord lat = qvdata::SplitDegrees(tp.m_latitude, false, 1000);
    const qvdata::SplitCoord lon = qvdata::SplitDegrees(tp.m_longitude, true, 1000);
    out.Printf("%S,%S,%S,%02d%02d.%03d%c,%03d%02d.%03d%c,%.1fm,%d,%d,%.1fm,%S,%S\n", Quoted(tp.m_name).GetString(),
               Quoted(tp.m_shortName).GetString(), BareOrQuoted(tp.m_country).GetString(), lat.degrees, lat.minutes,
               lat.fraction, lat.hemisphere, lon.degrees, lon.minutes, lon.fraction, lon.hemisphere,
               tp.m_elevation, TypeToStyle(tp), tp.m_runwayDirection, tp.m_runwayLength,
               Quoted(tp.m_frequency).GetString(), Quoted(tp.m_description).GetString());
  }
  out.Printf("%S\n", kTaskSection);
  for (int r = 0; r < routes.GetCount(); ++r) {
    const CRoute& route = *routes.GetAt(r);
    out.Printf("%S,", Quoted(route.GetName()).GetString());
    for (int j = 0; j < route.GetPointCount(); ++j) out.Printf("%S,", Quoted(route.GetPoint(j)->m_name).GetString());
    out.Printf("\n");
  }
  return out.Close();
}
