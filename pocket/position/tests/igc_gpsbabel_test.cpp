// An independent reader of our IGC output: gpsbabel converts it to GPX and the positions
// must be those that were flown. Skipped when gpsbabel is not installed.
#include <spawn.h>
#include <sys/wait.h>

#include <cfloat>

#include "fix_store_fixture.h"
#include "pocket/position/igc_save.h"

extern char** environ;

namespace {
using fixtest::FixStoreTest;
using fixtest::kDeg;
using postest::Narrow;
namespace fs = std::filesystem;

std::string FindGpsbabel() {
  for (const char* p : {"/usr/bin/gpsbabel", "/usr/local/bin/gpsbabel"})
    if (access(p, X_OK) == 0) return p;
  return {};
}

int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FixStoreTest, GpsbabelReadsOurFlightFile) {
  const std::string gpsbabel = FindGpsbabel();
  if (gpsbabel.empty()) GTEST_SKIP() << "gpsbabel is not installed";
  // A flight north-east, 1 s apart, about 25 m per fix.
  std::vector<std::pair<double, double>> flown;
  const double lat0 = 47.8 * kDeg, lon0 = 11.4 * kDeg;
  fixes_->AddFirstFix(43200, lat0, lon0, 800, 810);
  fixes_->tFlightDate = FlightDateFrom(14, 7, 2021);
  for (int i = 1; i < 40; ++i) {
    const double lat = lat0 + i * 0.00016 * kDeg, lon = lon0 + i * 0.00024 * kDeg;
    ASSERT_EQ(fixes_->AddFix(43200 + i, lat, lon, int16_t(800 + i), int16_t(810 + i), -1, -1, -1, FLT_MAX), 1);
    if (i >= 5) flown.emplace_back(lat / kDeg, lon / kDeg);
  }
  recorder_.answers = {IDNO};
  CString stored;
  ASSERT_EQ(SaveIgcFile(rec_.get(), &stored), IgcSaveResult::Stored);
  std::string relative = Narrow(stored).substr(1);
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const fs::path igc = scratch_ / relative;
  const fs::path gpx = scratch_ / "flight.gpx";
  ASSERT_EQ(RunProgram({gpsbabel, "-i", "igc", "-f", igc.string(), "-o", "gpx", "-F", gpx.string()}), 0);
  const std::string text = ReadHost(gpx);
  std::vector<std::pair<double, double>> read;
  const std::string latTag = "<trkpt lat=\"", lonTag = "lon=\"";
  for (size_t at = text.find(latTag); at != std::string::npos; at = text.find(latTag, at + 1)) {
    const size_t lonAt = text.find(lonTag, at);
    ASSERT_NE(lonAt, std::string::npos);
    read.emplace_back(std::stod(text.substr(at + latTag.size())), std::stod(text.substr(lonAt + lonTag.size())));
  }
  // gpsbabel gives one track per altitude kind (pressure and GPS), each with every B record.
  ASSERT_GE(read.size(), flown.size());
  EXPECT_EQ(read.size() % flown.size(), 0u);
  // IGC keeps thousandths of a minute: 1/60000 degree.
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_NEAR(read[i].first, flown[i % flown.size()].first, 1.0 / 60000) << i;
    EXPECT_NEAR(read[i].second, flown[i % flown.size()].second, 1.0 / 60000) << i;
  }
  EXPECT_NE(text.find("2021-07-14T12:00:05"), std::string::npos);
}

}  // namespace
