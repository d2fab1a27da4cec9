// The recorder's flight list, read one entry at a time, and the '|'-separated directory
// lines that the host lists (also built from an IGC file on disk).
//
// Directory reply ("l%04X", 124 data bytes):
//   offset len  field                      offset len  field
//   0      8    file name                  92     4    competition id
//   8      6    date YYMMDD                96     16   competition class
//   14     6    start HHMMSS               112    4    record number (hex)
//   20     6    end HHMMSS                 116    2    turn-point radius (hex)
//   26     32   pilot                      118    2    fix interval (hex)
//   58     24   second text                120    2    near-turn-point interval (hex)
//   82     10   third text                 122    1    option flag, 'Y' for set
#pragma once

#include <map>
#include <memory>
#include <string>

class RecorderPort;
class SignedFileValidator;

struct FlightEntry {
  std::string fileName;
  unsigned year = 0, month = 0, day = 0;
  unsigned startHour = 0, startMinute = 0, startSecond = 0;
  unsigned endHour = 0, endMinute = 0, endSecond = 0;
  std::string pilot, secondText, thirdText, competitionId, competitionClass;
  unsigned recordNumber = 0;
  unsigned radius = 0;
  unsigned nearInterval = 1;
  unsigned interval = 1;
  bool option = false;
};

// Length of the text, 0 when the pattern breaks the rules or the text would reach the limit.
size_t FormatDuration(long seconds, std::string& out, const std::string& pattern, size_t limit);

class FlightDirectory {
 public:
  static constexpr unsigned kFlights = 512;
  static constexpr size_t kReplySize = 124;

  FlightDirectory(RecorderPort& port, SignedFileValidator& validator) : port_(port), validator_(validator) {}
  virtual ~FlightDirectory() = default;

  bool ReadEntry(unsigned flight);
  bool FormatEntry(unsigned flight, std::string& out);
  bool FormatEntryAllData(unsigned flight, std::string& out);
  bool ParseIgcFile(const std::string& path, std::string& out);
  const FlightEntry* Find(unsigned flight) const;
  // Fills an entry from a reply (tests and ReadEntry).
  static FlightEntry ParseReply(const unsigned char* reply);

 private:
  RecorderPort& port_;
  SignedFileValidator& validator_;
  std::map<unsigned, std::unique_ptr<FlightEntry>> entries_;
};
