// The flight's task in its IGC file: a GPS that delivers its fixes faster than the start-up
// selects the task (the GPS test file "\NMEA.txt" reaches the sixth fix behind the start-up
// window) still gets the task's C records into the IGC file that QUIT stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

namespace {

using namespace e2e;

using IgcTask = DemoDeviceTest;

TEST_F(IgcTask, AFastGpsStillRecordsTheTaskInTheIgcFile) {
  ASSERT_NO_FATAL_FAILURE(PutFlightAsGpsInput(scratch_, device_));
  // Some flying, then QUIT (page 3, button 8): Yes to "Quit?", No to keeping the flight for
  // a recovery, so the IGC file is stored.
  const std::string script = kAfterStartUp + "wait 10000\n" + QuitStoringTheFlight() + "wait 3000\n";
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, script, scratch_ / "shots", scratch_ / "output.txt"));

  const std::vector<fs::path> stored = IgcFilesIn(device_);
  ASSERT_EQ(stored.size(), 1u) << ReadFile(device_ / "qv_Prog" / "Log.txt");
  const std::vector<std::string> lines = CompleteLines(ReadFile(stored[0]));
  ASSERT_FALSE(BRecords(lines).empty());

  std::vector<std::string> c;
  for (const std::string& line : lines)
    if (line.rfind("C", 0) == 0) c.push_back(line);
  // The demo task: Velmark, Kestrel Mill, Corven Hill, Greyford Bridge, Velmark; its first
  // and last point twice.
  const std::vector<std::string> names{"Velmark", "Velmark", "Kestrel Mill", "Corven Hill", "Greyford Bridge",
                                       "Velmark", "Velmark"};
  ASSERT_EQ(c.size(), names.size() + 1) << ReadFile(stored[0]).substr(0, 800);
  EXPECT_EQ(c[0].size(), 25u);
  EXPECT_EQ(c[0].substr(7), "000000000000000105");
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(c[i + 1].substr(18), names[i]) << c[i + 1];
  // The header, C records included, comes before the first fix.
  size_t lastC = 0, firstB = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("C", 0) == 0) lastC = i;
    if (lines[i].rfind("B", 0) == 0 && firstB == lines.size()) firstB = i;
  }
  EXPECT_LT(lastC, firstB);
}

}  // namespace
