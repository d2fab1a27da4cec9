// The records that cross the boundary between the desktop host and the desktop drivers:
// turnpoints, routes, transfer sets, declarations and flight-directory entries. The host
// allocates most of them; routes own their points and sets own their contents.
#pragma once

#include <string>
#include <vector>

struct CDateObject {
  CDateObject() = default;
  CDateObject(int y, int m, int d) : year(y), month(m), day(d) {}
  bool operator==(const CDateObject& o) const { return year == o.year && month == o.month && day == o.day; }
  void Clear() { year = month = day = 0; }
  int year = 2000;
  int month = 1;
  int day = 1;
};

struct CTimeObject {
  CTimeObject() = default;
  CTimeObject(int h, int m, int s) : hours(h), minutes(m), seconds(s) {}
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

// Type flags: 1 turnpoint; any bit of 0xFF00 marks a landable point.
constexpr int kTpTurnpoint = 1;
constexpr int kTpLandableMask = 0xFF00;
constexpr int kTpAirfield = 768;
constexpr int kTpOutlanding = 2816;

// Roles of points in a route.
enum RouteRole {
  kRoleTurn = 1,
  kRoleStart = 2,
  kRoleFinishPoint = 3,
  kRoleTakeoffFollow = 4,
  kRoleLandingFollow = 5,
  kRoleTakeoff = 6,
  kRoleLanding = 7,
};

class CTpObject {
 public:
  CTpObject() = default;
  CTpObject(int index, const std::string& name, const std::string& code, const std::string& comment, int elevation,
            int int60, float latitude, float longitude, int typeFlags, const std::string& text96,
            const std::string& frequency, int int128, int runwayDirection, int runwaySurface, int int156, int role);
  virtual ~CTpObject() = default;
  CTpObject(const CTpObject&) = default;
  CTpObject& operator=(const CTpObject&) = default;
  void Reset() { *this = CTpObject(); }

  int index = -1;  // 1-based turnpoint number
  std::string name;
  std::string code;  // the name that writers put into recorder files
  std::string comment;
  int elevation = 0;  // metres
  int int60 = 0;
  float latitude = 0;
  float longitude = 0;
  int typeFlags = kTpTurnpoint;
  std::string text76;
  int int92 = 0;
  std::string text96;
  std::string frequency;  // MHz as text
  int int128 = 0;
  int runwayDirection = 0;  // degrees, multiple of 10
  int runwaySurface = 5;    // 0, 3 or 5
  std::string text140;
  int int156 = 0;
  int unused160[8] = {};
  int role = kRoleTurn;
  int flag196 = 0;
  int int200 = 0, int204 = 0, int208 = 0;
};

class CRteObject {
 public:
  CRteObject() = default;
  virtual ~CRteObject() { Clear(); }
  CRteObject(const CRteObject&) = delete;
  CRteObject& operator=(const CRteObject&) = delete;
  virtual CRteObject* Self() { return this; }

  void Clear();
  void AddPoint(const std::string& name, float latitude, float longitude, int role);
  // Inserts before `position`, or appends when it is -1.
  void InsertPoint(int tpIndex, int role, int position);

  int index = 0;
  std::string name;
  std::vector<CTpObject*> points;  // owned
};

class CTpRteSet {
 public:
  CTpRteSet() = default;
  virtual ~CTpRteSet() { Clear(); }
  CTpRteSet(const CTpRteSet&) = delete;
  CTpRteSet& operator=(const CTpRteSet&) = delete;
  virtual CTpRteSet* Self() { return this; }
  void Clear();

  std::vector<CTpObject*> turnpoints;  // owned
  std::vector<CRteObject*> routes;     // owned
};

class CDeclObject {
 public:
  CDeclObject() = default;
  CDeclObject(int id, const std::string& pilot, const CDateObject& date1, const std::string& text,
              const CDateObject& date2, const std::string& gliderType, const std::string& gliderId,
              const std::string& competitionId, int setting);
  virtual ~CDeclObject() = default;
  // Texts empty, both dates 2000-01-01, route cleared; the setting stays.
  void Reset();

  int id = 0;
  std::string pilot;
  CDateObject date1{1965, 1, 21};
  std::string text;
  CDateObject date2{1965, 1, 21};
  std::string gliderType;
  std::string gliderId;
  std::string competitionId;
  int setting = 999;
  std::string competitionClass;
  CRteObject route;
};

class CFlightDirObject {
 public:
  virtual ~CFlightDirObject() = default;
  int index = 0;
  CDateObject date;
  std::string text20;
  std::string text36;
  CTimeObject time1;
  CTimeObject time2;
  std::string text76;
};

// Airspace records of the shared declarations; no desktop driver creates them.
struct CAirspaceVertex {
  int fields[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // offset 40 is 1
};

struct CAirspaceObject {
  int classCode = 15;
  std::string name;
  int kind = 5;
  int flag = 1;
  double south = -90, north = 90, west = -180, east = 180;  // bounding box, degrees
  std::vector<CAirspaceVertex> vertices;
};

struct CAirspaceSet {
  std::string name;
  std::vector<CAirspaceObject> airspaces;
};
