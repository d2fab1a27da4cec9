// One headless run of the glide computer for a scenario: the demo device with the sounds
// of samples/, the demo flight replayed, a screenshot every few seconds with its text twin,
// and what the pilot saw and heard afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace scenario {

namespace fs = e2e::fs;

struct HeardSound {
  double seconds;  // since the start of the run
  std::string name;
};

// A GPS receiver's sentences of one second (GPRMC, GPGGA) of a fix at 12:00:00 UTC plus
// `second`: position in decimal degrees (north and east positive), ground speed in knots,
// true track in degrees, altitude in m.
std::string GpsSecond(int second, double lat, double lon, double knots, double track, double altitude);

// One B record of an IGC file (CR LF included): a fix at that second of the day, position
// in decimal degrees (north and east), pressure and GPS altitude in metres.
std::string IgcFix(int secondOfDay, double lat, double lon, int altitude);

// Whether a picture shows the circling screen: its rings fill the middle of the screen with
// pure red, yellow and green, which the map has none of.
bool ShowsTheCirclingScreen(const e2e::Picture& picture);

// The pilot's input script that waits for the start-up and switches the automatic circle
// mode on in the settings (target "Climb", two circles), ending with the tap on OK; each tap
// that opens a page waits until the page is in front. `whenTicked` runs while the settings
// page shows the box ticked.
std::string AutomaticCircleModeOn(const std::string& whenTicked = {});

// Script lines: a tap, then a wait of `waitMs`.
std::string Tap(int x, int y, int waitMs = 400);
// A tap that opens (or closes) the window of that caption, and the wait for it.
std::string TapFor(int x, int y, const std::string& window, bool opens = true);

// The file name of the clock's screenshot n (1 onwards).
std::string ScreenshotName(int shot);

class ScenarioRun {
 public:
  // Lays out the device in a scratch folder of the test's own.
  explicit ScenarioRun(const std::string& name);
  ~ScenarioRun();

  fs::path Device() const { return device_; }
  fs::path Data() const { return device_ / "qv_Data"; }
  // Runs pSorvane for `seconds` with the demo flight replayed and a picture every
  // `shotEvery` seconds; false (with the reason in the test output) when it failed.
  bool Run(int seconds, int shotEvery);
  // Runs pSorvane as Run does, a picture every `shotEvery` seconds, and ends the run (SIGTERM,
  // the program's normal close) once `done` holds, asked with the number of pictures whose
  // files are complete whenever another one is; `bound` seconds only limit a run that went
  // wrong. The script is kept from ending the run before. False (with the reason in the test
  // output) when the run failed or ended before `done` held.
  bool RunUntil(int shotEvery, const std::function<bool(int shots)>& done, int bound = 200);
  // The replay's pace for the next Run: 1 (slowest) to 9 (as fast as it goes); 5 if not set.
  void SetReplaySpeed(int speed) { replaySpeed_ = speed; }
  // The pilot's input for the next Run, as an input script (taps, keys, waits; see the
  // headless host's script format); none if not set.
  void SetScript(const std::string& script) { script_ = script; }
  // False: no replay; the position comes from the device's GPS source (its serial port,
  // see device.conf) as in flight.
  void SetReplay(bool replay) { replay_ = replay; }
  // The next RunUntil shows the program's messages and questions in their boxes, as to a
  // pilot, instead of printing them with an answer on the pilot's behalf; the run then has
  // no time limit of its own, and RunUntil ends it after its bound.
  void ShowMessages() { showMessages_ = true; }
  // The flight the next Run replays (the demo flight if not set): one of the scenario's own
  // (IGC text) as qv_Data\<name>, replayed as fast as it goes.
  void ReplayOwnFlight(const std::string& name, const std::string& igc);
  // The device without airspaces, where their alarm dialogs would only hide the point.
  void RemoveAirspaces();
  // Where the pictures, their text twins and sounds.txt of the run go (a script's relative
  // screenshot names too).
  fs::path ShotFolder() const { return shotFolder_; }

  // The info-box lines of screenshot n (1 onwards).
  std::vector<std::string> Boxes(int shot) const;
  // The line of the box with that title in screenshot n; empty when it is not shown.
  std::string Box(int shot, const std::string& title) const;
  // The pictures of the last run (1 to Shots()).
  int Shots() const { return shots_; }

  // A picture the script takes ("screenshot " + ScriptPicture(name)) lies in the shot folder.
  std::string ScriptPicture(const std::string& name) const { return (shotFolder_ / name).string(); }
  // The info-box lines of a script's picture of that name.
  std::vector<std::string> ScriptPictureBoxes(const std::string& name) const;
  // The texts of the window in front of the map (a dialog) in a picture of the script, one
  // per control; none when the map was not covered.
  std::vector<std::string> ScriptPictureWindow(const std::string& name) const;
  // What a picture of the script (or the clock's, by its ScreenshotName) shows of each
  // visible top-level window, front first: "seen | class | text", "covered ... | class |
  // text" (behind windows in front, or painted over) or "blank | class | text" (nothing but
  // its ground); see the headless host's sight twin.
  std::vector<std::string> ScriptPictureSight(const std::string& name) const;
  // The arrival heights the map shows at waypoints in a picture of the script (or the
  // clock's, by its ScreenshotName), one "waypoint | label" line each.
  std::vector<std::string> ScriptPictureMap(const std::string& name) const;
  std::vector<HeardSound> Sounds() const;
  // What the program printed on its standard output (a run without a pilot prints every
  // message it would have shown, "pSorvane: message: ...").
  std::string Output() const;
  // The program's log, qv_Prog\Log.txt.
  std::string Log() const;

 private:
  int PicturesTaken() const;

  fs::path scratch_;
  fs::path device_;
  fs::path shotFolder_;
  int shots_ = 0;
  int replaySpeed_ = 5;
  bool replay_ = true;
  bool showMessages_ = false;
  std::string replayFile_ = "\\qv_Data\\demo-flight.igc";
  std::string script_;
};

}  // namespace scenario
