// infobox-gallery <folder>: draws every info-box kind in each of its states (values in
// metric and in other units, "---", "OFF", warning colours, the state texts) and writes one
// PNG per kind into the folder: a sheet of the box's pictures side by side, each with a
// caption above it.
#include <cfloat>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "gdi/cdc.h"
#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "image/png_writer.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/airspace_watch_slot.h"
#include "pocket/infobox/thumb_kinds.h"
#include "pocket/infobox/thumb_sources.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/infobox/thumb_units.h"

namespace {

constexpr float kPi = 3.141592654f;

// Figures of a flight in progress, so that every pulled kind has something to show.
struct GallerySources : CThumbSources {
  float altitude[6] = {1480, 1490, 1320, 1655, 1480, 1502};
  int elevation = 612;
  SAirspaceWatch slots[3] = {};
  const SAirspaceWatch* alarm[3][3] = {};
  bool airspaceAltitude = true;
  SQuennetFigures quennet{true, 28.4f, 41.0f, 1.4f, 128, 240, 0.35f, 37.2f};
  SLeagueWindow league{-250, 6120, 212.5f};
  DWORD ticks = 0;
  GallerySources() { Clear(); }
  void Clear() {
    for (SAirspaceWatch& s : slots) {
      s = SAirspaceWatch{};
      s.airspace = -1;
      s.horizontalDistance = s.valueA = s.valueB = FLT_MAX;
    }
    for (auto& row : alarm)
      for (auto& slot : row) slot = nullptr;
  }
  float GroundSpeed() override { return 104.6f; }
  float Track() override { return 4.2f; }
  float Altitude(int kind, bool) override { return kind >= 0 && kind < 6 ? altitude[kind] : -FLT_MAX; }
  int FixElevation() override { return elevation; }
  int ScreenCentreElevation() override { return elevation; }
  int TimeOfDay() override { return 13 * 3600 + 42 * 60 + 17; }
  float GliderDirection() override { return 0.5f; }
  CString TaskName() override { return L"Alps 300"; }
  SLeagueWindow LeagueWindow() override { return league; }
  float SpeedForSink(float) override { return 142; }
  SQuennetFigures Quennet() override { return quennet; }
  bool AirspaceAltitudeValid() override { return airspaceAltitude; }
  const SAirspaceWatch* RankedSlot(int row) override { return &slots[row]; }
  const SAirspaceWatch* AlarmSlot(int level, int row) override { return alarm[level][row]; }
  CString AirspaceName(int index) override { return index == 1 ? L"CTR:Bern" : L"TMA:Zurich 1"; }
  CString AirspaceLimits(int index) override { return index == 1 ? L"GND-FL100" : L"1700m-FL195"; }
  float AirspaceRange() override { return 4; }
  DWORD Ticks() override { return ticks; }
};

GallerySources gSources;

struct Shot {
  std::string caption;
  std::function<void(CThumb&)> prepare;
  bool otherUnits = false;
};

void Units(bool other) {
  ResetSettingsDefaults(other ? TRUE : FALSE);
  if (other) {
    gUnitChoice[QuantitySpeed] = 7;     // kts
    gUnitChoice[QuantityVertical] = 8;  // kts
    gUnitChoice[QuantityDistance] = 2;  // NM
    gUnitChoice[QuantityAltitude] = 6;  // ft
    gUnitChoice[QuantityArrival] = 6;
  }
}

void Caption(CDC& dc, int x, int y, const std::string& text) {
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  UseThumbFont(dc, gThumbUnitFont);
  std::wstring wide(text.begin(), text.end());
  dc.TextOut(x, y, wide.c_str(), int(wide.size()));
}

// The values of each kind in value mode.
void Feed(int type, CThumb& box) {
  switch (type) {
    case ThumbTAS: box.SetValue(112.3f); break;
    case ThumbQNH: box.SetValue(1013.2f); break;
    case ThumbTC: box.SetValue(2.2f); break;
    case ThumbOptiTriangle: box.SetValue(312.46f); break;
    case ThumbOptiOLCjojo: box.SetValue(421.7f); break;
    case ThumbLD: box.SetValue(37.6f); break;
    case ThumbAverager: box.SetValue(2.4f); break;
    case ThumbMC: box.SetValue(1.5f); break;
    case ThumbOptiDMStJojo: box.SetValue(-88.2f); break;
    case ThumbOptiAAT: box.SetValue(255.0f); break;
    case ThumbStartGate: box.SetInt(-125); break;
    case ThumbPlanTask:
      for (int i = 0; i < 5; ++i) box.SetField(i, i == 2 ? 1.0f : 312.4f - 60 * i);
      break;
    case ThumbGoal:
      box.SetField(0, 245);
      box.SetField(1, 1);
      box.SetField(2, 3725);
      break;
    case ThumbGoal2: box.SetField(0, 48.3f); break;
    case ThumbNextWP:
      box.SetField(0, -0.8f);
      box.SetField(1, 21.4f);
      box.SetField(2, 4.1f);
      break;
    case ThumbWindGraphic:
    case ThumbWindNumeric:
      box.SetField(0, 22);
      box.SetField(2, 0);
      box.SetField(1, 4.9f);
      break;
    case ThumbFlarm:
      box.SetField(0, -35);
      box.SetField(1, 93);
      break;
    case ThumbVOR:
      box.SetField(0, 1.2f);
      box.SetField(1, 55.4f);
      box.SetField(2, 1480);
      break;
    case ThumbETA:
      box.SetField(0, 5000);
      box.SetField(1, 15 * 3600 + 5 * 60);
      box.SetField(2, 96);
      break;
    case ThumbNearestAS:
      gSources.slots[0].airspace = 2;
      gSources.slots[0].valueB = 140;
      gSources.slots[0].flags = kWatchInside;
      gSources.slots[1].airspace = 1;
      gSources.slots[1].horizontalDistance = 2.35f;
      box.Refresh();
      break;
    default: box.Refresh(); break;
  }
}

std::vector<Shot> ShotsOf(int type) {
  std::vector<Shot> shots;
  shots.push_back({"value, metric", [type](CThumb& b) { Feed(type, b); }});
  shots.push_back({"value, other units", [type](CThumb& b) { Feed(type, b); }, true});
  shots.push_back({"--- (no value)", [type](CThumb& b) {
                     Feed(type, b);
                     b.SetState(ThumbStateNoValue);
                   }});
  shots.push_back({"OFF", [type](CThumb& b) {
                     Feed(type, b);
                     b.SetState(ThumbStateOff);
                   }});
  shots.push_back({"n.Conn.", [type](CThumb& b) {
                     Feed(type, b);
                     b.SetState(ThumbStateNotConnected);
                   }});
  shots.push_back({"N/A", [type](CThumb& b) {
                     Feed(type, b);
                     b.SetState(ThumbStateNotAvailable);
                   }});
  // The numeric wind box draws nothing for a state: its rows stay as they were, and the
  // sheet says so instead of showing four pictures that only look alike by mistake.
  if (type == ThumbWindNumeric)
    for (size_t i = 2; i < shots.size(); ++i) {
      std::string& caption = shots[i].caption;
      caption = caption.substr(0, caption.find(' ')) + ": unchanged";
    }
  // The warning colours and the kinds' own limits.
  switch (type) {
    case ThumbGoal:
      shots.push_back({"below goal", [](CThumb& b) {
                         b.SetField(0, -120);
                         b.SetField(1, 0);
                         b.SetField(2, -1);
                       }});
      break;
    case ThumbNearestAS:
      shots.push_back({"yellow warning", [](CThumb& b) {
                         static SAirspaceWatch alarm{};
                         gSources.slots[1].airspace = 1;
                         gSources.slots[1].horizontalDistance = 0.8f;
                         gSources.alarm[1][1] = &alarm;
                         b.Refresh();
                       }});
      shots.push_back({"violation", [](CThumb& b) {
                         for (int r = 0; r < 3; ++r) {
                           gSources.slots[r].airspace = 1;
                           gSources.slots[r].flags = kWatchInside | kWatchViolation;
                         }
                         gSources.slots[0].valueB = 120;
                         gSources.slots[1].horizontalDistance = 0;
                         gSources.slots[2].valueA = 300;
                         b.Refresh();
                       }});
      break;
    case ThumbQuennet:
      shots.push_back({"arrival below", [](CThumb& b) {
                         gSources.quennet = SQuennetFigures{true, 55, 41, 0, 0, -150, -0.9f, 61};
                         b.Refresh();
                       }});
      shots.push_back({"n.alt.", [](CThumb& b) {
                         gSources.quennet.valid = false;
                         b.Refresh();
                       }});
      break;
    case ThumbFlarm:
      shots.push_back({"no target", [](CThumb& b) { b.SetField(1, -1); }});
      break;
    case ThumbOptiOLCliga:
      shots.push_back({"sink speed phase", [](CThumb& b) {
                         gSources.league = SLeagueWindow{3000, 6000, 240};
                         b.Refresh();
                       }});
      break;
    case ThumbETA:
      shots.push_back({"no time, speed < 0", [](CThumb& b) {
                         b.SetField(0, -1);
                         b.SetField(2, -5);
                       }});
      break;
    case ThumbWindNumeric:
    case ThumbWindGraphic:
      shots.push_back({"manual", [](CThumb& b) {
                         b.SetField(0, 15);
                         b.SetField(2, 1);
                         b.SetField(1, 0.5f);
                       }});
      break;
    case ThumbStartGate:
      shots.push_back({"after the gate", [](CThumb& b) { b.SetInt(3725); }});
      break;
    default: break;
  }
  return shots;
}

bool Sheet(const std::string& folder, int type) {
  const std::vector<Shot> shots = ShotsOf(type);
  const int* widths = ThumbWidths(type);
  const int boxWidth = widths[0] + widths[1] + widths[2] + widths[3];
  const int cell = std::max(boxWidth, 96) + 12;
  const int columns = 4;
  const int rows = int(shots.size() + columns - 1) / columns;
  const int sheetW = cell * columns + 8, sheetH = rows * 74 + 8;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.Attach(platform::gdi::CreateDib24(sheetW, sheetH));
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, sheetW, sheetH, RGB(255, 255, 255));
  for (size_t i = 0; i < shots.size(); ++i) {
    Units(shots[i].otherUnits);
    gSources.Clear();
    gSources.quennet = SQuennetFigures{true, 28.4f, 41.0f, 1.4f, 128, 240, 0.35f, 37.2f};
    gSources.league = SLeagueWindow{-250, 6120, 212.5f};
    std::unique_ptr<CThumb> box(CreateThumb(type, nullptr));
    box->iShown = 1;
    shots[i].prepare(*box);
    const int x = 8 + int(i % columns) * cell, y = 6 + int(i / columns) * 74;
    Caption(dc, x, y, shots[i].caption);
    box->CopyTo(dc, x, y + 16, box->Height(), 0);
  }
  char name[64];
  std::snprintf(name, sizeof name, "/infobox-%02d.png", type);
  const std::string path = folder + name;
  const bool ok = WritePngFile(platform::gdi::PixelsOf(static_cast<HBITMAP>(bitmap.m_hObject)), path.c_str());
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: infobox-gallery <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  ::mkdir(folder.c_str(), 0755);
  CreateGlobalPensAndBrushes();
  CreateFixedFonts();
  SetThumbSources(&gSources);
  bool ok = true;
  for (int type = 0; type < kThumbTypeCount; ++type) ok = Sheet(folder, type) && ok;
  SetThumbSources(nullptr);
  DeleteGlobalTools();
  return ok ? 0 : 1;
}
