// What the task store and the task commands need from the display, the info boxes, the
// goal memory of the goal dialog, the tiles and the task checker. Those layers install
// their implementation with SetTaskLinks at start-up; until then (and in tests) the
// defaults answer: no goal references, not editing, and nothing to redraw.
#pragma once
#include <cstdint>

struct STaskPoint;

class CTaskLinks {
 public:
  virtual ~CTaskLinks() = default;

  // The list task (1..99) a goal slot (0..5) was taken from; -1 for none.
  virtual int GoalReference(int /*slot*/) { return -1; }
  // List task `task` was deleted and the tasks after it moved down: the goal references
  // follow them (one to the deleted task refers to none).
  virtual void ListTaskDeleted(int /*task*/) {}
  // The display's task-editing mode: 0 normal, 1 task editing, 2 AAT target editing.
  virtual int TaskEditMode() { return 0; }
  // Renames the navigation info boxes after task n (-1: the current task).
  virtual void SetTargetCaptions(int /*task*/) {}
  // The task info box: invalidate (when asked) and show the five figures of a task.
  virtual void ShowTaskFigures(bool /*invalidate*/, float /*total*/, float /*triangle*/, float /*fai*/,
                               float /*longTask*/, float /*turns*/) {}
  // The task checker forgets point i's required altitude and time to finish.
  virtual void ClearPointCompletion(int /*point*/) {}
  // Task activation: the task layer of map screens 0 and 1 is redrawn (when asked) and
  // switched on at their current zoom levels.
  virtual void ShowTaskLayer(bool /*redraw*/) {}
  // The goal the goal info box shows (-1 none).
  virtual int GoalShown() { return -1; }
  virtual void SetGoalShown(int /*slot*/) {}

  // Task editing on the map.
  virtual int ScreenIndex() { return 0; }
  virtual void SetTaskEditMode(int /*mode*/) {}
  // The info-box edit mode, ended by the first LeaveTaskEditMode.
  virtual bool ThumbEditMode() { return false; }
  virtual void ClearThumbEditMode() {}
  virtual int ThumbLayout() { return 0; }
  virtual void SetThumbLayout(int /*layout*/) {}
  virtual int SavedThumbLayout() { return 0; }
  virtual void SetSavedThumbLayout(int /*layout*/) {}
  virtual void SuspendRotation() {}
  virtual void ResumeRotation() {}
  virtual void SetSelectedTaskPoint(int /*point*/) {}
  // The task info box enters its edit mode and redraws.
  virtual void StartPlanTaskEdit() {}
  virtual void ResetTaskCompletion() {}
  // Marks the task layer of map screens 0 and 1 for a redraw (m: the layer's mode).
  virtual void InvalidateTaskLayer(int /*m*/) {}

  // Moving points with the stylus. A screen position (pixels of the current screen) at a
  // zoom level, or a map position (pixels of that level's map file), as latitude and
  // longitude (rad); false without a map.
  virtual bool ScreenToLatLon(int /*x*/, int /*y*/, int /*zoomLevel*/, float& /*lat*/, float& /*lon*/) {
    return false;
  }
  virtual bool MapToLatLon(int /*zoomLevel*/, float /*x*/, float /*y*/, float& /*lat*/, float& /*lon*/) {
    return false;
  }
  // Screen pixels that a distance (km) covers on the current screen at its zoom level.
  virtual int ScreenPixelsForKm(float /*km*/) { return 1 << 30; }
  // TRUE when the current screen shows waypoint labels at its zoom level.
  virtual bool LabelsShown() { return false; }
  // Ends a drag of a point label.
  virtual void EndLabelDrag() {}
  // Keeps an AAT target inside its area (moves lat/lon to the nearest point of the area).
  // The default does it with the zone geometry (sector_geometry.cpp).
  virtual void ClampToAatArea(const STaskPoint& point, float& lat, float& lon);
  virtual void WaitCursor(bool /*on*/) {}

  // Goals: the display forgets its goal slot (keeping it as the previous one), and the
  // navigation figures are computed again for a new target.
  virtual void ClearGoalSlot() {}
  virtual void UpdateNavigation() {}
};

CTaskLinks& TaskLinks();
// Installs links; nullptr restores the defaults. The object must outlive its use.
void SetTaskLinks(CTaskLinks* links);
