// One flight (identity texts, date, declared task, fixes) written as an IGC flight file,
// optionally followed by G lines holding MD5 digests of the file's contents: one digest per
// 500 counted lines (lines that are not empty and start with neither "L" nor "G").
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "Sorvane/src/FileIO/FlightObjects.h"

class CStdioFile;

struct IGCFix {
  float latitude = 0;   // degrees, north positive
  float longitude = 0;  // degrees, east positive
  int time = 0;         // seconds from midnight of the flight date
  int pressureAltitude = 0;
  int gpsAltitude = 0;
  int valid = 0;
  int engineNoise = 0;
};

class CIGCFlight {
 public:
  explicit CIGCFlight(bool gLines);
  virtual ~CIGCFlight() = default;

  // Writes the records; with the G-line flag the file is closed, read back and reopened for
  // appending the G lines, and left open for writing at its end. File errors throw
  // CFileException.
  void WriteIGC(CStdioFile& igc);
  // Creates the file, writes it and closes it; false (never an exception) when it failed.
  bool WriteToFile(const std::string& path);
  int GetDuration() const;

  std::vector<IGCFix> fixes;
  std::vector<CTpObject> task;  // takeoff, start, turnpoints, finish, landing
  std::tm date{};               // the flight date (day, month, year)
  std::string pilot, gliderType, recorderType, recorderSerial, gliderId, competitionId, competitionClass;
  bool gLines;
};

// Three characters: last digit of the year, month and day as base-36 digits.
std::string MakeIgcDateCode(const std::tm& date);
// The date at 12:00 of the most recent year whose last digit matches, at most 9 years back
// from currentYear.
std::tm ParseIgcDateCode(const std::string& code, int currentYear);
std::tm ParseIgcDateCode(const std::string& code);

// The identification used in the A record when the recorder serial is not set: derived from
// the computer's name, 0 to 46656 ("0" to "1000" in base 36).
std::string ComputerIdBase36();
std::string ToBase36(long value);
