// SIGTERM while the recorder-link program runs from the main menu: the glide computer, which
// waits for that program, asks it to end; the recorder-link program closes the way it does
// on its own stop signal (settings written, its log closed), and the glide computer ends as
// on any stop signal (exit 128 + 15, settings saved, log closed).
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

extern char** environ;

namespace {

using namespace e2e;

// The recorder-link program's log is UTF-16; its lines are ASCII, read without the zeros.
std::string RecorderLinkLog(const fs::path& device) {
  std::string text = ReadFile(device / "qv_Prog" / "qv_conn.log");
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

using RecorderLinkStop = DemoDeviceTest;

TEST_F(RecorderLinkStop, SigtermWhileTheRecorderLinkRunsEndsBothCleanly) {
  fs::copy_file(QV_CONN_PROGRAM, device_ / "qv_Prog" / "qv_conn");
  const fs::path settings = device_ / "qv_Prog" / "pSorvane.ini.txt";
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  fs::last_write_time(settings, old);

  // "q*V-- connect" is the first button of the third row on main-menu page #3.
  std::string steps = kAfterStartUp;
  steps += OpenMenuPage(3);
  steps.append("tap ").append(MenuButtonCentre(6)).append("\n");
  const fs::path script = scratch_ / "script.txt";
  WriteFile(script, steps);
  // The glide computer, run headless, has the recorder-link program run headless too; its
  // own bound only tidies up after a failed test.
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("QV_CONN_OPTIONS=", 0) != 0) environment.push_back(*e);
  environment.push_back("QV_CONN_OPTIONS=--headless --run-seconds 600");
  Child program({SORVANE_PROGRAM, "--device", device_.string(), "--headless", "--script", script.string()},
                scratch_ / "run.txt", {}, environment);
  ASSERT_TRUE(program.Started());

  // The recorder-link program is up once its main sheet watches for a recorder.
  const auto until = Clock::now() + kStartUpWait;
  while (RecorderLinkLog(device_).find("start monitor run") == std::string::npos) {
    ASSERT_FALSE(program.Ended()) << "pSorvane ended before the recorder link ran:\n" << program.Output();
    ASSERT_LT(Clock::now(), until) << "the recorder link did not come up:\n" << program.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  program.Signal(SIGTERM);
  ASSERT_TRUE(program.WaitForEnd(kExitWait)) << "pSorvane did not end while the recorder link ran:\n"
                                             << program.Output();
  EXPECT_EQ(program.ExitCode(), 128 + SIGTERM) << program.Output();
  const std::string log = ReadFile(device_ / "qv_Prog" / "Log.txt");
  EXPECT_NE(log.find("I: Stop requested: the logger communication module is asked to end."), std::string::npos)
      << log;
  EXPECT_GT(fs::last_write_time(settings), old);
  EXPECT_TRUE(SavedThenClosed(log));

  // The recorder-link program closed as it does on its own stop signal (its log says so and
  // its settings file is written), rather than being killed.
  const auto closed = Clock::now() + kExitWait;
  while (RecorderLinkLog(device_).find("normal exit qv_connect") == std::string::npos ||
         !fs::exists(device_ / "qv_Prog" / "qv_conn.ini.txt")) {
    ASSERT_LT(Clock::now(), closed) << "the recorder link did not close:\n" << RecorderLinkLog(device_);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace
