// Shared by the info-box tests: default settings, the program's fonts and pens, a box of
// one kind made visible, and sources the test fills in.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "gdi/gdi_api.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/airspace_watch_slot.h"
#include "pocket/infobox/thumb_kinds.h"
#include "pocket/infobox/thumb_sources.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/infobox/thumb_units.h"

struct FakeThumbSources : CThumbSources {
  float groundSpeed = 0, track = 0;
  float altitude[6] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
  int elevation = -32768;
  int time = -1;
  float direction = 0;
  bool started = false;
  CString task;
  SLeagueWindow league;
  float speedForSink = -1;
  SQuennetFigures quennet;
  bool airspaceAltitude = true;
  SAirspaceWatch slots[3] = {};
  const SAirspaceWatch* alarm[3][3] = {};
  int warningLevel = -1;
  DWORD ticks = 0;

  FakeThumbSources() {
    for (SAirspaceWatch& s : slots) {
      s = SAirspaceWatch{};
      s.airspace = -1;
      s.horizontalDistance = s.valueA = s.valueB = FLT_MAX;
    }
  }
  float GroundSpeed() override { return groundSpeed; }
  float Track() override { return track; }
  float Altitude(int kind, bool) override { return kind >= 0 && kind < 6 ? altitude[kind] : -FLT_MAX; }
  int FixElevation() override { return elevation; }
  int ScreenCentreElevation() override { return elevation; }
  int TimeOfDay() override { return time; }
  float GliderDirection() override { return direction; }
  bool StartRecognised() override { return started; }
  CString TaskName() override { return task; }
  SLeagueWindow LeagueWindow() override { return league; }
  float SpeedForSink(float) override { return speedForSink; }
  SQuennetFigures Quennet() override { return quennet; }
  bool AirspaceAltitudeValid() override { return airspaceAltitude; }
  const SAirspaceWatch* RankedSlot(int row) override { return &slots[row]; }
  const SAirspaceWatch* AlarmSlot(int level, int row) override { return alarm[level][row]; }
  CString AirspaceName(int index) override { return index == 7 ? L"CTR:Bern" : L"TMA:Zurich"; }
  CString AirspaceLimits(int index) override { return index == 7 ? L"GND-FL100" : L"1700m-FL195"; }
  float AirspaceRange() override { return 4.0f; }
  void SetMapWarningLevel(int level) override { warningLevel = level; }
  DWORD Ticks() override { return ticks; }
};

struct ThumbFixture : ::testing::Test {
  FakeThumbSources sources;
  void SetUp() override {
    ResetSettingsDefaults();
    CreateGlobalPensAndBrushes();
    CreateFixedFonts();
    SetThumbSources(&sources);
  }
  void TearDown() override {
    SetThumbSources(nullptr);
    DeleteGlobalTools();
  }
  // A box of that kind, visible as if the layout painted it.
  template <class Kind = CThumb>
  std::unique_ptr<Kind> Make(int type) {
    std::unique_ptr<Kind> box(static_cast<Kind*>(CreateThumb(type, nullptr)));
    box->iShown = 1;
    return box;
  }
};

inline CString Str(LPCTSTR text) { return CString(text); }
