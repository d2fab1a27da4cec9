// The airspace store: every airspace of the flight area in fixed arrays (records and one
// shared vertex array) filled once at start-up from the OpenAir file airspace.txt, plus
// the pseudo airspace "MAX. ALTITUDE" that stands for the configured maximum altitude
// everywhere. The map layer draws the records; the warnings relate positions to them.
#pragma once
#include <atomic>
#include <cstdint>

#include "airspace_watch_slot.h"
#include "base/cstring.h"
#include "navdata_links.h"
#include "pocket/core/text_parse.h"

// Altitude limits are floats: >= 0 metres above mean sea level (or above ground with the
// ground flag), < 0 a flight level stored as -(level x 100 / 3.28) metres.
inline constexpr float kMetresPerFlightLevel = 30.48780f;
inline constexpr float kUnlimited = -30484.758f;     // UNL, stored as FL 999.9
inline constexpr float kMaxAltitudeCeiling = -30457.3f;  // FL 999

enum EAirspaceClass : uint8_t {
  kClassA = 0, kClassB, kClassC, kClassD, kClassE, kClassF, kClassG, kClassQ, kClassR, kClassP,
  kClassCtr = 10, kClassTmz = 11, kClassW = 12, kClassUnknown = 13, kClassGp = 14, kClassMax = 15,
};
inline constexpr int kAirspaceClassCount = 16;
inline constexpr uint8_t kAirspaceHidden = 0x80;  // class byte bit: never drawn or warned

struct AirspaceClassInfo {
  const wchar_t* name;
  uint16_t bit;  // filter bit of the class mask
};
extern const AirspaceClassInfo gAirspaceClasses[kAirspaceClassCount];

// Drawing style that a vertex-less block of the file gives its class; the map layer makes
// the class pen and brush from it.
struct AirspaceClassStyle {
  bool set;
  int penWidth;
  COLORREF penColour;
  COLORREF brushColour;  // >= 0xff000000: no fill
};

enum EVertexKind : int32_t {
  kVertexPoint = 0,      // outline point
  kVertexArcCw = 1,      // start of a clockwise arc around the preceding centre to the next vertex
  kVertexArcCcw = 2,     // start of a counter-clockwise arc
  kVertexCircle = 3,     // point of a circle around the preceding centre
  kVertexCentre = 4,     // centre of a following arc or circle, not part of the outline
};

struct SAirspaceVertex {
  MapPixel projected[kProjectionCount];
  float latitude;
  float longitude;
  int32_t kind;  // EVertexKind
};

struct SAirspace {
  CString name;    // class name, ":" and the AN text
  CString limits;  // floor text, "-", ceiling text
  uint8_t cls;     // EAirspaceClass; kAirspaceHidden bit
  float floor;
  float floorAsRead;
  float ceiling;
  float ceilingAsRead;
  int32_t floorGround;    // 1: floor is a height above ground
  int32_t ceilingGround;  // 1: ceiling is a height above ground
  int32_t firstVertex;    // -1 for the pseudo airspace
  int16_t vertexCount;    // -1 for the pseudo airspace (covers every position)
  MapPixel boundsMin[kProjectionCount];  // (min x, max y) per projection
  MapPixel boundsMax[kProjectionCount];  // (max x, min y) per projection
  uint32_t nextAlarmTick;  // no repeat of an alarm of the same or a lower level before it
  // Latitude and longitude box of the outline (arcs and circles included), radians, so
  // that a relation can tell a far airspace without walking its outline.
  float minLat, maxLat, minLon, maxLon;
  // Cosine of the largest latitude within kFarKm of the box: the smallest km per radian
  // of longitude (divided by the earth radius) near the airspace.
  float farCos;
};

// TRUE when the last relation had altitude data (the vertical values are valid).
extern std::atomic<BOOL> bogAirspaceVertical;
// Index of the pseudo airspace "MAX. ALTITUDE"; -1 until the airspace file has been read.
extern int igMaxAltitudeAirspace;

class CAirspace {
 public:
  static constexpr int kMaxAirspaces = 3000;
  static constexpr int kMaxFileAirspaces = 2998;
  static constexpr int kMaxVertices = 25000;
  static constexpr int kMaxVertexIndex = 24998;
  static constexpr int kMaxVerticesPerAirspace = 1998;
  // Beyond this distance from an airspace's box the relation reports it outside at a
  // distance of at least this much without walking its outline.
  static constexpr float kFarKm = 100.0f;

  CAirspace();
  ~CAirspace();
  CAirspace(const CAirspace&) = delete;
  CAirspace& operator=(const CAirspace&) = delete;

  void Load(const CString& fileName);
  // No airspace and no vertex: what a file's reading starts from.
  void Clear();
  // One line of the file; FALSE stops the reading.
  BOOL ParseLine(const CString& line);
  // Appends the pseudo airspace after the last one read (start-up).
  void AddMaxAltitudeAirspace(float altitude);
  void SetMaxAltitude(int index, float altitude);

  static float ParseAltitude(const CString& text, int32_t& ground);
  // FALSE when the limit's number is not finite or beyond any altitude (feet or metres
  // above 99999, a flight level above 999).
  static BOOL LimitInRange(const CString& text);
  static CString FormatAltitude(float value, int32_t ground, BOOL withMetres);
  void FormatLimits(int index);

  BOOL AddVertex(double lat, double lon, int32_t kind);
  void FinishAirspace();
  void ComputeBounds(int index);
  BOOL IsInBoundingBox(int index, int projection, float x, float y) const;
  void Reproject();
  BOOL IsHidden(int index) const;
  // The main view, kept for the drawing code; the store itself does nothing with it.
  void SetOwnerView(void* view) { m_ownerView = view; }
  void* GetOwnerView() const { return m_ownerView; }

  // Relates a position to the airspace held in the slot (see the table above the code);
  // 1 when the position is horizontally inside.
  int RelatePosition(SAirspaceWatch& slot, float lat, float lon) const;

  int GetLastIndex() const { return m_lastAirspace; }
  int GetLastVertexIndex() const { return m_lastVertex; }
  SAirspace& operator[](int index) { return m_records[index]; }
  const SAirspace& operator[](int index) const { return m_records[index]; }
  const SAirspaceVertex& Vertex(int index) const { return m_vertices[index]; }
  const AirspaceClassStyle& ClassStyle(int cls) const { return m_styles[cls]; }
  BOOL IsLoading() const { return m_loading.load(); }

  // The position of the last warning check and the nearest border point of the most
  // pressing watched airspace (latitude -1.0 = none).
  std::atomic<float> fCheckLat{-1.0f}, fCheckLon{0.0f};
  std::atomic<float> fNearestLat{-1.0f}, fNearestLon{0.0f};

 private:
  void StartAirspace(const CString& classText);
  void SetName(const CString& line, const CString& rest);
  BOOL AddPoint(const CString& text, int32_t kind);
  BOOL AddCentreIfNeeded();
  BOOL AddArc(const CString& rest);
  BOOL AddCircle(const CString& rest);
  BOOL SetPen(const CString& rest);
  BOOL SetBrush(const CString& rest);
  void DropCurrent();
  void ReportVertexLimit(BOOL totalLimit);
  void NoteBadCoordinate(const CString& text);
  void InitBounds(int index, const SAirspaceVertex& v);
  void ExtendBounds(int index, int projection, float x, float y);
  void ExtendBoundsByVertex(int index, const SAirspaceVertex& v);
  void ExtendBoundsByCircle(int index, const SAirspaceVertex& centre, float radiusKm);

  SAirspace* m_records;
  int m_lastAirspace = -1;
  SAirspaceVertex* m_vertices;
  int m_lastVertex = -1;
  int m_vertexCount = 0;  // of the airspace being read
  AirspaceClassStyle m_styles[kAirspaceClassCount] = {};
  std::atomic<BOOL> m_loading{TRUE};

  // Reader state.
  double m_centreLat = 0, m_centreLon = 0;
  BOOL m_centreValid = FALSE;
  BOOL m_centreAdded = FALSE;
  BOOL m_counterClockwise = FALSE;
  int m_penWidth = 1;
  COLORREF m_penColour = 0;
  COLORREF m_brushColour = 0xffffffff;
  int m_badCoordinates = 0;
  BOOL m_badLimit = FALSE;  // the airspace being read is dropped when it is finished
  CString m_badLimitLine;
  CString m_fileName;
  void* m_ownerView = nullptr;
  CFieldSplitter m_splitter;
};

// An OpenAir coordinate pair ("48:30:00 N 011:20:30 E") to radians; FALSE when a
// hemisphere letter is missing or the position is not on the earth.
BOOL OpenAir2Co(const CString& text, double& lat, double& lon);

extern CAirspace gAirspace;
