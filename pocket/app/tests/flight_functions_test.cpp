// The glide computer's flight functions in the running program: the application is started
// on the demo device with its own links (the composition root), the navigation data are
// loaded as at start-up, and the demo flight is replayed through the program's position and
// optimisation threads, stepped here. A link that any of it uses without the program having
// installed it fails the test (the test programs' unwired-link handler).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "host/sound.h"
#include "pocket/app/app_view_links.h"
#include "pocket/core/geodesy.h"
#include "pocket/dialogs/checklist_text.h"
#include "pocket/dialogs/tests/script_lines.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/navdata_links.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/task_completion.h"
#include "pocket/flight/task_links.h"
#include "pocket/flight/tests/task_fakes.h"
#include "pocket/flight/thread_opti.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/map/display.h"
#include "pocket/map/map_files.h"
#include "pocket/map/projections.h"
#include "pocket/position/fixes.h"
#include "pocket/position/flarm.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/thread_pos.h"
#include "tools/demo-data/demo_device.h"

namespace apptest {
namespace {

constexpr DWORD kQuietMs = 3000;

// A restricted area from the ground to FL 195, 3 NM round the flight's start.
constexpr char kStartAirspace[] =
    "*\r\nAC R\r\nAN R-START\r\nAL GND\r\nAH FL195\r\nV X=47:48:00 N 011:15:00 E\r\nDC 3\r\n*\r\n";

std::vector<std::wstring> SoundNames() {
  std::vector<std::wstring> names;
  for (const auto& sound : platform::host::PlayedSounds()) {
    const size_t slash = sound.name.find_last_of(L"\\/");
    names.push_back(slash == std::wstring::npos ? sound.name : sound.name.substr(slash + 1));
  }
  return names;
}

bool Played(const std::vector<std::wstring>& sounds, const std::wstring& name) {
  return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

int AirspaceIndex(const wchar_t* name) {
  for (int i = 0; i <= gAirspace.GetLastIndex(); ++i)
    if (gAirspace[i].name == name) return i;
  return -1;
}

class FlightFunctions : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(demo::WriteDemoDevice(root_, 512));
    std::ofstream(root_ / "qv_Data" / "airspace.txt", std::ios::binary | std::ios::app) << kStartAirspace;
    fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "samples" / "demo-flight.igc", root_ / "qv_Data" / "demo.igc");
    // The alarm dialog is asked for by a posted command: it opens when a test runs the
    // pending messages.
    ASSERT_TRUE(Start());
    RunDeferredStartUp(*host_);
    ASSERT_TRUE(bogStartupDataLoaded);
    StopWorkerThreads();
    platform::host::ClearPlayedSounds();
  }

  // The demo task: start at the take-off, Corven Hill, finish back at the take-off.
  void FlyTheDemoTask() {
    const SWaypoint start = tasktest::MakeWaypoint(L"Start", 47.8 * kDeg, 11.25 * kDeg, 2, 600);
    const SWaypoint hill = tasktest::MakeWaypoint(L"Corven Hill", (47 + 56.633 / 60) * kDeg, (11 + 35.886 / 60) * kDeg);
    int after = -1;
    for (const SWaypoint& w : {start, hill, start}) after = pgTasks->InsertPoint(kZoneCylinder, after, w, TRUE, 1);
    pgTasks->tasks[1].current = 0;
    SelectTask(1);
  }

  // Replays the flight up to fix `lastFix` (all of it with -1), a step of each thread per
  // fix; `each` runs after every step, `atEnd` once the checker has caught up (the replay's
  // end takes its fixes away again).
  template <class Each, class AtEnd>
  void Replay(int lastFix, Each each, AtEnd atEnd) {
    CThreadPos position;  // the installed peers: the program's fix store and its users
    CThreadOpti optimisation(nullptr, nullptr);
    SetEvent(position.m_hStopEvent);
    SetEvent(optimisation.m_hStopEvent);
    pgThreadPos = &position;
    ASSERT_TRUE(pgPosSource->StartReplay(L"\\qv_Data\\demo.igc"));
    host_->Wait(10);
    host_->RunPending();
    position.SingleStep();
    igReplaySpeed = 9;  // no pause between fixes
    // The replay's first step waits out the pause of its start speed; the file's end is
    // where no fix has come for a while.
    int last = -2;
    DWORD lastChange = GetTickCount();
    while (lastFix < 0 || gFixes.iLastFix < lastFix) {
      host_->Wait(10);
      position.SingleStep();
      optimisation.SingleStep();
      each();
      if (gFixes.iLastFix != last) {
        last = gFixes.iLastFix;
        lastChange = GetTickCount();
      } else if (GetTickCount() - lastChange > kQuietMs) {
        break;
      }
    }
    for (int pass = 0; pass < 50; ++pass) optimisation.SingleStep();  // the checker catches up
    atEnd();
    pgThreadPos = nullptr;
  }
  template <class Each>
  void Replay(int lastFix, Each each) {
    Replay(lastFix, each, [] {});
  }
};

TEST_F(FlightFunctions, EveryLinkTheFlightUsesIsTheProgramsOwn) {
  FlyTheDemoTask();
  int fixes = 0;
  Replay(-1, [&] { fixes = std::max(fixes, gFixes.iLastFix + 1); });
  ASSERT_GT(fixes, 1000);  // the whole flight went through
  Shutdown();
  EXPECT_EQ(LogText().find("E: The link"), std::string::npos) << LogText();
}

// The task store's and the view's links too: the program's own, not the stand-ins that
// answer "nothing there".
TEST_F(FlightFunctions, TheTaskAndViewLinksAreTheProgramsOwn) {
  EXPECT_EQ(dynamic_cast<CNullTaskLinks*>(&TaskLinks()), nullptr);
  EXPECT_NE(dynamic_cast<CAppViewLinks*>(&ViewLinks()), nullptr);
}

TEST_F(FlightFunctions, TheAirspaceAroundTheStartSoundsTheAlarmAndAsksForItsDialog) {
  const int index = AirspaceIndex(L"R:R-START");
  ASSERT_GE(index, 0);
  // From the ground up inside it: the alarm is raised for it, with its sound, and the
  // alarm dialog is asked for (it opens once the pending messages run).
  bool nearest = false, requested = false, sounded = false;
  Replay(-1, [&] {
    nearest = nearest || pgWatchedAirspaces->slots[CWatchedAirspaces::kHorizontalSlot].airspace == index;
    if (requested || igAlarmAirspace != index + 1) return;
    requested = true;
    // Every quiet fix stops the sound again: the alarm's own sound is the newest request.
    const std::vector<std::wstring> sounds = SoundNames();
    sounded = !sounds.empty() && (sounds.back() == L"violation.wav" || sounds.back() == L"red.wav");
  });
  EXPECT_TRUE(nearest);
  EXPECT_TRUE(requested);
  EXPECT_TRUE(sounded);
}

TEST_F(FlightFunctions, TheTaskAdvancesAsEachPointIsReachedAndTheArrivalIsComputed) {
  FlyTheDemoTask();
  std::vector<int> targets;
  Replay(-1, [&] {
    const int current = pgTasks->tasks[1].current;
    if (targets.empty() || targets.back() != current) targets.push_back(current);
  });
  // Start left: target Corven Hill; Corven Hill reached: target the finish.
  EXPECT_EQ(targets, (std::vector<int>{0, 1, 2}));
  // Final glide to the finish: a required altitude and a time, written for the task checker.
  ASSERT_NE(pgArrival, nullptr);
  EXPECT_GT(pgArrival->fDistance, 0);
  ASSERT_NE(pgTaskCompletion, nullptr);
  EXPECT_EQ(pgTaskCompletion->aPoints[2].iRequiredAltitude, 600);  // the finish's elevation
  EXPECT_GT(pgTaskCompletion->aPoints[2].iTimeToFinish, 0);
  // A point made afresh has no arrival until the computation runs for it again.
  pgTasks->InitPoint(2, kZoneCylinder, 1);
  EXPECT_EQ(pgTaskCompletion->aPoints[2].iRequiredAltitude, 0);
  EXPECT_EQ(pgTaskCompletion->aPoints[2].iTimeToFinish, 0);
}

TEST_F(FlightFunctions, FlarmTrafficIsAnnouncedOnlyWhenAPflauAskedForIt) {
  ASSERT_NE(pgFlarm, nullptr);
  pgFlarm->iAlarmLevel = 3;
  pgFlarm->iRelBearing = 90;
  CThreadOpti optimisation(nullptr, nullptr);
  SetEvent(optimisation.m_hStopEvent);
  bogFlarmAnnounce = FALSE;
  optimisation.SingleStep();
  EXPECT_FALSE(Played(SoundNames(), L"fl_traffic.wav"));
  bogFlarmAnnounce = TRUE;  // as a PFLAU with a target does when the FLARM audio is on
  optimisation.SingleStep();
  EXPECT_TRUE(Played(SoundNames(), L"fl_traffic.wav"));
  EXPECT_FALSE(bogFlarmAnnounce);
}

TEST_F(FlightFunctions, CirclingBringsTheCirclingScreenWhenTheSettingAsks) {
  igCircleMode = 0x80 | (3 << 3);  // automatic, to screen 3, without a zoom change, at once
  igCurrentScreen = 0;
  bool circlingShown = false, backAfter = false;
  Replay(-1, [&] {
    if (igCurrentScreen == 3) circlingShown = true;
    if (circlingShown && igCurrentScreen == 0) backAfter = true;
  });
  EXPECT_TRUE(circlingShown);
  EXPECT_TRUE(backAfter);
}

TEST_F(FlightFunctions, ACircleAirspaceIsBoundedByItsTrueSizeOnEveryMap) {
  const int index = AirspaceIndex(L"R:R-START");
  ASSERT_GE(index, 0);
  const double lat = 47.8 * kDeg, lon = 11.25 * kDeg, radius = 3 * 1.852;
  for (int p = 0; p < 4; ++p) {
    for (int bearing = 0; bearing < 360; bearing += 90) {
      // Just inside the circle: a tap there or a tile through it must find the airspace.
      const auto in = DestinationPoint(lat, lon, radius - 0.05, bearing * kDeg);
      float x = 0, y = 0;
      gProjections.LatLonToPixel(p, in.first, in.second, x, y);
      EXPECT_TRUE(gAirspace.IsInBoundingBox(index, p, x, y)) << "map " << p << " bearing " << bearing;
      // Well beyond it (past the outline pen's margin of 0.05 degree): outside the box.
      const auto out = DestinationPoint(lat, lon, radius + 6, bearing * kDeg);
      gProjections.LatLonToPixel(p, out.first, out.second, x, y);
      EXPECT_FALSE(gAirspace.IsInBoundingBox(index, p, x, y)) << "map " << p << " bearing " << bearing;
    }
  }
}

TEST_F(FlightFunctions, AnExchangedMapFileReprojectsWaypointsAirspacesTaskAndTrack) {
  FlyTheDemoTask();
  Replay(100, [] {}, [] {
  // A waypoint as loaded, projected on the old maps.
  SWaypoint lake = tasktest::MakeWaypoint(L"Ashmere Lake", (47 + 59.4 / 60) * kDeg, (11 + 16.2 / 60) * kDeg);
  for (int p = 0; p < 4; ++p) lake.projected[p] = NavDataLinks().LatLonToPixel(p, lake.latitude, lake.longitude);
  ASSERT_TRUE(gWaypoint.Append(lake));
  // Level 3 takes the level-2 file, another calibration.
  SetZoomMapFile(L"pSorvane2.map", 3);
  gProjections.Load(TRUE);
  float x = 0, y = 0;
  const SWaypoint& w = gWaypoint[gWaypoint.GetCount() - 1];
  gProjections.LatLonToPixel(3, w.latitude, w.longitude, x, y);
  EXPECT_FLOAT_EQ(w.projected[3].x, x);
  EXPECT_FLOAT_EQ(w.projected[3].y, y);
  const STaskPoint& hill = pgTasks->tasks[1].points[1];
  gProjections.LatLonToPixel(3, hill.waypoint.latitude, hill.waypoint.longitude, x, y);
  EXPECT_FLOAT_EQ(hill.waypoint.projected[3].x, x);
  gProjections.LatLonToPixel(3, gFixes.dLat[50], gFixes.dLon[50], x, y);
  EXPECT_FLOAT_EQ(gFixes.fMapX[50][3], x);
  EXPECT_FLOAT_EQ(gFixes.fMapY[50][3], y);
  const int index = AirspaceIndex(L"R:R-START");
  const MapPixel centre = gAirspace.Vertex(gAirspace[index].firstVertex).projected[3];
  gProjections.LatLonToPixel(3, 47.8 * kDeg, 11.25 * kDeg, x, y);
  EXPECT_NEAR(centre.x, x, 0.01);
  EXPECT_NEAR(centre.y, y, 0.01);
  });
}

TEST_F(FlightFunctions, TheMagnifiedTrackDrawsEveryFixThatMovesAPixelThere) {
  Replay(300, [] {}, [] {
  // Level 7 magnifies the level-3 map: fixes on one pixel there lie apart when magnified.
  int drawn3 = 0, drawn7 = 0;
  for (int n = 1; n <= gFixes.iLastFix; ++n) {
    drawn3 += gFixes.iDrawFlag[3][n];
    drawn7 += gFixes.iDrawFlag[7][n];
  }
  ASSERT_GT(GetZoomFactor(0, 7), GetZoomFactor(0, 3));
  EXPECT_GT(drawn7, drawn3);
  });
}

TEST_F(FlightFunctions, ChecklistItemsShowTheAltitudeAndQnhOfTheFlight) {
  Replay(100, [] {}, [] {
  UseMetricUnits();
  const CString text = ExpandChecklistItem(L"%ALT% / %QNH%", CurrentChecklistValues());
  CString expected;
  expected.Format(L"%.0f m / %.1f hPa", gFixes.GetAltitude(0, -1, TRUE), gFixes.fQnh);
  EXPECT_EQ(text, expected);
  });
}

}  // namespace
}  // namespace apptest
