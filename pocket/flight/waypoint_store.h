// The waypoint store: every known point of the ground (airports, landing fields,
// turnpoints, passes) in one fixed array that the map and the worker threads index in
// place without locking. Filled at start-up from airport.txt and turnpoint.txt, then
// sorted by name and merged.
#pragma once
#include <cstdint>
#include <vector>

#include "base/cstring.h"
#include "navdata_links.h"
#include "pocket/core/text_parse.h"

enum EWaypointKind : uint8_t {
  kWaypointAirport = 0,
  kWaypointLandingField = 1,
  kWaypointTurnpoint = 2,
  kWaypointPass = 3,
  kWaypointKind4 = 4,  // never produced by the reader; written back as "F"
  kWaypointOther = 5,  // other points, task-editor map points and empty records
};

struct SWaypoint {
  int16_t number;
  uint8_t turnpoint;  // 1: came from turnpoint.txt and is written back there
  CString name;
  CString code;
  CString comment;
  MapPixel projected[kProjectionCount];
  float latitude;   // radians
  float longitude;  // radians
  int16_t elevation;  // m; kNoElevation = none
  uint8_t kind;       // EWaypointKind
  uint8_t subKind;    // airport class 0..9, only kept to be written back
  uint16_t frequency;  // kHz above 100 MHz; 0 = none
  float runwayDirection;  // radians, a multiple of 10 degrees in 0..170; -1 = none
  uint8_t runwayCodes;  // low nibble surface (15 none), high nibble preferred direction
  int16_t runwayLength;  // m; 0 = none
  CString kindLetters;   // the kind field as read (written back while it still fits); "" made here
};

// Resets a record to the values of an empty one.
void ClearWaypoint(SWaypoint& record);

// The kind and airport class that kind letters give ("" a turnpoint).
EWaypointKind WaypointKindOfLetters(const CString& letters, uint8_t& subKind);

// Lines of a file a reader did not take, with the first of them (numbered from 1).
struct LinesNotRead {
  int count = 0;
  int firstNumber = 0;
  CString first;
  void Note(int number, const CString& line) {
    if (count++ == 0) {
      firstNumber = number;
      first = line;
    }
  }
};

class CWaypoint {
 public:
  static constexpr int kMaxWaypoints = 8000;
  enum LineFormat { kFormatUndecided = 0, kFormatSemicolon = 1, kFormatComma = 2 };
  // What the last Load met: the file read (empty when it was missing or could not be
  // opened), its lines with content (neither blank nor a comment line) and the records it
  // added to the store. Of turnpoint.txt also its lines with content that no reader takes
  // (the route part is the route reader's), whether the store was full, and whether lines
  // are left that the turnpoint writer cannot keep in the file (text of no line format,
  // comments a reader of the file would refuse): then the file as it was must be kept.
  struct FileReport {
    CString path;
    int contentLines = 0;
    int stored = 0;
    LinesNotRead notRead;
    int notReadKept = 0;  // of them, waypoint lines the writer keeps in the file
    BOOL storeFull = FALSE;
    BOOL keepsWholeFile = FALSE;
  };

  CWaypoint();
  ~CWaypoint();
  CWaypoint(const CWaypoint&) = delete;
  CWaypoint& operator=(const CWaypoint&) = delete;

  // Reads one waypoint file of the data folders: airport.txt with airportFile set (always
  // "1;" lines, a missing file is reported), turnpoint.txt without it (the line format is
  // taken from the first line that shows it; a missing file is silent).
  void Load(const CString& fileName, BOOL airportFile);
  // Parses one line in the current format; TRUE when a record was stored.
  BOOL ParseLine(const CString& line);
  // Adds a record at the end of the store (the turnpoint writer's new points); FALSE when
  // the store is full.
  BOOL Append(const SWaypoint& record);
  void SortAndMerge();
  // Index of the nearest record and its distance in km; -1 and FLT_MAX when empty.
  int FindNearest(float lat, float lon, float& distance) const;
  void Reproject();

  int GetCount() const { return m_count; }
  int GetAirportCount() const { return m_airportCount; }
  int GetLineFormat() const { return m_format; }
  const FileReport& LastFileReport() const { return m_lastFile; }
  // The lines of turnpoint.txt its readers did not take that the writer keeps in the file,
  // as they were: waypoint lines and "*" comments; those before the first waypoint the
  // store took (the file's heading) and those after it.
  const std::vector<CString>& KeptHeadLines() const { return m_keptHead; }
  const std::vector<CString>& KeptLines() const { return m_kept; }
  void ForgetKeptLines();
  SWaypoint& operator[](int index) { return m_records[index]; }
  const SWaypoint& operator[](int index) const { return m_records[index]; }

  // Preparation of ParseLine alone (the reader does it for a whole file).
  void BeginFile(BOOL airportFile);

 private:
  // Decides the line format of turnpoint.txt from a line; TRUE when it did.
  BOOL DecideFormat(const CString& line);
  BOOL SplitSemicolonLine(const CString& line);
  BOOL SplitCommaLine(const CString& line);
  BOOL StoreRecord();
  // A line of turnpoint.txt that stored nothing.
  void NoteLineNotStored(int number, const CString& line, BOOL recordsBefore);

  SWaypoint* m_records;  // kMaxWaypoints records, allocated once with the store
  int m_airportCount = 0;
  int m_count = 0;
  BOOL m_airportFile = FALSE;
  int m_format = kFormatUndecided;
  BOOL m_fullLogged = FALSE;
  FileReport m_lastFile;
  std::vector<CString> m_keptHead;
  std::vector<CString> m_kept;

  // Work texts of the line being parsed, reused for every line.
  CFieldSplitter m_splitter;
  CString m_number, m_name, m_latitude, m_longitude, m_elevation, m_kindLetters, m_frequency,
      m_runway, m_code, m_runwayLength, m_surface, m_preference, m_comment;
  BOOL m_elevationInFeet = FALSE;
};

extern CWaypoint gWaypoint;
