// The files the pilot keeps, through the running glide computer: what its readers could
// not take is never dropped by the next save, a stored glider type stays the pilot's, a line
// ended by LF alone is a line, a settings file of no settings is kept beside the new one, and
// a save that fails is told. Each run has nobody at the screen (every message is printed and
// answered) and follows a script that waits for states, never for a time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

namespace {

using namespace e2e;

// A waypoint line with the minutes written with a decimal point: the reader takes it as
// decimal degrees, which lie off the earth, and skips it.
const char kAlphaField[] = "1;00020;Alpha Field;4748.500N;01116.000E;900;AG;122.500;;;;;;";

fs::path SettingsPath(const fs::path& device) { return device / "qv_Prog" / "pSorvane.ini.txt"; }
fs::path TurnpointPath(const fs::path& device) { return device / "qv_Data" / "turnpoint.txt"; }

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The settings file with the value of one key line replaced.
std::string WithSetting(const std::string& settings, const std::string& key, const std::string& value) {
  const size_t at = settings.find("\r\n" + key + "=");
  EXPECT_NE(at, std::string::npos) << key;
  if (at == std::string::npos) return settings;
  const size_t end = settings.find("\r\n", at + 2);
  return settings.substr(0, at + 2) + key + "=" + value + settings.substr(end);
}

// pSorvane as nobody's hand runs it: headless, every message printed on its output and
// answered (OK, No, or Yes to every question with `answerYes`), following `script` to its
// end. `fileSizeLimit` (bytes) plays a full card; `shots` takes the script's screenshots.
// Returns what it printed; fails the test unless it ended by itself with 0.
std::string RunUnattended(const fs::path& device, const std::string& script, const fs::path& output,
                          bool answerYes = false, rlim_t fileSizeLimit = 0, const fs::path& shots = {}) {
  const fs::path scriptFile = output.parent_path() / (output.stem().string() + "-script.txt");
  WriteFile(scriptFile, script);
  std::vector<std::string> args{SORVANE_PROGRAM, "--device", device.string(), "--headless", "--run-seconds", "100000",
                                "--script", scriptFile.string()};
  if (answerYes) args.push_back("--answer-yes");
  if (!shots.empty()) args.insert(args.end(), {"--screenshots", shots.string()});
  // The child inherits the limit and the ignored signal: a write beyond the limit fails
  // with EFBIG, as on a full card, instead of ending the program.
  rlimit saved{};
  void (*previous)(int) = SIG_DFL;
  if (fileSizeLimit > 0) {
    getrlimit(RLIMIT_FSIZE, &saved);
    previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = fileSizeLimit;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  Child program(args, output);
  if (fileSizeLimit > 0) {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  EXPECT_TRUE(program.Started());
  EXPECT_TRUE(program.WaitForEnd(kStartUpWait)) << program.Output();
  EXPECT_EQ(program.ExitCode(), 0) << program.Output();
  return program.Output();
}

using KeptFiles = DemoDeviceTest;

TEST_F(KeptFiles, TurnpointLinesTheReaderSkipsStayInTheFileAndAreToldOnce) {
  const std::string turnpoints = ReadFile(TurnpointPath(device_));
  const size_t routes = turnpoints.find("\r\n2;");
  ASSERT_NE(routes, std::string::npos);
  WriteFile(TurnpointPath(device_), turnpoints.substr(0, routes + 2) + kAlphaField + "\r\n" + turnpoints.substr(routes + 2));

  const std::string output = RunUnattended(device_, kAfterStartUp, scratch_ / "run.txt");

  const std::string written = ReadFile(TurnpointPath(device_));
  EXPECT_NE(written.find(std::string("\r\n") + kAlphaField + "\r\n"), std::string::npos) << written;
  // The kind letters as read: a glider site stays a glider site.
  EXPECT_NE(written.find(";Velmark;4748000N;01115000E;986;AG;"), std::string::npos) << written;
  EXPECT_NE(ReadFile(device_ / "qv_Prog" / "Log.txt").find("W: Waypoint 'Alpha Field' skipped"), std::string::npos);
  EXPECT_EQ(Occurrences(output, "pSorvane: message: pocket*Sorvane could not read 1 line of the turnpoint file"), 1u)
      << output;
  EXPECT_NE(output.find("Alpha Field"), std::string::npos) << output;
}

TEST_F(KeptFiles, AFileOfMoreWaypointsThanTheStoreHoldsDoesNotShrink) {
  // 8513 turnpoints over the demo area, each name once.
  constexpr int kPoints = 8513;
  std::string text = "* many turnpoints\r\n";
  std::set<std::string> names;
  for (int i = 1; i <= kPoints; ++i) {
    char line[120];
    const std::string name = "Point " + std::to_string(i);
    std::snprintf(line, sizeof line, "1;%05d;%s;47%02d%03dN;011%02d%03dE;%d;W;;;;0;;;\r\n", i, name.c_str(),
                  40 + i % 19, i % 1000, 10 + i % 37, (i * 7) % 1000, 400 + i % 900);
    text += line;
    names.insert(name);
  }
  WriteFile(TurnpointPath(device_), text);

  const std::string output = RunUnattended(device_, kAfterStartUp, scratch_ / "run.txt");

  std::set<std::string> kept;
  for (const std::string& line : CompleteLines(ReadFile(TurnpointPath(device_)))) {
    if (line.rfind("1;", 0) != 0) continue;
    const size_t from = line.find(';', 2) + 1;
    kept.insert(line.substr(from, line.find(';', from) - from));
  }
  for (const std::string& name : names) ASSERT_EQ(kept.count(name), 1u) << name << " is gone";
  // The points beyond the store are told once, with the reason.
  EXPECT_EQ(Occurrences(output, "pSorvane: message: pocket*Sorvane could not read "), 1u) << output;
  EXPECT_NE(output.find("holds at most 8000 waypoints"), std::string::npos) << output;
}

TEST_F(KeptFiles, AStoredGliderTypeWithoutFiguresIsKeptAndToldAtEveryStart) {
  for (const char* type : {"ASW 12", "Ventus 2ax"}) {
    SCOPED_TRACE(type);
    WriteFile(SettingsPath(device_), WithSetting(ReadFile(SettingsPath(device_)), "Polar", type));
    const std::string told = std::string("pSorvane: message: The glider type '") + type + "' has no polar figures";
    for (const char* run : {"first", "second"}) {
      const std::string output = RunUnattended(device_, kAfterStartUp, scratch_ / (std::string(run) + ".txt"));
      EXPECT_EQ(Occurrences(output, told), 1u) << run << " start:\n" << output;
      const std::string settings = ReadFile(SettingsPath(device_));
      EXPECT_NE(settings.find(std::string("\r\nPolar=") + type + "\r\n"), std::string::npos) << run;
      EXPECT_NE(settings.find(std::string("\r\nglider_type=") + type + "\r\n"), std::string::npos) << run;
    }
  }
}

TEST_F(KeptFiles, ASettingsLineEndedByLfAloneIsALine) {
  const std::string sample =
      WithSetting(WithSetting(ReadFile(SettingsPath(device_)), "igIntegrationIntervall", "45"), "Polar", "LS 4");
  // An editor that drops the CR of the line it touched, and one that drops them all.
  std::string oneLine = sample, everyLine = sample;
  oneLine.erase(oneLine.find("\r\nPolar=LS 4\r\n") + 12, 1);
  for (size_t at; (at = everyLine.find("\r\n")) != std::string::npos;) everyLine.erase(at, 1);
  const std::vector<std::pair<const char*, std::string>> files{{"one line", oneLine}, {"every line", everyLine}};
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    WriteFile(SettingsPath(device_), file);
    RunUnattended(device_, kAfterStartUp, scratch_ / "run.txt");
    const std::string saved = ReadFile(SettingsPath(device_));
    EXPECT_NE(saved.find("\r\nPolar=LS 4\r\n"), std::string::npos) << saved.substr(0, 700);
    EXPECT_NE(saved.find("\r\nigIntegrationIntervall=45\r\n"), std::string::npos) << saved.substr(0, 700);
  }
}

TEST_F(KeptFiles, ASettingsFileOfRandomBytesIsKeptBesideTheNewOneAndToldOnce) {
  std::string bytes;
  unsigned seed = 20240611;
  for (int i = 0; i < 6000; ++i) bytes.push_back(char((seed = seed * 1103515245u + 12345u) >> 16));
  WriteFile(SettingsPath(device_), bytes);

  const std::string output = RunUnattended(device_, kAfterStartUp, scratch_ / "run.txt");

  EXPECT_EQ(ReadFile(device_ / "qv_Prog" / "pSorvane.ini.txt.rejected"), bytes);
  EXPECT_NE(ReadFile(SettingsPath(device_)).find("\r\nsVersion=V4.00c\r\n"), std::string::npos);
  EXPECT_EQ(Occurrences(output, "pSorvane: message: pocket*Sorvane could not read the settings file"), 1u) << output;
}

TEST_F(KeptFiles, AnEmptyPolarFileIsRefusedAsAFileOfTooFewPointsIs) {
  const std::vector<std::pair<const char*, const char*>> files{{"Empty.plr", ""}, {"Two.plr", "300,0\r\n80,-0.6\r\n160,-2\r\n"}};
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    WriteFile(device_ / "qv_Data" / (std::string(name) + ".txt"), text);
    WriteFile(SettingsPath(device_), WithSetting(ReadFile(SettingsPath(device_)), "Polar", name));
    const std::string output = RunUnattended(device_, kAfterStartUp, scratch_ / "run.txt");
    EXPECT_EQ(Occurrences(output, std::string("pSorvane: message: Polar file'") + name + "'contains errors!"), 1u)
        << output;
    // The pilot's choice stays for the next start, where the mended file is flown.
    EXPECT_NE(ReadFile(SettingsPath(device_)).find(std::string("\r\nPolar=") + name + "\r\n"), std::string::npos);
  }
}

TEST_F(KeptFiles, AChosenPolarFileThatCannotBeFlownChangesNothing) {
  WriteFile(SettingsPath(device_), WithSetting(ReadFile(SettingsPath(device_)), "Polar", "LS 4"));
  // Too few points; its name puts it right after the glider flown in the list of choices.
  WriteFile(device_ / "qv_Data" / "LS 4 Bad.plr.txt", "300,0\r\n80,-0.6\r\n160,-2\r\n");
  // Polar curves (page 2, button 1), "..." for the list (it shows the glider flown fifth
  // from the top, in rows of 15 pixels), the entry below it, OK; the polar dialog shows what
  // is flown; its OK.
  const std::string script = kAfterStartUp + OpenMenuPage(2) + TapMenuButton(0) + "waitfor Polar\ntap 220 35\n" +
                             "waitfor Polars\ntap 60 82\nwait 500\nscreenshot chosen.png\ntap 160 297\nwait 1000\n" +
                             "waitfor Polar\nscreenshot after.png\ntap 160 297\nwait 1000\n";
  const fs::path shots = scratch_ / "shots";
  fs::create_directories(shots);
  const std::string output =
      RunUnattended(device_, script, scratch_ / "run.txt", false, 0, shots);

  const std::vector<std::string> chosen = WindowTwin(shots / "chosen.png");
  ASSERT_NE(std::find(chosen.begin(), chosen.end(), "> LS 4 Bad.plr"), chosen.end()) << ReadFile(shots / "chosen.window.txt");
  EXPECT_EQ(Occurrences(output, "pSorvane: message: Polar file'LS 4 Bad.plr'contains errors!"), 1u) << output;
  const std::vector<std::string> dialog = WindowTwin(shots / "after.png");
  ASSERT_GE(dialog.size(), 3u);
  EXPECT_EQ(dialog[2], "LS 4");
  EXPECT_NE(ReadFile(SettingsPath(device_)).find("\r\nPolar=LS 4\r\n"), std::string::npos);
}

TEST_F(KeptFiles, AFullCardAtQuitKeepsTheOldFilesAndIsTold) {
  // A turnpoint file bigger than the card's room, as the settings file is.
  std::string turnpoints = ReadFile(TurnpointPath(device_));
  const size_t routes = turnpoints.find("\r\n2;");
  ASSERT_NE(routes, std::string::npos);
  std::string more;
  for (int i = 100; i < 500; ++i) {
    char line[100];
    std::snprintf(line, sizeof line, "1;%05d;Extra %d;4750%03dN;01120%03dE;700;W;;;;0;;;\r\n", i, i, i, i);
    more += line;
  }
  turnpoints.insert(routes + 2, more);
  WriteFile(TurnpointPath(device_), turnpoints);
  const std::string settings = ReadFile(SettingsPath(device_));

  // QUIT (page 3, button 8), Yes.
  const std::string output = RunUnattended(device_, kAfterStartUp + OpenMenuPage(3) + TapMenuButton(8),
                                           scratch_ / "run.txt", true, 16 * 1024);

  EXPECT_EQ(ReadFile(SettingsPath(device_)), settings);
  EXPECT_EQ(ReadFile(TurnpointPath(device_)), turnpoints);
  EXPECT_EQ(Occurrences(output, "pSorvane: message: pocket*Sorvane could not save"), 1u) << output;
  EXPECT_NE(output.find("pSorvane.ini.txt"), std::string::npos) << output;
  EXPECT_NE(output.find("turnpoint.txt"), std::string::npos) << output;
}

// Every file pSorvane writes, with lines its reader skips or a part it could not read, then a
// run with one of the saves the program makes: every line is still in the file or in the
// copy kept beside it, and the pilot was told once.
struct DamagedFiles {
  const char* name;
  // Changes the demo device's files; returns what must still be there afterwards.
  void (*damage)(const fs::path& device);
  void (*check)(const fs::path& device, const std::string& output);
};

struct SaveAction {
  const char* name;
  std::string script;  // after the start-up; the end of the script closes the program
  const char* shown;   // what the program printed on the way: the save was made there
};

// What a setup wrote, for its check.
struct Originals {
  std::string turnpoints;
  std::string settings;
};
Originals& Written() {
  static Originals originals;
  return originals;
}

void SkippedLines(const fs::path& device) {
  std::string turnpoints = ReadFile(TurnpointPath(device));
  turnpoints.insert(turnpoints.find("\r\n2;") + 2, std::string(kAlphaField) + "\r\n* the pilot's note\r\n");
  WriteFile(TurnpointPath(device), turnpoints);
  std::string settings = WithSetting(ReadFile(SettingsPath(device)), "Polar", "ASW 12");
  settings.insert(settings.find("\r\nsgProfile=") + 2, "bogFromAnotherVersion=TRUE\r\n");
  WriteFile(SettingsPath(device), settings);
}

void CheckSkippedLines(const fs::path& device, const std::string& output) {
  const std::string turnpoints = ReadFile(TurnpointPath(device));
  EXPECT_NE(turnpoints.find(std::string("\r\n") + kAlphaField + "\r\n"), std::string::npos) << turnpoints;
  EXPECT_NE(turnpoints.find("\r\n* the pilot's note\r\n"), std::string::npos) << turnpoints;
  const std::string settings = ReadFile(SettingsPath(device));
  EXPECT_NE(settings.find("\r\nbogFromAnotherVersion=TRUE\r\n"), std::string::npos) << settings.substr(0, 900);
  EXPECT_NE(settings.find("\r\nPolar=ASW 12\r\n"), std::string::npos) << settings.substr(0, 900);
  EXPECT_EQ(Occurrences(output, "pSorvane: message: pocket*Sorvane could not read 1 line of the turnpoint file"), 1u)
      << output;
  EXPECT_EQ(Occurrences(output, "pSorvane: message: pocket*Sorvane could not read 1 line of the settings file"), 1u)
      << output;
  EXPECT_EQ(Occurrences(output, "pSorvane: message: The glider type 'ASW 12' has no polar figures"), 1u) << output;
}

void PartsNotRead(const fs::path& device) {
  // A task over a turnpoint the file does not hold, and a settings block with one digit
  // changed; the stored polar file is missing.
  std::string turnpoints = ReadFile(TurnpointPath(device));
  turnpoints += "2;00002;Broken;10.0;00002;00002;00099;00003;00003\r\n";
  WriteFile(TurnpointPath(device), turnpoints);
  std::string settings = WithSetting(ReadFile(SettingsPath(device)), "Polar", "Missing.plr");
  const size_t digit = settings.find(">>>") + 10;
  settings[digit] = settings[digit] == '0' ? '1' : '0';
  WriteFile(SettingsPath(device), settings);
  Written() = {turnpoints, settings};
}

void CheckPartsNotRead(const fs::path& device, const std::string& output) {
  EXPECT_EQ(ReadFile(device / "qv_Data" / "turnpoint.txt.rejected"), Written().turnpoints);
  EXPECT_EQ(ReadFile(device / "qv_Prog" / "pSorvane.ini.txt.rejected"), Written().settings);
  EXPECT_NE(ReadFile(SettingsPath(device)).find("\r\nPolar=Missing.plr\r\n"), std::string::npos);
  EXPECT_EQ(Occurrences(output, "pSorvane: message: pocket*Sorvane could not read 1 line of the turnpoint file"), 1u)
      << output;
  EXPECT_EQ(Occurrences(output, "pSorvane: message: pocket*Sorvane could not read the settings file"), 1u) << output;
  EXPECT_EQ(Occurrences(output, "Missing.plr.txt"), 1u) << output;
}

void NoSettings(const fs::path& device) {
  std::string bytes;
  unsigned seed = 7;
  for (int i = 0; i < 3000; ++i) bytes.push_back(char((seed = seed * 1103515245u + 12345u) >> 16));
  WriteFile(SettingsPath(device), bytes);
  Written() = {ReadFile(TurnpointPath(device)), bytes};
}

void CheckNoSettings(const fs::path& device, const std::string& output) {
  EXPECT_EQ(ReadFile(device / "qv_Prog" / "pSorvane.ini.txt.rejected"), Written().settings);
  EXPECT_EQ(Occurrences(output, "pSorvane: message: pocket*Sorvane could not read the settings file"), 1u) << output;
}

const DamagedFiles kDamagedFiles[] = {
    {"SkippedLines", &SkippedLines, &CheckSkippedLines},
    {"PartsNotRead", &PartsNotRead, &CheckPartsNotRead},
    {"NoSettings", &NoSettings, &CheckNoSettings},
};

const SaveAction kSaveActions[] = {
    {"Close", "", "I: Terminating pocket*Sorvane"},
    // QUIT (page 3, button 8): Yes.
    {"Quit", OpenMenuPage(3) + TapMenuButton(8), "pSorvane: message: Quit pocket*Sorvane?"},
    // Units (page 1, button 3) left with OK (bottom right): the settings are saved.
    {"SettingsPage",
     OpenMenuPage(1) + TapMenuButton(3) + "waitwindow 30000 1/2 >>>\ntap 200 297\nwaitlog 60000 I: INI file saved to\n",
     "I: INI file saved to"},
    // The demo task loaded from the task list (page 2, button 4) into goal button 1 (OK),
    // "Task current" (page 2, button 5), then main menu #1 ends the editing: Yes to saving
    // the task in turnpoint.txt.
    {"TaskSaved",
     OpenMenuPage(2) + TapMenuButton(4) + "waitwindow 30000 Load task\ntap 60 255\nwait 1000\nwaitfor Goals\n"
                                          "tap 120 20\nwait 1000\ntap 197 297\nwait 1000\n" +
         OpenMenuPage(2) + TapMenuButton(5) + "tap 236 4\nwait 1000\n",
     "pSorvane: message: Would you like to save all changes applied to the task permanently (in turnpoint.txt)?"},
    // "q*V connect" (page 3, button 6): the turnpoint file is saved before it starts (the
    // demo device has no recorder-link program).
    {"RecorderLink", OpenMenuPage(3) + TapMenuButton(6),
     "pSorvane: message: Unable to launch the pocket*Sorvane logger communication module"},
};

class EveryFileEverySave : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EveryFileEverySave, WhatTheReaderSkippedIsKeptAndToldOnce) {
  const DamagedFiles& files = kDamagedFiles[std::get<0>(GetParam())];
  const SaveAction& save = kSaveActions[std::get<1>(GetParam())];
  const fs::path scratch = MakeScratchFolder(std::string("KeptFiles") + files.name + save.name);
  const fs::path device = scratch / "device";
  ASSERT_NO_FATAL_FAILURE(LayOutDemoDevice(scratch, device));
  files.damage(device);

  const std::string output = RunUnattended(device, kAfterStartUp + save.script, scratch / "run.txt", true);

  // The save was made (the turnpoint writer's header, the settings log line).
  const std::string log = ReadFile(device / "qv_Prog" / "Log.txt");
  EXPECT_NE((output + log).find(save.shown), std::string::npos) << output;
  EXPECT_NE(log.find("I: INI file saved to"), std::string::npos);
  EXPECT_EQ(ReadFile(TurnpointPath(device)).rfind("* pocket*Sorvane turnpoint file generated by", 0), 0u);
  files.check(device, output);
  if (!::testing::Test::HasFailure()) {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
}

INSTANTIATE_TEST_SUITE_P(KeptFiles, EveryFileEverySave,
                         ::testing::Combine(::testing::Range(0, int(std::size(kDamagedFiles))),
                                            ::testing::Range(0, int(std::size(kSaveActions)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                           return std::string(kDamagedFiles[std::get<0>(info.param)].name) +
                                  kSaveActions[std::get<1>(info.param)].name;
                         });

}  // namespace
