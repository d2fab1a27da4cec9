// One recording of a FLARM's flight memory as its record info describes it: the text
// "name|YYYY-MM-DD|HH:MM:SS start|HH:MM:SS duration|text|text|text".
#pragma once

#include <string>
#include <vector>

namespace flarm {

struct FlarmFlightBookEntry {
  int record = 0;
  std::string fileName;  // at most 14 characters
  int year = 0, month = 0, day = 0;
  int startHour = 0, startMinute = 0, startSecond = 0;
  // Start plus duration with the hour taken modulo 24: the flight list shows a flight past
  // midnight ending on its start date. Only the list shows it; the IGC file is the device's.
  int endHour = 0, endMinute = 0, endSecond = 0;
  std::string texts[3];  // at most 99 characters each
};

// Fills `entry` from the record info of recording `record`. Fields that do not parse stay 0
// or empty, as the device gave them.
void ParseFlarmRecordInfo(int record, const std::string& info, FlarmFlightBookEntry& entry);

using FlarmFlightBook = std::vector<FlarmFlightBookEntry>;

}  // namespace flarm
