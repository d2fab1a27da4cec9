// The Info page tells the date and the sunrise and sunset of the device's clock: the pilot
// sets the date in Date and Time (the program's own clock; the host's stays as it is) and
// opens Info. A day the month does not have, 31 February, is taken as its last day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

namespace {

using namespace e2e;

// The Date and Time dialog (full screen): the day and month values, the "-" and "+" steps
// and OK, in screen pixels.
constexpr int kDayX = 42, kMonthX = 120, kValueY = 81;
constexpr int kMinusX = 92, kPlusX = 151, kStepY = 239;

// Taps on a value, then on "+" or "-" (whichever is fewer) until it steps from `from` to
// `to`; the value wraps from `high` to 1.
std::string StepTo(int valueX, int from, int to, int high) {
  const int up = ((to - from) % high + high) % high;
  const bool plus = up <= high - up;
  std::string taps = "tap " + std::to_string(valueX) + " " + std::to_string(kValueY) + "\n";
  for (int i = 0; i < (plus ? up : high - up); ++i)
    taps += "tap " + std::to_string(plus ? kPlusX : kMinusX) + " " + std::to_string(kStepY) + "\n";
  return taps;
}

// "hh:mm:ss <what>" of the Info text, as minutes of the day; -1 when the line is missing.
int MinutesOf(const std::vector<std::string>& lines, const std::string& what) {
  for (const std::string& line : lines) {
    int h = 0, m = 0, s = 0;
    char word[16] = {};
    if (std::sscanf(line.c_str(), " %d:%d:%d %15s", &h, &m, &s, word) == 4 && what == word) return h * 60 + m;
  }
  return -1;
}

struct SunCase {
  int day, month;                 // set in Date and Time
  int shownDay;                   // the day Info shows (0: the last day of February)
  int sunriseUtc, sunsetUtc;      // minutes of the day, UTC, in the demo area (47.9 N, 11.4 E)
};

using InfoPage = DemoDeviceTest;

TEST_F(InfoPage, ShowsTheDateAndSunTimesOfTheDeviceClock) {
  // Almanac times of the demo area, within half an hour: midsummer, midwinter and the end
  // of February (entered as its 31st).
  const SunCase cases[] = {
      {21, 6, 21, 3 * 60 + 12, 19 * 60 + 17},
      {21, 12, 21, 7 * 60 + 2, 15 * 60 + 22},
      {31, 2, 0, 6 * 60 + 2, 16 * 60 + 58},
  };
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const int year = today.tm_year + 1900;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;

  for (const SunCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + ".");
    // Date and Time (page 4, button 0): the month, then the day, stepped from today's; OK.
    // Then Info (page 2, button 7).
    const std::string script = kAfterStartUp + OpenMenuPage(4) + TapMenuButton(0, "Date and Time") +
                               StepTo(kMonthX, today.tm_mon + 1, c.month, 12) +
                               StepTo(kDayX, today.tm_mday, c.day, 31) + "screenshot date.png\n" +
                               "tap 184 291\nwaitgone Date and Time\n" + OpenMenuPage(2) + TapMenuButton(7, "Info") +
                               "screenshot info.png\ntap 120 297\nwaitgone Info\n";
    const fs::path shots = scratch_ / ("shots-" + std::to_string(c.month));
    ASSERT_NO_FATAL_FAILURE(RunScripted(device_, script, shots, scratch_ / "output.txt"));

    char day[16], month[16], date[48];
    std::snprintf(day, sizeof day, "%02d", c.day);
    std::snprintf(month, sizeof month, "%02d", c.month);
    const std::vector<std::string> dialog = WindowTwin(shots / "date.png");
    ASSERT_GE(dialog.size(), 8u) << ReadFile(shots / "date.window.txt");
    EXPECT_EQ(dialog[5], day);  // Day, Month, Year values after their labels
    EXPECT_EQ(dialog[6], month);

    const int shownDay = c.shownDay != 0 ? c.shownDay : leap ? 29 : 28;
    std::snprintf(date, sizeof date, "  %02d-%02d-%d", c.month, shownDay, year);
    const std::vector<std::string> info = WindowTwin(shots / "info.png");
    const std::string text = ReadFile(shots / "info.window.txt");
    EXPECT_NE(std::find(info.begin(), info.end(), date), info.end()) << text;
    const int sunrise = MinutesOf(info, "Sunrise"), sunset = MinutesOf(info, "Sunset");
    EXPECT_NEAR(sunrise, c.sunriseUtc, 30) << text;
    EXPECT_NEAR(sunset, c.sunsetUtc, 30) << text;
  }
  // The host's clock stayed as it was.
  EXPECT_LT(std::fabs(std::difftime(std::time(nullptr), now)), 24 * 3600.0);
}

}  // namespace
