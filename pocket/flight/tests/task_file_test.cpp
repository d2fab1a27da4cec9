// turnpoint.txt: reading the routes, writing waypoints and tasks back, and the task and
// goal commands around them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/atomic_file.h"
#include "pocket/core/tests/core_fixture.h"
#include "pocket/flight/task_commands.h"
#include "task_fakes.h"

namespace {

const char kWaypoints[] =
    "1;00001;Alpha;4730000N;00830000E;500;W;;;;0;;0;\r\n"
    "1;00002;Bravo;4800000N;00830000E;600;W;;;;0;;0;\r\n"
    "1;00003;Charlie;4745000N;00900000E;700;A;122.500;;;0;;0;\r\n"
    "\r\n";

class TaskFileTest : public coretest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    SetTaskLinks(&links);
    tasktest::Answer() = kIdOk;
    SetCoreMessageHandler(Record);
    Texts().clear();
    tasks = new CTasks();
    pgTasks = tasks;
  }
  void TearDown() override {
    pgTasks = nullptr;
    delete tasks;
    gWaypoint.BeginFile(TRUE);  // empty store for the next test
    SetCoreMessageHandler(nullptr);
    SetTaskLinks(nullptr);
    DeviceTest::TearDown();
  }
  static std::vector<std::wstring>& Texts() {
    static std::vector<std::wstring> texts;
    return texts;
  }
  static int Record(const CString& text, UINT type) {
    Texts().push_back(text.Str());
    return (type & 0xF) == kMbYesNo ? tasktest::Answer() : kIdOk;
  }
  // Start-up order: the waypoint lines, the routes, then the store sorted by name.
  void StartUp(const std::string& file) {
    coretest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", file);
    gWaypoint.BeginFile(TRUE);
    gWaypoint.Load(L"turnpoint.txt", FALSE);
    tasks->ClearAll();
    tasks->ReadRoutes(L"turnpoint.txt");
    gWaypoint.SortAndMerge();
  }
  std::string Written() const { return coretest::ReadBytes(root_ / "qv_Data" / "turnpoint.txt"); }

  tasktest::RecordingTaskLinks links;
  CTasks* tasks = nullptr;
};

}  // namespace

TEST_F(TaskFileTest, ReadsRoutesAndZones) {
  StartUp(std::string(kWaypoints) +
          "2;00003;Triangle;300.0;00001;00001;00002;00003;00001;00001\r\n"
          "3;00003;0;0.0000;10.0000;3;0;0;T;F;T\r\n"
          "3;00003;1;0.0000;5.0000;0;90;0;F;F;F\r\n"
          "3;00003;2;5.0000;10.0000;3;0;0;T;T\r\n"  // ten fields: locked
          "3;00003;3;0.0000;10.0000;2;45;135;F;F;F\r\n"
          "3;00003;25;0.0000;10.0000;2;45;135;F;F;F\r\n"  // no point 25
          "2;00005;Short;0.0;001;001;001\r\n"
          "2;00101;Home;0.0;00003;00003;00003\r\n"
          "2;-0001;Negative;0.0;00001;00001;00001\r\n");
  EXPECT_EQ(tasks->iNextFree, 6);
  EXPECT_EQ(tasks->iCurrent, 0);
  const STask& t = tasks->tasks[3];
  EXPECT_EQ(t.name, CString(L"Triangle"));
  ASSERT_EQ(t.count, 4);
  const wchar_t* names[] = {L"Alpha", L"Bravo", L"Charlie", L"Alpha"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.points[i].waypoint.name, CString(names[i])) << i;
  EXPECT_EQ(t.closed, 1);
  EXPECT_EQ(t.points[1].zoneLat, t.points[1].waypoint.latitude);
  // Zones.
  EXPECT_EQ(t.points[0].zoneKind, kZoneLine);
  EXPECT_FLOAT_EQ(t.points[0].innerRadius, 10);
  EXPECT_EQ(t.points[0].open, 1);
  EXPECT_EQ(t.points[0].locked, 1);
  EXPECT_NEAR(t.points[1].angle, 3.14159265 / 2, 1e-6);
  EXPECT_EQ(t.points[1].locked, 0);
  EXPECT_FLOAT_EQ(t.points[2].innerRadius, 10);  // a line is as wide inside as out
  EXPECT_EQ(t.points[2].curved, 1);
  EXPECT_EQ(t.points[2].locked, 1);
  EXPECT_NEAR(t.points[3].from, 3.14159265 / 4, 1e-6);
  EXPECT_NEAR(t.points[3].to, 3 * 3.14159265 / 4, 1e-6);
  // The total is computed again from the positions.
  EXPECT_GT(t.distanceToFinish[0], 100);
  EXPECT_EQ(tasks->tasks[5].name, CString(L"Short"));
  EXPECT_EQ(tasks->tasks[5].count, 0);
  EXPECT_EQ(tasks->tasks[101].count, 1);
  EXPECT_EQ(tasks->tasks[101].closed, 0);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(links.captions, std::vector<int>{-1});
}

TEST_F(TaskFileTest, UnknownNumbersAreDroppedAndTooManyTasksReported) {
  StartUp(std::string(kWaypoints) +
          "2;00007;Gap;0.0;00001;00001;00009;00002;00002\r\n"
          "3;00007;1;0.0000;3.0000;1;0;0;F;F;F\r\n"  // the dropped point
          "3;00007;2;0.0000;7.0000;1;0;0;F;F;F\r\n"  // Bravo, now point 1
          "2;00106;Beyond;0.0;00001;00001;00001\r\n"
          "3;00107;0;0.0000;7.0000;1;0;0;F;F;F\r\n");
  const STask& t = tasks->tasks[7];
  ASSERT_EQ(t.count, 2);
  EXPECT_EQ(t.points[0].waypoint.name, CString(L"Alpha"));
  EXPECT_EQ(t.points[1].waypoint.name, CString(L"Bravo"));
  EXPECT_FLOAT_EQ(t.points[1].outerRadius, 7);
  EXPECT_EQ(t.points[1].index, 1);
  EXPECT_NE(LogText().find("no turnpoint no. 9"), std::string::npos);
  ASSERT_EQ(Texts().size(), 1u);  // once for both lines
  EXPECT_EQ(Texts()[0],
            L"Too many tasks in the turnpoint file turnpoint.txt!\n\nTasks no. 100 up to 105 have been assigned "
            L"to the goals dialog - all other tasks have been ignored.");
  EXPECT_EQ(tasks->iNextFree, 8);
}

// A damaged zone line leaves the point with the zone it had and says so in the log; the
// drawing and the task arithmetic never see the number (a zone angle of 1e30 once spun
// the map thread for ever).
TEST_F(TaskFileTest, ZoneLinesWithBadNumbersAreSkipped) {
  const char* bad[] = {
      "3;00004;1;0.0000;5.0000;0;1e30;0;F;F;F",     // sector angle
      "3;00004;1;0.0000;5.0000;2;45;inf;F;F;F",     // AAT end bearing
      "3;00004;1;0.0000;5.0000;2;nan;135;F;F;F",    // AAT start bearing
      "3;00004;1;0.0000;5.0000;2;-400;135;F;F;F",   // beyond a full turn
      "3;00004;1;1e300;5.0000;0;90;0;F;F;F",        // inner radius
      "3;00004;1;0.0000;-inf;0;90;0;F;F;F",         // outer radius
      "3;00004;1;0.0000;40000;0;90;0;F;F;F",        // outer radius round the earth
  };
  const std::string route = std::string(kWaypoints) + "2;00004;Out;0.0;00001;00001;00002;00001;00001\r\n";
  StartUp(route);
  const STaskPoint plain = tasks->tasks[4].points[1];
  for (const char* zone : bad) {
    gWaypoint.BeginFile(TRUE);
    StartUp(route + zone + "\r\n");
    const STaskPoint& p = tasks->tasks[4].points[1];
    EXPECT_EQ(p.outerRadius, plain.outerRadius) << zone;
    EXPECT_EQ(p.innerRadius, plain.innerRadius) << zone;
    EXPECT_EQ(p.angle, plain.angle) << zone;
    EXPECT_EQ(p.to, plain.to) << zone;
    EXPECT_TRUE(std::isfinite(tasks->tasks[4].distanceToFinish[0])) << zone;
    EXPECT_NE(LogText().find(std::string("zone line with a bad radius or angle skipped: ") + zone), std::string::npos)
        << zone;
  }
  // The same line with sound numbers is read.
  gWaypoint.BeginFile(TRUE);
  StartUp(route + "3;00004;1;0.0000;5.0000;0;90;0;F;F;F\r\n");
  EXPECT_FLOAT_EQ(tasks->tasks[4].points[1].outerRadius, 5);
}

TEST_F(TaskFileTest, NextFreeIndexWithoutRoutes) {
  StartUp(kWaypoints);
  EXPECT_EQ(tasks->iNextFree, 0);
  tasks->ClearAll();
  EXPECT_FALSE(tasks->ReadRoutes(L"absent.txt"));
  EXPECT_EQ(tasks->iNextFree, 0);
}

TEST_F(TaskFileTest, WriteReadWriteGivesTheSameFile) {
  StartUp(std::string(kWaypoints) +
          "2;00002;Triangle;300.0;00001;00001;00002;00003;00001;00001\r\n"
          "3;00002;0;0.0000;10.0000;3;0;0;T;F;T\r\n"
          "3;00002;1;0.0000;5.0000;0;90;0;F;F;F\r\n"
          "3;00002;2;0.0000;0.5000;1;0;0;F;T;T\r\n"
          "3;00002;3;0.0000;10.0000;2;45;135;F;F;F\r\n"
          "2;00100;Home;0.0;00003;00003;00003\r\n");
  ASSERT_TRUE(WriteTurnpointFile());
  const std::string first = Written();
  EXPECT_EQ(first.rfind("* pocket*Sorvane turnpoint file generated by pocket*Sorvane V4.00c\r\n*\r\n", 0), 0u);
  // The waypoint lines come back as they were read.
  EXPECT_NE(first.find(kWaypoints), std::string::npos);
  EXPECT_NE(first.find("\r\n\r\n* pocket*Sorvane route file generated by pocket*Sorvane V4.00c\r\n*\r\n"),
            std::string::npos);
  EXPECT_NE(first.find("2;00001;;0.0\r\n"), std::string::npos);  // an empty list task
  const size_t route = first.find("\r\n2;00002;Triangle;");
  ASSERT_NE(route, std::string::npos);
  EXPECT_EQ(first.find(";00001;00001;00002;00003;00001;00001\r\n", route), first.find("\r\n", route + 2) - 36);
  EXPECT_NE(first.find("3;00002;1;0.0000;5.0000;0;90;0;F;F;F\r\n"), std::string::npos);
  EXPECT_NE(first.find("3;00002;2;0.0000;0.5000;1;0;0;F;T;T\r\n"), std::string::npos);
  EXPECT_NE(first.find("3;00002;3;0.0000;10.0000;2;45;135;F;F;F\r\n"), std::string::npos);
  EXPECT_NE(first.find("2;00100;Home;0.0;00003;00003;00003\r\n3;00100;0;"), std::string::npos);
  EXPECT_EQ(first.find("2;00101"), std::string::npos);  // empty goal slots are not written

  delete tasks;
  tasks = new CTasks();
  pgTasks = tasks;
  StartUp(first);
  ASSERT_TRUE(WriteTurnpointFile());
  EXPECT_EQ(Written(), first);
}

TEST_F(TaskFileTest, MapPointsBecomeNewTurnpoints) {
  StartUp(std::string(kWaypoints) + "2;00001;Out;0.0;00001;00001;00002;00002\r\n");
  const int recordsBefore = gWaypoint.GetCount();
  // Two map points at one place, inserted while editing.
  links.editMode = 1;
  float where[2] = {0.83f, 0.15f};
  STaskPoint p;
  CTasks::SetPointPosition(p, where);
  tasks->InsertPoint(kZoneCylinder, 1, p.waypoint, FALSE, 1);
  tasks->InsertPoint(kZoneCylinder, 2, p.waypoint, FALSE, 1);
  ASSERT_EQ(tasks->tasks[1].count, 4);
  ASSERT_TRUE(WriteTurnpointFile());
  const std::string text = Written();
  // One new turnpoint for both, a map point ("F"), after the store's records.
  const size_t added = text.find("\r\n1;00004;qv;");
  ASSERT_NE(added, std::string::npos);
  EXPECT_EQ(text.find(";;F;;;;0;0;0;\r\n", added), text.find("\r\n", added + 2) - 13);
  EXPECT_EQ(text.find("1;00005"), std::string::npos);
  const size_t route = text.find("\r\n2;00001;Out;");
  ASSERT_NE(route, std::string::npos);
  EXPECT_EQ(text.find(";00001;00001;00002;00004;00004;00004\r\n", route), text.find("\r\n", route + 2) - 36);
  // The new turnpoint is in the store at once, in name order, not only after a restart.
  ASSERT_EQ(gWaypoint.GetCount(), recordsBefore + 1);
  int found = 0;
  for (int r = 0; r < gWaypoint.GetCount(); ++r)
    if (gWaypoint[r].number == 4) ++found;
  EXPECT_EQ(found, 1);
}

TEST_F(TaskFileTest, FailedWriteKeepsTheOldFile) {
  StartUp(std::string(kWaypoints) + "2;00001;Out;0.0;00001;00001;00002;00002\r\n");
  const std::string before = Written();
  platform::SetAtomicWriteFailureForTests(size_t(20));
  EXPECT_FALSE(WriteTurnpointFile());
  platform::SetAtomicWriteFailureForTests(std::nullopt);
  EXPECT_EQ(Written(), before);
  EXPECT_EQ(gWaypoint[0].name, CString(L"Alpha"));
  // Without any waypoint nothing is written at all.
  gWaypoint.BeginFile(TRUE);
  EXPECT_FALSE(WriteTurnpointFile());
}

TEST_F(TaskFileTest, SelectingTasksAndGoals) {
  StartUp(std::string(kWaypoints) +
          "2;00001;Out;0.0;00001;00001;00002;00002\r\n"
          "2;00102;One;0.0;00003;00003;00003\r\n"
          "2;00104;Field;0.0;00001;00001;00003;00003\r\n");
  EXPECT_EQ(SelectTask(106), 0);
  EXPECT_EQ(SelectTask(-1), 0);
  EXPECT_EQ(tasks->iCurrent, 0);
  EXPECT_EQ(SelectTask(1), 1);
  EXPECT_EQ(igSelectedTask, 1);
  EXPECT_EQ(tasks->tasks[0].name, CString(L"Out"));
  EXPECT_EQ(links.layers.back(), true);
  // A one-point goal becomes current and is flown, but the checker keeps its task.
  SelectGoal(2);
  EXPECT_EQ(tasks->iCurrent, 102);
  EXPECT_EQ(tasks->tasks[0].name, CString(L"One"));
  EXPECT_EQ(igSelectedTask, 1);
  EXPECT_EQ(links.layers.back(), false);
  EXPECT_EQ(links.goalShown, 2);  // Charlie is an airport
  SelectGoal(4);
  EXPECT_EQ(igSelectedTask, 104);
  // Landable: the last point is an airport or a landing field.
  EXPECT_EQ(IsGoalLandable(4), 1);
  EXPECT_EQ(IsGoalLandable(0), 0);  // no points
  EXPECT_EQ(IsGoalLandable(-1), 1);
  tasks->iCurrent = 1;
  tasks->tasks[1].points[1].waypoint.kind = 5;
  EXPECT_EQ(IsGoalLandable(-1), 0);  // ends at a map point
}

TEST_F(TaskFileTest, ActivatingAGoalMakesAOnePointTask) {
  StartUp(kWaypoints);
  tasks->InsertPoint(kZoneSector, -1, gWaypoint[0], TRUE, 0);
  tasks->InsertPoint(kZoneSector, 0, gWaypoint[1], TRUE, 0);
  ActivateGoal(&gWaypoint[2], -1);
  const STask& t = tasks->tasks[0];
  EXPECT_EQ(tasks->iCurrent, 0);
  ASSERT_EQ(t.count, 1);
  EXPECT_EQ(t.name, CString(L"Charlie"));
  EXPECT_EQ(t.points[0].zoneKind, kZoneCheckPoint);
  EXPECT_EQ(t.goal, 1);
  EXPECT_EQ(links.goalSlotClears, 1);
  EXPECT_EQ(links.navigationUpdates, 1);
  ActivateGoal(nullptr, 3);
  EXPECT_EQ(links.goalSlotClears, 1);  // a goal slot leaves the display's slot alone
  EXPECT_EQ(links.navigationUpdates, 2);
  EXPECT_EQ(tasks->iCurrent, 103);
  EXPECT_EQ(tasks->tasks[103].count, 0);
}

TEST_F(TaskFileTest, TaskEditingRoundTrip) {
  StartUp(std::string(kWaypoints) + "2;00001;Out;0.0;00001;00001;00002;00002\r\n");
  const std::string before = Written();
  // Not on the profile or circling screens.
  links.screen = 2;
  EXPECT_EQ(EnterTaskEditMode(FALSE), 0);
  links.screen = 0;
  // No AAT point: no AAT target editing.
  EXPECT_EQ(EnterTaskEditMode(TRUE), 0);
  EXPECT_EQ(links.editMode, 0);
  ASSERT_EQ(SelectTask(1), 1);
  tasks->tasks[1].current = 1;
  EXPECT_EQ(EnterTaskEditMode(FALSE), 1);
  EXPECT_EQ(links.editMode, 1);
  EXPECT_EQ(links.layout, 4);
  EXPECT_EQ(links.savedLayout, 1);
  EXPECT_TRUE(links.rotationSuspended);
  EXPECT_EQ(links.selectedPoint, 1);
  EXPECT_EQ(links.planTaskEdits, 1);
  tasks->InsertPoint(kZoneSector, 1, gWaypoint[2], TRUE, 0);
  // The info-box edit mode ends first.
  links.thumbEdit = true;
  EXPECT_EQ(LeaveTaskEditMode(), 1);
  EXPECT_EQ(links.editMode, 1);
  // Leaving without saving keeps the list task and the file.
  tasktest::Answer() = kIdNo;
  EXPECT_EQ(LeaveTaskEditMode(), 1);
  EXPECT_EQ(links.editMode, 0);
  EXPECT_EQ(links.layout, 1);
  EXPECT_FALSE(links.rotationSuspended);
  EXPECT_EQ(links.completionResets, 1);
  EXPECT_EQ(links.invalidated.back(), 1);
  EXPECT_EQ(tasks->tasks[1].count, 2);
  EXPECT_EQ(Written(), before);
  EXPECT_EQ(LeaveTaskEditMode(), 0);  // no mode left
  // Again, saving this time: the list task takes the edit and the file is written.
  EnterTaskEditMode(FALSE);
  EXPECT_EQ(tasks->tasks[0].count, 2);  // the list task is edited afresh
  tasks->InsertPoint(kZoneSector, 1, gWaypoint[2], TRUE, 0);
  tasktest::Answer() = kIdYes;
  EXPECT_EQ(LeaveTaskEditMode(), 1);
  EXPECT_EQ(tasks->tasks[1].count, 3);
  EXPECT_NE(Written().find(";00001;00001;00002;00003;00003\r\n"), std::string::npos);
}

TEST_F(TaskFileTest, LeavingAatTargetEditingNeitherResetsNorAsks) {
  StartUp(std::string(kWaypoints) + "2;00001;Out;0.0;00001;00001;00002;00002\r\n"
          "3;00001;1;0.0000;10.0000;2;0;360;F;F;T\r\n");
  SelectTask(1);
  EXPECT_EQ(EnterTaskEditMode(TRUE), 1);
  EXPECT_EQ(links.editMode, 2);
  EXPECT_EQ(links.layers.back(), false);
  Texts().clear();
  tasktest::Answer() = kIdYes;
  EXPECT_EQ(LeaveTaskEditMode(), 1);
  EXPECT_EQ(links.completionResets, 0);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(TaskFileTest, LeavingEditingOfTheWorkingCopyFillsTheFirstGoalSlot) {
  StartUp(kWaypoints);
  tasks->InsertPoint(kZoneSector, -1, gWaypoint[0], TRUE, 0);
  EnterTaskEditMode(FALSE);
  tasks->InsertPoint(kZoneSector, 0, gWaypoint[1], TRUE, 0);
  EXPECT_EQ(LeaveTaskEditMode(), 1);
  EXPECT_EQ(tasks->tasks[0].name, CString(L"Bravo"));
  EXPECT_EQ(tasks->tasks[100].count, 2);
  EXPECT_EQ(tasks->tasks[100].name, CString(L"Bravo"));
  EXPECT_EQ(links.invalidated.back(), 1);
}

TEST_F(TaskFileTest, MovingPointsWithTheStylus) {
  StartUp(std::string(kWaypoints) + "2;00001;Out;0.0;00001;00001;00002;00003;00001;00001\r\n");
  SelectTask(1);
  links.editMode = 1;
  STask& t = tasks->tasks[0];
  ASSERT_EQ(t.closed, 1);
  t.points[0].locked = 1;
  // A locked point stays unless the lock is cancelled.
  tasktest::Answer() = kIdNo;
  tasks->MovePoint(0, 100, 200, 3, 0);
  EXPECT_EQ(t.points[0].waypoint.name, CString(L"Alpha"));
  EXPECT_EQ(links.dragsEnded, 1);
  tasktest::Answer() = kIdYes;
  const float before = t.distanceToFinish[0];
  tasks->MovePoint(0, 100, 200, 3, 0);
  EXPECT_EQ(t.points[0].locked, 0);
  EXPECT_EQ(t.points[0].waypoint.name, CString(L"qv"));
  EXPECT_FLOAT_EQ(t.points[0].waypoint.latitude, 0.8f + 200 * 1e-5f);
  EXPECT_EQ(t.points[0].zoneLat, t.points[0].waypoint.latitude);  // the zone follows
  // The finish of the closed course follows its start, and the figures are new.
  EXPECT_EQ(t.points[3].waypoint.latitude, t.points[0].waypoint.latitude);
  EXPECT_EQ(t.points[3].index, 3);
  EXPECT_NE(t.distanceToFinish[0], before);
}

TEST_F(TaskFileTest, MovingAnAatTargetKeepsItsArea) {
  StartUp(std::string(kWaypoints) + "2;00001;Out;0.0;00001;00001;00002;00003;00003\r\n"
          "3;00001;1;0.0000;10.0000;2;0;360;F;F;T\r\n");
  SelectTask(1);
  links.editMode = 2;
  STaskPoint& p = tasks->tasks[0].points[1];
  const float zone = p.zoneLat;
  tasks->MovePoint(1, 0, 0, 3, 0);
  EXPECT_EQ(links.clamps, 1);
  EXPECT_EQ(links.dragsEnded, 0);  // locks do not count for targets
  EXPECT_FLOAT_EQ(p.waypoint.latitude, links.clampLat);
  EXPECT_EQ(p.zoneLat, zone);
}

TEST_F(TaskFileTest, MapPointsSnapToNearWaypoints) {
  StartUp(kWaypoints);
  links.editMode = 1;
  links.labels = true;
  tasktest::Answer() = kIdYes;
  // Bravo lies at 48 N 8.5 E; a map point about 1 km away.
  const float lat = float(48.0 / 180 * 3.14159265358979) - 1e-4f;
  const float lon = float(8.5 / 180 * 3.14159265358979);
  const int y = int((lat - 0.8f) / 1e-5f), x = int((lon - 0.15f) / 1e-5f);
  links.pixelsPerKm = 5;
  EXPECT_EQ(tasks->InsertMapPoint(kZoneSector, 3, -1, float(x), float(y), 0), 0);
  const STaskPoint& p = tasks->tasks[0].points[0];
  EXPECT_EQ(p.waypoint.name, CString(L"Bravo"));
  EXPECT_EQ(p.waypoint.kind, 5);
  EXPECT_EQ(p.locked, 1);
  EXPECT_EQ(p.zoneLat, p.waypoint.latitude);
  EXPECT_EQ(tasks->tasks[0].name, CString(L"Bravo"));
  // Zoomed out, the same distance is too far on the screen: a free point named "Goal".
  links.pixelsPerKm = 50;
  EXPECT_EQ(tasks->InsertMapPoint(kZoneSector, 3, 0, float(x), float(y), 0), 1);
  EXPECT_EQ(tasks->tasks[0].points[1].waypoint.name, CString(L"qv"));
  EXPECT_EQ(tasks->tasks[0].name, CString(L"Goal"));
  EXPECT_EQ(links.captions.back(), 0);
}
