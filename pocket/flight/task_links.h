// What the task store and the task commands need from the display, the info boxes, the
// goal memory of the goal dialog, the tiles and the task checker. The program installs its
// implementation at start-up with SetTaskLinks (pocket/app, the composition root); a use
// before that is reported (link_report.h) and answers "nothing there" through
// CNullTaskLinks, which is also the base of test fakes.
#pragma once
#include <cstdint>

struct STaskPoint;

class CTaskLinks {
 public:
  virtual ~CTaskLinks() = default;

  // The list task (1..99) a goal slot (0..5) was taken from; -1 for none.
  virtual int GoalReference(int slot) = 0;
  // List task `task` was deleted and the tasks after it moved down: the goal references
  // follow them (one to the deleted task refers to none).
  virtual void ListTaskDeleted(int task) = 0;
  // The display's task-editing mode: 0 normal, 1 task editing, 2 AAT target editing.
  virtual int TaskEditMode() = 0;
  // Renames the navigation info boxes after task n (-1: the current task).
  virtual void SetTargetCaptions(int task) = 0;
  // The task info box: invalidate (when asked) and show the five figures of a task.
  virtual void ShowTaskFigures(bool invalidate, float total, float triangle, float fai,
                               float longTask, float turns) = 0;
  // The task checker forgets point i's required altitude and time to finish.
  virtual void ClearPointCompletion(int point) = 0;
  // Task activation: the task layer of map screens 0 and 1 is redrawn (when asked) and
  // switched on at their current zoom levels.
  virtual void ShowTaskLayer(bool redraw) = 0;
  // The goal the goal info box shows (-1 none).
  virtual int GoalShown() = 0;
  virtual void SetGoalShown(int slot) = 0;

  // Task editing on the map.
  virtual int ScreenIndex() = 0;
  virtual void SetTaskEditMode(int mode) = 0;
  // The info-box edit mode, ended by the first LeaveTaskEditMode.
  virtual bool ThumbEditMode() = 0;
  virtual void ClearThumbEditMode() = 0;
  virtual int ThumbLayout() = 0;
  virtual void SetThumbLayout(int layout) = 0;
  virtual int SavedThumbLayout() = 0;
  virtual void SetSavedThumbLayout(int layout) = 0;
  virtual void SuspendRotation() = 0;
  virtual void ResumeRotation() = 0;
  virtual void SetSelectedTaskPoint(int point) = 0;
  // The task info box enters its edit mode and redraws.
  virtual void StartPlanTaskEdit() = 0;
  virtual void ResetTaskCompletion() = 0;
  // Marks the task layer of map screens 0 and 1 for a redraw (m: the layer's mode).
  virtual void InvalidateTaskLayer(int m) = 0;

  // Moving points with the stylus. A screen position (pixels of the current screen) at a
  // zoom level, or a map position (pixels of that level's map file), as latitude and
  // longitude (rad); false without a map.
  virtual bool ScreenToLatLon(int x, int y, int zoomLevel, float& lat, float& lon) = 0;
  virtual bool MapToLatLon(int zoomLevel, float x, float y, float& lat, float& lon) = 0;
  // Screen pixels that a distance (km) covers on the current screen at its zoom level.
  virtual int ScreenPixelsForKm(float km) = 0;
  // TRUE when the current screen shows waypoint labels at its zoom level.
  virtual bool LabelsShown() = 0;
  // Ends a drag of a point label.
  virtual void EndLabelDrag() = 0;
  // Keeps an AAT target inside its area (moves lat/lon to the nearest point of the area;
  // the program does it with the zone geometry, KeepInsideAatArea in sector_geometry.h).
  virtual void ClampToAatArea(const STaskPoint& point, float& lat, float& lon) = 0;
  // The wait cursor on or off around the search for the nearest waypoint.
  virtual void WaitCursor(bool on) = 0;

  // Goals: the display forgets its goal slot (keeping it as the previous one), and the
  // navigation figures are computed again for a new target.
  virtual void ClearGoalSlot() = 0;
  virtual void UpdateNavigation() = 0;
};

// No display, no goal memory, no map: not editing, no goal references or goal shown, no map
// positions, nothing to redraw. What TaskLinks hands out when nothing is installed, and the
// base of test fakes.
class CNullTaskLinks : public CTaskLinks {
 public:
  int GoalReference(int) override { return -1; }
  void ListTaskDeleted(int) override {}
  int TaskEditMode() override { return 0; }
  void SetTargetCaptions(int) override {}
  void ShowTaskFigures(bool, float, float, float, float, float) override {}
  void ClearPointCompletion(int) override {}
  void ShowTaskLayer(bool) override {}
  int GoalShown() override { return -1; }
  void SetGoalShown(int) override {}
  int ScreenIndex() override { return 0; }
  void SetTaskEditMode(int) override {}
  bool ThumbEditMode() override { return false; }
  void ClearThumbEditMode() override {}
  int ThumbLayout() override { return 0; }
  void SetThumbLayout(int) override {}
  int SavedThumbLayout() override { return 0; }
  void SetSavedThumbLayout(int) override {}
  void SuspendRotation() override {}
  void ResumeRotation() override {}
  void SetSelectedTaskPoint(int) override {}
  void StartPlanTaskEdit() override {}
  void ResetTaskCompletion() override {}
  void InvalidateTaskLayer(int) override {}
  bool ScreenToLatLon(int, int, int, float&, float&) override { return false; }
  bool MapToLatLon(int, float, float, float&, float&) override { return false; }
  int ScreenPixelsForKm(float) override { return 1 << 30; }
  bool LabelsShown() override { return false; }
  void EndLabelDrag() override {}
  void ClampToAatArea(const STaskPoint&, float&, float&) override {}
  void WaitCursor(bool) override {}
  void ClearGoalSlot() override {}
  void UpdateNavigation() override {}
};

// The installed links (a reported stand-in when none is installed).
CTaskLinks& TaskLinks();
// Installs links; nullptr uninstalls them. The object must outlive its use.
void SetTaskLinks(CTaskLinks* links);
