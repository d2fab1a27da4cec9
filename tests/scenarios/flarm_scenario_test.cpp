// Scenario: a FLARM unit on the glide computer's serial port. The program reads GPS and
// FLARM sentences through the real serial layer from a pseudo-terminal (device.conf maps
// COM1, the sample settings' port, onto its far end), as it would from the unit's cable.
// With the sample settings (FLARM audio off) the pilot hears nothing of an urgent alarm;
// after switching the audio on in the FLARM dialog, from level 'important' with a break of
// 10 seconds, a low alarm stays silent and each important or urgent alarm is announced once
// per break: traffic, the clock position, above or below.
//
// The stream is written here, not recorded: a glider flying west at 90 km/h with a
// FLARM unit's sentences of the data port protocol (PFLAU every second, PFLAA for the
// aircraft it sees) between the GPS sentences.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "scenario_run.h"
#include "tools/demo-data/demo_nmea.h"

namespace scenario {
namespace {

using namespace std::chrono_literals;

// The aircraft the FLARM unit warns of; level 0 with no bearing: none.
struct Target {
  int level = 0;
  int bearing = -1;   // degrees, relative to the own track
  int vertical = 0;   // m, positive above
  int distance = 0;   // m
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kTrack = 270;        // degrees
constexpr double kSpeedKnots = 48.6;  // 90 km/h

// One second of the unit's output: the GPS fix (the glider flies west from 47:48 N
// 011:15 E at 1200 m), then PFLAU, then a PFLAA for a target.
std::string OneSecond(int second, const Target& target) {
  constexpr double kLat = 47.8;
  const double westDegrees = second * kSpeedKnots / 3600 / 60 / std::cos(kLat * kPi / 180);
  std::string text = GpsSecond(second, kLat, 11.25 - westDegrees, kSpeedKnots, kTrack, 1200);
  if (target.bearing < 0) return text + demo::NmeaSentence("PFLAU,2,1,2,1,0,,0,,");
  char flarm[128];
  std::snprintf(flarm, sizeof flarm, "PFLAU,2,1,2,1,%d,%d,2,%d,%d", target.level, target.bearing, target.vertical,
                target.distance);
  text += demo::NmeaSentence(flarm);
  const double course = (kTrack + target.bearing) * kPi / 180;
  std::snprintf(flarm, sizeof flarm, "PFLAA,%d,%d,%d,%d,2,ABC123,90,,25,0.5,1", target.level,
                int(std::lround(target.distance * std::cos(course))), int(std::lround(target.distance * std::sin(course))),
                target.vertical);
  return text + demo::NmeaSentence(flarm);
}

// A pseudo-terminal pair: the program opens the far end as its serial port; the test writes
// the unit's bytes into the near end.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    termios raw{};
    cfmakeraw(&raw);
    char name[256];
    if (openpty(&near_, &far_, name, &raw, nullptr) != 0) return;
    // The far end stays open here too, so that bytes sent before the program opens it
    // wait instead of failing; neither end goes to the program by inheritance.
    fcntl(near_, F_SETFD, FD_CLOEXEC);
    fcntl(far_, F_SETFD, FD_CLOEXEC);
    name_ = name;
  }
  ~PseudoTerminal() {
    if (far_ >= 0) close(far_);
    if (near_ >= 0) close(near_);
  }
  bool Open() const { return !name_.empty(); }
  const std::string& FarEnd() const { return name_; }
  void Send(const std::string& bytes) const {
    for (size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = write(near_, bytes.data() + sent, bytes.size() - sent);
      if (n <= 0) return;
      sent += size_t(n);
    }
  }

 private:
  int near_ = -1;
  int far_ = -1;
  std::string name_;
};

// One stretch of the flight after the pilot switched the audio on.
struct Stretch {
  int seconds;
  Target target;
};

// The FLARM unit: one second of sentences every second on its own thread. It reports an
// urgent alarm dead ahead at the same level until the picture `dialog` exists (the pilot
// has opened the FLARM dialog), then no target until the picture `switched` exists (the
// pilot has closed it); then it flies `stretches` and goes quiet.
class FlarmUnit {
 public:
  FlarmUnit(const PseudoTerminal& line, fs::path dialog, fs::path switched, std::vector<Stretch> stretches)
      : line_(line), dialog_(std::move(dialog)), switched_(std::move(switched)), stretches_(std::move(stretches)) {
    thread_ = std::thread([this] { Fly(); });
  }
  ~FlarmUnit() {
    stop_ = true;
    thread_.join();
  }
  // Whether the stretches after the switch were all flown before the program ended.
  bool FlewEveryStretch() const { return flown_; }

 private:
  void Fly() {
    const Target urgentAhead{3, 0, 0, 300};
    auto next = std::chrono::steady_clock::now();
    int second = 0;
    const auto tick = [&](const Target& target) {
      line_.Send(OneSecond(second++, target));
      next += 1s;
      std::this_thread::sleep_until(next);
    };
    while (!stop_ && !fs::exists(dialog_)) tick(urgentAhead);
    while (!stop_ && !fs::exists(switched_)) tick(Target{});
    for (const Stretch& stretch : stretches_)
      for (int s = 0; s < stretch.seconds && !stop_; ++s) tick(stretch.target);
    flown_ = !stop_;
    while (!stop_) tick(Target{});
  }

  const PseudoTerminal& line_;
  fs::path dialog_;
  fs::path switched_;
  std::vector<Stretch> stretches_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> flown_{false};
  std::thread thread_;
};

// Main-menu page #4's "Flarm" button, then in the FLARM dialog: "audio" on, the level list
// to "from level 'important'", the break list to "10 seconds", OK. The pilot takes a few
// seconds over it: the unit's last alarm before the dialog is long handled at the OK.
constexpr const char* kSwitchTheAudioOn =
    "tap 236 4\nwait 1000\n"
    "tap 20 300\nwait 300\ntap 20 300\nwait 300\ntap 20 300\nwait 300\n"
    "tap 120 45\nwait 1000\n"
    "screenshot flarm-dialog.png\n"
    "tap 12 113\nwait 300\n"
    "tap 120 40\nwait 300\ntap 60 89\nwait 300\n"
    "tap 120 160\nwait 300\ntap 60 176\nwait 300\n"
    "screenshot flarm-settings.png\n"
    "wait 2000\ntap 160 297\nwait 500\n";

std::vector<std::string> FlarmSounds(const std::vector<HeardSound>& heard) {
  std::vector<std::string> names;
  for (const HeardSound& sound : heard)
    if (sound.name.rfind("fl_", 0) == 0) names.push_back(sound.name);
  return names;
}

TEST(FlarmScenario, AnnouncementsFollowTheFlarmSettingsAndTheAlarmLevel) {
  ScenarioRun run("Flarm");
  PseudoTerminal line;
  ASSERT_TRUE(line.Open());
  e2e::WriteFile(run.Device() / "device.conf", "COM1=" + line.FarEnd() + "\n");
  run.SetReplay(false);

  // The pilot lets the program start and fly a while with the sample settings (FLARM audio
  // off), then switches the audio on. The time before the switch is ample for the start-up
  // of a slow machine: the picture taken then shows whether the stream was flowing.
  run.SetScript(std::string("wait 25000\nscreenshot audio-off.png\n") + kSwitchTheAudioOn +
                "screenshot audio-on.png\nwait 34000\n");
  const Target low{1, 60, 0, 500}, importantRight{2, 90, 50, 400}, urgentLeft{3, 300, -50, 250};
  std::vector<Stretch> stretches{{5, low}, {6, importantRight}, {7, Target{}}, {8, urgentLeft}};
  bool flown = false;
  {
    FlarmUnit unit(line, run.ShotFolder() / "flarm-dialog.txt", run.ShotFolder() / "audio-on.txt", stretches);
    ASSERT_TRUE(run.Run(120, 10));
    flown = unit.FlewEveryStretch();
  }
  ASSERT_TRUE(flown) << "the program ended before the unit had flown every stretch";

  // The dialog showed the sample settings when it opened and the pilot's choice before OK,
  // in front of the map (no info box visible behind it, the lists used or not).
  const std::string opened = e2e::ReadFile(run.ShotFolder() / "flarm-dialog.window.txt");
  EXPECT_NE(opened.find("from level 'low'\n"), std::string::npos) << opened;
  EXPECT_NE(opened.find("60 seconds\n"), std::string::npos) << opened;
  const std::string chosen = e2e::ReadFile(run.ShotFolder() / "flarm-settings.window.txt");
  EXPECT_NE(chosen.find("from level 'important'\n"), std::string::npos) << chosen;
  EXPECT_NE(chosen.find("10 seconds\n"), std::string::npos) << chosen;
  EXPECT_EQ(e2e::ReadFile(run.ShotFolder() / "flarm-settings.txt"), "");

  // The fixes came through the port while the audio was off: the ground speed is the
  // stream's.
  EXPECT_NE(e2e::ReadFile(run.ShotFolder() / "audio-off.txt").find("GS | 90 | km/h"), std::string::npos)
      << "the GPS stream did not reach the program before the audio was switched on:\n"
      << e2e::ReadFile(run.ShotFolder() / "audio-off.txt");

  // Nothing of the urgent alarm dead ahead while the audio was off (it would be clock 12 at
  // the same level); nothing of the low alarm at two o'clock; the important alarm at three
  // o'clock above once in its six seconds (the break is ten); the urgent one at ten o'clock
  // below once, after the break.
  const std::vector<std::string> expected{"fl_traffic.wav", "fl_clock03.wav", "fl_above.wav",
                                          "fl_traffic.wav", "fl_clock10.wav", "fl_below.wav"};
  EXPECT_EQ(FlarmSounds(run.Sounds()), expected);
}

}  // namespace
}  // namespace scenario
