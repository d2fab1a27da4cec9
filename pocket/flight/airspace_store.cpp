#include "airspace_store.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cwchar>
#include <tuple>

#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/line_file.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"

CAirspace gAirspace;
std::atomic<BOOL> bogAirspaceVertical{FALSE};
int igMaxAltitudeAirspace = -1;

const AirspaceClassInfo gAirspaceClasses[kAirspaceClassCount] = {
    {L"A", 0x1},    {L"B", 0x2},      {L"C", 0x4},     {L"D", 0x8},     {L"E", 0x10},  {L"F", 0x20},
    {L"G", 0x1000}, {L"Q", 0x2000},   {L"R", 0x40},    {L"P", 0x4000},  {L"CTR", 0x80}, {L"TMZ", 0x100},
    {L"W", 0x200},  {L"UKN", 0x400},  {L"GP", 0x8000}, {L"Max", 0x800},
};

namespace {

constexpr double kKmPerNauticalMile = 1.852;

const wchar_t* ClassName(uint8_t cls) { return gAirspaceClasses[cls & 0x0f].name; }

uint8_t ClassFromText(const CString& text) {
  if (text == L"CTR") return kClassCtr;
  if (text == L"TMZ") return kClassTmz;
  if (text.GetLength() == 1 && text.GetAt(0) >= L'A' && text.GetAt(0) <= L'G') return uint8_t(text.GetAt(0) - L'A');
  if (text == L"Q") return kClassQ;
  if (text == L"R") return kClassR;
  if (text == L"P") return kClassP;
  if (text == L"GP") return kClassGp;
  if (text == L"W" || text == L"GLIDER" || text == L"GLD") return kClassW;
  return kClassUnknown;
}

// The number at the start of a style figure, when it lies in low..high: a figure beyond
// that range (or beyond any number, which reads as the largest one) refuses the line
// rather than overflowing the colour arithmetic.
bool StyleFigure(const CString& text, int base, long long low, long long high, long long& value) {
  wchar_t* end = nullptr;
  value = std::wcstoll(text.GetString(), &end, base);
  return value >= low && value <= high;
}

constexpr long long kNoFill = -1;
constexpr long long kMaxHexColour = 0xffffffffLL;  // a COLORREF; from 0xff000000 on: no fill

}  // namespace

CAirspace::CAirspace() : m_records(new SAirspace[kMaxAirspaces]()), m_vertices(new SAirspaceVertex[kMaxVertices]()) {}

CAirspace::~CAirspace() {
  delete[] m_records;
  delete[] m_vertices;
}

// Reads the OpenAir file; every line of two or more characters that is not a "*" comment
// goes to ParseLine, which documents the keywords.
void CAirspace::Clear() {
  m_lastAirspace = -1;
  m_lastVertex = -1;
  m_vertexCount = 0;
  // A class keeps a style only while the file read last gives it one.
  for (AirspaceClassStyle& style : m_styles) style = AirspaceClassStyle();
  m_badCoordinates = 0;
  m_centreValid = FALSE;
  m_centreAdded = FALSE;
}

void CAirspace::Load(const CString& fileName) {
  m_loading = TRUE;
  const CString path = FindDataFile(fileName, L"Airspaces", FALSE);
  if (path.IsEmpty()) {
    m_loading = FALSE;
    return;
  }
  CLineFile file(path);
  if (!file.Open(kModeRead | kShareDenyWrite, FALSE)) {
    m_loading = FALSE;
    return;
  }
  WriteLogLine(L"I: %s -> %s\r\n", fileName.GetString(), path.GetString());
  m_fileName = fileName;
  Clear();
  BOOL stopped = FALSE;
  int shown = 0;
  while (file.GetState() < kLineEof) {
    const CString line = file.ReadLine();
    if (line.GetLength() < 2 || line.GetAt(0) == L'*') continue;
    if (!ParseLine(line)) {
      stopped = TRUE;
      break;
    }
    if (m_lastAirspace > shown && m_lastAirspace % 10 == 0) {
      shown = m_lastAirspace;
      NavDataLinks().ShowStartupCount(2, m_lastAirspace);
    }
  }
  if (!stopped && m_lastAirspace >= 0) FinishAirspace();
  file.Close();
  NavDataLinks().ShowStartupCount(2, std::max(m_lastAirspace, 0));
  m_loading = FALSE;
  m_centreAdded = FALSE;
  if (m_badCoordinates > 0) CoreMessageBox(L"FATAL ERROR in OpenAir2Co: N,S,E,W not found!", kMbOk);
}

// Keywords (the first three characters of the trimmed line, upper-cased; the rest is the
// text after them):
// | keyword | meaning |
// |---|---|
// | AC | new airspace of a class: A-G, Q, R, P, CTR, TMZ, GP, W/GLIDER/GLD, else unknown |
// | AN | name; " CTR", "SEKTOR" or "TMZ" in it changes the class |
// | AL, AH | floor, ceiling (ParseAltitude) |
// | DP | outline point |
// | V X= | centre of the following arcs and circles |
// | V D= | arc direction: "-" counter-clockwise, anything else clockwise |
// | DB | arc between two points around the centre, separated by "," |
// | DC | circle around the centre, radius in nautical miles |
// | SP, SB | pen (width, colour) and brush colour of the block; a figure out of range
// |   | (colours and width 0..255) leaves the style as it was, with a log line |
BOOL CAirspace::ParseLine(const CString& input) {
  CString line = input;
  line.Trim();
  CString keyword = line.Left(3);
  keyword.MakeUpper();
  CString rest = line.GetLength() > 3 ? line.Mid(3) : CString();
  rest.TrimRight();

  if (keyword.Left(2) == L"AC") {
    if (m_lastAirspace >= 0) FinishAirspace();
    if (m_lastAirspace + 1 >= kMaxFileAirspaces) {
      WriteLogLine(L"E: Too many airspaces in the airspaces file!\r\n");
      CoreMessageBox(L"ERROR: Airspace file " + m_fileName + L" too big!\r\nLast airspace: " +
                         (m_lastAirspace >= 0 ? m_records[m_lastAirspace].name : CString()),
                     kMbOk);
      return FALSE;
    }
    CString cls = rest;
    cls.MakeUpper();
    StartAirspace(cls);
    return TRUE;
  }
  if (keyword == L"SP " || keyword == L"SB ") {
    if (!(keyword == L"SP " ? SetPen(rest) : SetBrush(rest)))
      WriteLogLine(L"W: Airspace style line ignored, a figure is out of range: %s\r\n", line.GetString());
    return TRUE;
  }
  const bool known = keyword == L"AN " || keyword == L"AL " || keyword == L"AH " || keyword == L"DP " ||
                     keyword == L"DB " || keyword == L"V X" || keyword == L"VX=" || keyword == L"V D" ||
                     keyword == L"VD=" || keyword == L"DC ";
  if (!known) return TRUE;
  if (m_lastAirspace < 0) {
    // Nothing to attach it to: a file that does not start with an AC line.
    WriteLogLine(L"W: Airspace line before the first AC line ignored: %s\r\n", line.GetString());
    return TRUE;
  }
  SAirspace& r = m_records[m_lastAirspace];
  if (keyword == L"AN ") {
    SetName(line, rest);
  } else if ((keyword == L"AL " || keyword == L"AH ") && !LimitInRange(rest)) {
    // Logged with the airspace's name once it is finished (the name may follow).
    m_badLimit = TRUE;
    m_badLimitLine = line;
  } else if (keyword == L"AL ") {
    r.floor = r.floorAsRead = ParseAltitude(rest, r.floorGround);
  } else if (keyword == L"AH ") {
    r.ceiling = r.ceilingAsRead = ParseAltitude(rest, r.ceilingGround);
  } else if (keyword == L"DP ") {
    return AddPoint(rest, kVertexPoint);
  } else if (keyword == L"V X" || keyword == L"VX=") {
    CString upper = line;
    upper.MakeUpper();
    const int at = upper.Find(L"X=");
    double lat = 0, lon = 0;
    if (at < 0 || !OpenAir2Co(upper.Mid(at + 2), lat, lon)) {
      // Arcs and circles that would use this centre are dropped with it.
      m_centreValid = FALSE;
      m_centreAdded = TRUE;
      NoteBadCoordinate(line);
      return TRUE;
    }
    m_centreLat = lat;
    m_centreLon = lon;
    m_centreValid = TRUE;
    m_centreAdded = TRUE;
    if (!AddVertex(lat, lon, kVertexCentre)) return FALSE;
  } else if (keyword == L"V D" || keyword == L"VD=") {
    CString upper = line;
    upper.MakeUpper();
    const int at = upper.Find(L"D=");
    CString direction = at >= 0 ? upper.Mid(at + 2) : CString();
    direction.Trim();
    m_counterClockwise = direction == L"-";
  } else if (keyword == L"DB ") {
    return AddArc(rest);
  } else if (keyword == L"DC ") {
    return AddCircle(rest);
  }
  return TRUE;
}

void CAirspace::StartAirspace(const CString& classText) {
  ++m_lastAirspace;
  SAirspace& r = m_records[m_lastAirspace];
  r = SAirspace();
  r.cls = ClassFromText(classText);
  r.firstVertex = m_lastVertex + 1;
  r.vertexCount = 0;
  m_vertexCount = 0;
  m_counterClockwise = FALSE;
  m_badLimit = FALSE;
  // Each airspace adds its own copy of the centre before its first arc or circle, so
  // that no arc can refer to a centre stored with another airspace.
  m_centreAdded = FALSE;
}

void CAirspace::SetName(const CString& line, const CString& rest) {
  SAirspace& r = m_records[m_lastAirspace];
  r.name = CString(ClassName(r.cls)) + L":" + rest;
  if (line.Find(L" CTR") >= 0)
    r.cls = kClassCtr;
  else if (line.Find(L"SEKTOR") >= 0)
    r.cls = kClassW;
  else if (line.Find(L"TMZ") >= 0)
    r.cls = kClassTmz;
}

void CAirspace::NoteBadCoordinate(const CString& line) {
  ++m_badCoordinates;
  WriteLogLine(L"W: Airspace '%s': coordinate without N, S, E or W dropped: %s\r\n",
               m_records[m_lastAirspace].name.GetString(), line.GetString());
}

BOOL CAirspace::AddPoint(const CString& text, int32_t kind) {
  double lat = 0, lon = 0;
  if (!OpenAir2Co(text, lat, lon)) {
    NoteBadCoordinate(text);
    return TRUE;
  }
  return AddVertex(lat, lon, kind);
}

BOOL CAirspace::AddCentreIfNeeded() {
  if (m_centreAdded) return TRUE;
  m_centreAdded = TRUE;
  return m_centreValid ? AddVertex(m_centreLat, m_centreLon, kVertexCentre) : TRUE;
}

BOOL CAirspace::AddArc(const CString& rest) {
  int cut = rest.Find(L',');
  if (cut < 0) {
    CString upper = rest;
    upper.MakeUpper();
    cut = upper.Find(L"E ");
    if (cut < 0) cut = upper.Find(L"W ");
  }
  if (cut < 0) return TRUE;
  if (!AddCentreIfNeeded()) return FALSE;
  double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  if (!m_centreValid || !OpenAir2Co(rest.Left(cut + 1), lat1, lon1) || !OpenAir2Co(rest.Mid(cut + 1), lat2, lon2)) {
    NoteBadCoordinate(rest);
    return TRUE;
  }
  // Both ends go onto the larger radius so that the arc is one circle piece.
  const float course1 = float(GreatCircleCourse(m_centreLat, m_centreLon, lat1, lon1));
  const float course2 = float(GreatCircleCourse(m_centreLat, m_centreLon, lat2, lon2));
  const double d1 = GreatCircleDistance(m_centreLat, m_centreLon, lat1, lon1);
  const double d2 = GreatCircleDistance(m_centreLat, m_centreLon, lat2, lon2);
  if (d1 < d2)
    std::tie(lat1, lon1) = DestinationPoint(m_centreLat, m_centreLon, d2, course1);
  else if (d2 < d1)
    std::tie(lat2, lon2) = DestinationPoint(m_centreLat, m_centreLon, d1, course2);
  if (!AddVertex(lat1, lon1, m_counterClockwise ? kVertexArcCcw : kVertexArcCw)) return FALSE;
  return AddVertex(lat2, lon2, kVertexPoint);
}

BOOL CAirspace::AddCircle(const CString& rest) {
  if (!AddCentreIfNeeded()) return FALSE;
  wchar_t* end = nullptr;
  const double radius = std::wcstod(rest.GetString(), &end) * kKmPerNauticalMile;
  if (!m_centreValid || !std::isfinite(radius) || radius < 0 || radius > 2000) {
    NoteBadCoordinate(rest);
    return TRUE;
  }
  const auto point = DestinationPoint(m_centreLat, m_centreLon, radius, 0.0);
  return AddVertex(point.first, point.second, kVertexCircle);
}

// Pen: "style,width,red,green,blue" or "style width RRGGBB-as-hex"; the width and the
// colour figures run 0..255. FALSE (the style kept as it was) when a figure is out of range.
BOOL CAirspace::SetPen(const CString& rest) {
  long long width = 0, red = 0, green = 0, blue = 0, colour = 0;
  if (rest.Find(L',') >= 0) {
    if (!StyleFigure(GetField(rest, L",", 1), 10, 0, 255, width) ||
        !StyleFigure(GetField(rest, L",", 2), 10, 0, 255, red) ||
        !StyleFigure(GetField(rest, L",", 3), 10, 0, 255, green) ||
        !StyleFigure(GetField(rest, L",", 4), 10, 0, 255, blue))
      return FALSE;
    colour = red + green * 256 + blue * 65536;
  } else if (!StyleFigure(GetField(rest, L" ", 1), 10, 0, 255, width) ||
             !StyleFigure(GetField(rest, L" ", 2), 16, 0, kMaxHexColour, colour)) {
    return FALSE;
  }
  m_penWidth = int(width);
  m_penColour = COLORREF(colour);
  return TRUE;
}

// Brush: "red,green,blue" (a red of -1: no fill) or one colour as hex (-1: no fill).
BOOL CAirspace::SetBrush(const CString& rest) {
  long long red = 0, green = 0, blue = 0, colour = 0;
  if (rest.Find(L',') >= 0) {
    if (!StyleFigure(GetField(rest, L",", 0), 10, kNoFill, 255, red)) return FALSE;
    if (red == kNoFill) {
      m_brushColour = 0xffffffff;
      return TRUE;
    }
    if (!StyleFigure(GetField(rest, L",", 1), 10, 0, 255, green) ||
        !StyleFigure(GetField(rest, L",", 2), 10, 0, 255, blue))
      return FALSE;
    colour = red + green * 256 + blue * 65536;
  } else if (!StyleFigure(rest, 16, kNoFill, kMaxHexColour, colour)) {
    return FALSE;
  }
  m_brushColour = COLORREF(colour);
  return TRUE;
}

BOOL CAirspace::AddVertex(double lat, double lon, int32_t kind) {
  if (m_lastAirspace < 0) return FALSE;
  const int index = m_lastVertex + 1;
  if (index > kMaxVertexIndex || m_vertexCount + 1 > kMaxVerticesPerAirspace) {
    ReportVertexLimit(index > kMaxVertexIndex);
    WriteLogLine(L"ERROR: While saving coordinate!\r\n");
    DropCurrent();
    return FALSE;
  }
  m_lastVertex = index;
  ++m_vertexCount;
  SAirspaceVertex& v = m_vertices[index];
  v.latitude = float(lat);
  v.longitude = float(lon);
  v.kind = kind;
  for (int p = 0; p < kProjectionCount; ++p) v.projected[p] = NavDataLinks().LatLonToPixel(p, v.latitude, v.longitude);
  return TRUE;
}

void CAirspace::ReportVertexLimit(BOOL totalLimit) {
  const CString name = m_records[m_lastAirspace].name;
  if (totalLimit) {
    WriteLogLine(L"E: Too many airspace coordinates in the airspaces file!\r\n");
    CoreMessageBox(L"ERROR: Too many coordinates in airspace file '" + m_fileName + L"'!\r\nLast airspace: " + name,
                   kMbOk);
  } else {
    WriteLogLine(L"E: Too many vertices in airspace!\r\n");
    CoreMessageBox(L"ERROR: Too many coordinates in airspace!\r\nLast airspace: " + name, kMbOk);
  }
}

void CAirspace::DropCurrent() {
  m_lastVertex = m_records[m_lastAirspace].firstVertex - 1;
  m_records[m_lastAirspace] = SAirspace();
  --m_lastAirspace;
  m_vertexCount = 0;
}

void CAirspace::FinishAirspace() {
  SAirspace& r = m_records[m_lastAirspace];
  r.vertexCount = int16_t(m_vertexCount);
  if (m_badLimit) {
    WriteLogLine(L"W: Airspace '%s' skipped: limit out of range: %s\r\n", r.name.GetString(),
                 m_badLimitLine.GetString());
    m_badLimit = FALSE;
    m_centreAdded = FALSE;
    DropCurrent();
    return;
  }
  if (m_vertexCount > 1) {
    ComputeBounds(m_lastAirspace);
    m_centreAdded = FALSE;
    FormatLimits(m_lastAirspace);
    r.nextAlarmTick = 0;
    return;
  }
  if (m_vertexCount == 0) {
    AirspaceClassStyle& style = m_styles[r.cls & 0x0f];
    style.set = true;
    style.penWidth = m_penWidth;
    style.penColour = m_penColour;
    style.brushColour = m_brushColour;
  }
  DropCurrent();
}

BOOL CAirspace::IsHidden(int index) const {
  const uint8_t cls = m_records[index].cls;
  return (cls & kAirspaceHidden) || !(gAirspaceClassMask & gAirspaceClasses[cls & 0x0f].bit);
}
