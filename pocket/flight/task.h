// The task store: 106 tasks of up to 20 points. Task 0 is the working copy that is flown
// and edited, tasks 1..99 the task list, 100..105 the six goal slots. A point is a copy of
// a waypoint (or a free map point, named "qv") with its observation zone.
//
// Units: positions radians (float), distances km, bearings radians clockwise from north.
#pragma once
#include <cstdint>

#include "base/cstring.h"
#include "navdata_links.h"
#include "waypoint_store.h"

enum EZoneType : uint8_t {
  kZoneSector = 0,      // "Sym. sector"
  kZoneCylinder = 1,    // "Cylinder"
  kZoneAat = 2,         // "AAT"
  kZoneLine = 3,        // "Sym. line"
  kZoneFreeLine = 4,    // "Free line"
  kZoneCheckPoint = 5,  // "Check point"
};

struct STaskPoint {
  int16_t index = 0;
  SWaypoint waypoint = {};
  float zoneLat = 0, zoneLon = 0;
  MapPixel zoneProjected[kProjectionCount] = {};
  float innerRadius = 0;
  float outerRadius = 0;
  float angle = 0;  // sector angle (kinds 0, 3) or line direction (kind 4)
  float from = 0;   // AAT sector bearings
  float to = 0;
  uint8_t zoneKind = kZoneSector;
  int32_t open = 0;
  int32_t curved = 0;
  int32_t locked = 0;
};

struct STask {
  static constexpr int kMaxPoints = 20;
  static constexpr int kMaxTurns = 7;
  CString name;
  STaskPoint points[kMaxPoints];
  int16_t turnCount = 0;
  double turnPos[kMaxTurns][2] = {};
  int16_t turnToPoint[kMaxTurns] = {};
  int16_t pointToTurn[kMaxPoints] = {};
  int32_t count = 0;
  int32_t current = 0;
  int32_t goal = 0;
  int32_t closed = 0;
  float legDistance[kMaxPoints] = {};
  float distanceToFinish[kMaxPoints] = {};  // entry 0: the task total
  float legCourse[kMaxPoints] = {};
  int32_t legShare[kMaxPoints] = {};
  float triangleDistance = 0;
  float longTaskDistance = 0;
  float turnDistance = 0;
  int32_t reserved[2] = {};
  int32_t fai = 0;
};

// Zone kind and its default radii and angle; bearings 1 and 2 place a free line.
void SetZoneDefaults(STaskPoint& point, int kind, float bearing1, float bearing2);

class CTasks {
 public:
  static constexpr int kTasks = 106;
  static constexpr int kFirstGoal = 100;
  static constexpr int kLastList = 99;

  CTasks();
  virtual ~CTasks() = default;

  void ClearAll();
  void ClearTask(int n);
  void InitPoint(int i, int kind, int n);
  void ResetPointWaypoint(int i, int n);
  BOOL ReadRoutes(const CString& fileName);
  void Reproject();
  void UpdateAll();
  void UpdateTask(int n);
  void Recalculate(int n, BOOL invalidate);
  void GetLegBearings(float& inbound, float& outbound, int i, int n) const;
  float GetSectorAxis(int i, int n) const;
  double GetSectorAxisD(int i, int n) const;
  void GetSectorEdges(float& from, float& to, float angle, int i, int n) const;
  void GetSectorEdgesD(double& from, double& to, double angle, int i, int n) const;
  static void CentreOnPosition(STaskPoint& point);
  // With position null the point becomes an empty map point.
  static void SetPointPosition(STaskPoint& point, const float* position);
  BOOL HasAATPoint(int n) const;
  bool UpdateTaskName(int n);
  int OfferClose(int n);
  int InsertPoint(int kind, int after, const SWaypoint& waypoint, BOOL lock, int n);
  int InsertWaypoint(int kind, int w, int after, int n);
  // Stylus editing (task_editing.cpp).
  void MovePoint(int i, int x, int y, int zoomLevel, int n);
  void SnapToWaypoint(int i, int n);
  int InsertMapPoint(int kind, int zoomLevel, int after, float mapX, float mapY, int n);
  void DeleteTask(int a);
  int DeletePoint(int i, int n);
  int GetPointCount(int n) const { return Valid(n) ? tasks[n].count : 0; }
  BOOL IsPointLocked(int i, int n) const;
  void ToggleLock(int i, int n);
  void Invert(int n);
  void ClearPoints(int n);
  void OpenTask(int n);
  void CloseTask(int n);

  static bool Valid(int n) { return n >= 0 && n < kTasks; }

  int32_t iNextFree = 1;
  int32_t iCurrent = 0;
  // Route and zone lines the last ReadRoutes met, and those it could not take whole (a
  // task beyond the store, a point whose turnpoint the file does not hold, a zone with
  // damaged numbers or for a point left out).
  int32_t iRouteLinesRead = 0;
  LinesNotRead routeLinesNotRead;
  STask tasks[kTasks];

 private:
  void CopyPoint(STask& t, int to, int from);
  void FollowStart(int i, int n);
};

extern CTasks* pgTasks;
// The task the task checker follows; -1 none.
extern int igSelectedTask;

// The task-list index (1..99) the current task comes from, or -1.
int GetActiveTaskIndex();
