// What the polar's reach list and the final-glide code need from the layers around them:
// the newest fix and the altitude in use (fix store), the band winds (wind store), the
// active task's route and the task checker's per-point values, and the MacCready info box.
// The program installs its implementation with SetFinalGlideLinks at start-up; a use
// before that is reported (link_report.h) and answers: no fix, no altitude, calm air, no
// task.
#pragma once
#include <cfloat>
#include <cstdint>

struct SGlideRoute {
  static constexpr int kMaxPoints = 20;
  int count = 0;    // points of the task
  int current = 0;  // index of the point being flown to
  double lat[kMaxPoints] = {};  // flown positions (rad)
  double lon[kMaxPoints] = {};
  int elevation[kMaxPoints] = {};             // m; -32768 = not given
  float distanceToFinish[kMaxPoints] = {};    // km from point i to the last point
};

class CFinalGlideLinks {
 public:
  virtual ~CFinalGlideLinks() = default;

  // The newest fix's position (rad); false without a fix.
  virtual bool LatestFix(double& lat, double& lon) = 0;
  // The altitude in use of the newest fix (m); -FLT_MAX when there is none.
  virtual float AltitudeInUse() = 0;

  // Wind of the band of an altitude; result: the band's lower boundary (m).
  virtual float WindAt(float altitude, float& direction, float& speed) = 0;
  virtual float WindBandHeight() = 0;
  virtual float WindTopAltitude() = 0;
  // Re-bands the winds so that the bands reach the altitude.
  virtual void SetWindAltitudeRange(int altitude) = 0;
  // The wind lock (recursive), held while a leg reads its band winds.
  virtual void LockWind() = 0;
  virtual void UnlockWind() = 0;

  // Index of the task the final glide is computed for (task 0 while the map edits a
  // task, else the current task); -1 without a task store.
  virtual int ActiveTaskIndex() = 0;
  // The route of task n (RouteOfTask reads it from the task store); false when there is no such task.
  virtual bool GetRoute(int task, SGlideRoute& route) = 0;
  // The task checker's per-point values: the altitude needed at the point (m) and the
  // time from the start of the leg that ends there to the finish (s; -1 = unknown).
  virtual void SetPointArrival(int point, int32_t altitude, int32_t time) = 0;
  // The MacCready info box shows a new value.
  virtual void ShowMacCready() = 0;
};

// The route of task n from the task store pgTasks; false when there is no such task.
bool RouteOfTask(int task, SGlideRoute& route);

CFinalGlideLinks& FinalGlideLinks();
// Installs links; nullptr uninstalls them. The object must outlive its use.
void SetFinalGlideLinks(CFinalGlideLinks* links);
