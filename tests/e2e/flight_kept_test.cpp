// A flight that came back after a kill is stored at QUIT as the pilot flew it: it counts as
// a flight for "generate IGC-file only after a flight", it is named by its own day, and a
// store that failed once leaves it to be stored once, whole, later. pSorvane records the
// demo flight from the GPS test file "\NMEA.txt", is killed with SIGKILL in flight, and is
// started again without the GPS, where the pilot takes the flight back and quits.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

namespace {

using namespace e2e;

// The IGC short name's day code (year digit, month in hex, day 1..9 a..v) of a day.
std::string DayCode(int day, int month, int year) {
  const char* const kDays = "0123456789abcdefghijklmnopqrstuv";
  const char* const kMonths = "0123456789abc";
  return std::string(1, char('0' + year % 10)) + kMonths[month] + kDays[day];
}

// The day code of the flight's header line "HFDTEddmmyy".
std::string FlightDayCode(const std::string& recovery) {
  const size_t at = recovery.find("\r\nHFDTE");
  if (at == std::string::npos) return {};
  const std::string date = recovery.substr(at + 7, 6);
  return DayCode(std::stoi(date.substr(0, 2)), std::stoi(date.substr(2, 2)), 2000 + std::stoi(date.substr(4, 2)));
}

// The logger id of the header's A record, as the file names carry it.
std::string LoggerId(const std::string& recovery) {
  std::string id = recovery.substr(4, 3);
  for (char& c : id) c = char(std::tolower(static_cast<unsigned char>(c)));
  return id;
}

// The complete lines of a recovery file as a crash left it: those it is stored with.
std::string WholeLinesOf(const std::string& text) {
  std::string whole;
  for (const std::string& line : CompleteLines(text)) whole += line + "\r\n";
  return whole;
}

// How many pixels darker than grey lie in the square of `size` pixels at (x, y).
int DarkPixels(const Picture& picture, int x, int y, int size) {
  int dark = 0;
  for (int row = y; row < y + size && row < picture.height; ++row)
    for (int column = x; column < x + size && column < picture.width; ++column)
      dark += (picture.At(column, row) >> 16) < 0x60;
  return dark;
}

class FlightKept : public DemoDeviceTest {
 protected:
  void SetUp() override {
    DemoDeviceTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(PutFlightAsGpsInput(scratch_, device_));
  }

  // Records the flight until `records` B records are in Rec.txt, kills the program there
  // and takes the GPS away. Returns the recovery file the kill left.
  std::string FlyAndKill(size_t records) {
    std::string atKill = FlyUntilKilled(device_, records, scratch_ / "flying.txt");
    fs::remove(device_ / "NMEA.txt");
    return atKill;
  }

  std::string Log() const { return ReadFile(device_ / "qv_Prog" / "Log.txt"); }
};

// "Yes" to the offer to recover the flight, before the start-up ends.
const std::string kRecover = "answer 6\n" + kAfterStartUp;

TEST_F(FlightKept, ARecoveredFlightIsAFlightForTheSettingToStoreOnlyFlights) {
  // Two and a half minutes behind the tow: a climb of more than 200 m at about 60 km/h,
  // over more than 4 km.
  const std::string atKill = FlyAndKill(150);
  ASSERT_FALSE(HasFailure());
  // Settings (page 3, button 3), its page button to the second page, which has "generate
  // IGC-file only after a flight" in its second row: ticked, OK; then QUIT.
  const std::string script = kRecover + OpenMenuPage(3) +
                             "tap 43 126\nwaitwindow 60000 Automatic circle mode\n"
                             "tap 120 296\nwaitwindow 60000 generate IGC-file only after a flight\n"
                             "tap 60 70\nscreenshot ticked.png\ntap 200 296\nwaitgone Settings\n" +
                             QuitStoringTheFlight();
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, script, scratch_ / "shots", scratch_ / "output.txt"));
  // The setting is on: its box holds the tick, the box of the row above stays empty.
  const Picture ticked = ReadPng(scratch_ / "shots" / "ticked.png");
  ASSERT_EQ(ticked.width, 240);
  EXPECT_GT(DarkPixels(ticked, 9, 68, 9), 8);
  EXPECT_EQ(DarkPixels(ticked, 9, 22, 9), 0);

  const std::string log = Log();
  EXPECT_EQ(log.find("IGC file not written"), std::string::npos) << log;
  const std::vector<fs::path> stored = IgcFilesIn(device_);
  ASSERT_EQ(stored.size(), 1u) << log;
  const std::string igc = ReadFile(stored[0]);
  const std::string flight = WholeLinesOf(atKill);
  EXPECT_EQ(igc.compare(0, flight.size(), flight), 0) << igc.substr(0, 600);
  EXPECT_EQ(IgcFileFaults(igc), "");
}

TEST_F(FlightKept, ARecoveredFlightIsNamedByItsOwnDay) {
  const std::string atKill = FlyAndKill(10);
  ASSERT_FALSE(HasFailure());
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, kRecover + QuitStoringTheFlight(), scratch_ / "shots",
                                      scratch_ / "output.txt"));
  const std::vector<fs::path> stored = IgcFilesIn(device_);
  ASSERT_EQ(stored.size(), 1u) << Log();
  // The demo flight is of 15 July: whatever the clock says on the day it is stored.
  EXPECT_EQ(stored[0].filename().string(), FlightDayCode(atKill) + "x" + LoggerId(atKill) + "1.igc");
  EXPECT_EQ(IgcFileFaults(ReadFile(stored[0])), "");
}

TEST_F(FlightKept, AFlightNotStoredOnceIsStoredOnceWholeLater) {
  const std::string atKill = FlyAndKill(10);
  ASSERT_FALSE(HasFailure());
  // The nine names of the flight's day are taken; those of today too, so that the store
  // fails however the flight is named.
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const std::vector<std::string> days{FlightDayCode(atKill),
                                      DayCode(today.tm_mday, today.tm_mon + 1, today.tm_year + 1900)};
  const fs::path data = device_ / "qv_Data";
  for (const std::string& day : days)
    for (int n = 1; n <= 9; ++n) WriteFile(data / (day + "x" + LoggerId(atKill) + std::to_string(n) + ".igc"), "taken");

  // The first QUIT cannot store the flight and says so.
  const std::string failing = kRecover + QuitStoringTheFlight() +
                              "waitwindow 60000 could not be stored\nscreenshot not-stored.png\nkey 13\n";
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, failing, scratch_ / "shots1", scratch_ / "output1.txt"));
  const std::vector<std::string> told = WindowTwin(scratch_ / "shots1" / "not-stored.png");
  std::string shown;
  for (const std::string& line : told) shown += line + "\n";
  EXPECT_NE(shown.find("could not be stored"), std::string::npos) << shown;
  EXPECT_EQ(IgcFilesIn(device_).size(), 2 * 9u - (days[0] == days[1] ? 9u : 0u));

  // The pilot makes room for a ninth flight; the next start takes the flight back, and
  // QUIT stores it: once, with one L record and G records that check.
  for (const std::string& day : days) fs::remove(data / (day + "x" + LoggerId(atKill) + "9.igc"));
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, kRecover + QuitStoringTheFlight(), scratch_ / "shots2",
                                      scratch_ / "output2.txt"));
  std::vector<fs::path> stored;
  for (const fs::path& file : IgcFilesIn(device_))
    if (ReadFile(file) != "taken") stored.push_back(file);
  ASSERT_EQ(stored.size(), 1u) << Log();
  const std::string igc = ReadFile(stored[0]);
  const std::string flight = WholeLinesOf(atKill);
  EXPECT_EQ(igc.compare(0, flight.size(), flight), 0) << igc.substr(0, 600);
  EXPECT_EQ(IgcFileFaults(igc), "");
}

}  // namespace
