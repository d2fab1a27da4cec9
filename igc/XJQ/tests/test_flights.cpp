/*
 * Builds KLMN/F test files as lists of records and hands out scratch paths for them. The two
 * flights come with a finished LXJQT record but a G record of zeros; Signed writes them to a file,
 * lets KLMNFValidator read it and puts the computed security state into the G record. A test that
 * changes a record and still wants a matching signature has to call Signed after the change.
 */
#include "test_flights.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "igc/XJQ/klmnf_validator.h"
#include "igc/XJQ/validate_xjq.h"

void WriteRecords(const std::string& path, const Records& records) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& r : records) out << r << "\r\n";
}

std::string LxjqtRecord(const KDateTime& local, int32_t correction) {
  // The check byte uses the month, hour and minute of UTC, so the correction is taken off first;
  // this can change the date as well. Widening before the minus keeps the smallest int32_t from
  // overflowing.
  KDateTime start = MoveBy(local, -(long long)correction);
  char text[32];
  // %+011d gives the sign and ten digits, so 3600 becomes +0000003600, followed by two hex digits.
  std::snprintf(text, sizeof text, "LXJQT%+011d%02X", correction,
                LXJQTCheckByte(start.date.month, start.time.hour, start.time.minute, correction));
  return text;
}

Records Signed(const std::string& path, Records records) {
  WriteRecords(path, records);
  try {
    IGCReader reader(path.c_str(), 0);
    // The state is read straight after construction, so the constructor has to work through the
    // records itself. They must therefore be on disk by now.
    KLMNFValidator recorder(reader, kOwnRevision, false);
    char g[20] = "G";
    // Each step writes two digits and a terminator that the next step overwrites. Eight bytes fill
    // g[1] to g[16], with the last terminator at g[17].
    for (int i = 0; i < 8; ++i) std::snprintf(g + 1 + 2 * i, 3, "%02X", recorder.SecurityState()[i]);
    for (std::string& r : records)
      if (r[0] == 'G') r = g;
  } catch (const tString&) {
  }
  return records;
}

Records StandardFlight() {
  return {"AXJQA1234 WXYZ",
          "HFDTE260817",
          "HOPLTPILOT:Ann Example",
          "HPCCLCOMPETITIONCLASS:Club",
          "HOGTYGLIDERTYPE:LS4",
          "HFDTM100GPSDATUM:WGS84",
          "I013637REX",
          "L   launch",
          "B1101355206340N00006190WA0058000550AA",
          "E110145PEV",
          "B1101455206350N00006200WA0058000560AA",
          "B1101555206370N00006220WA0059000570AA",
          LxjqtRecord(kLocalStart, 3600),
          "G0000000000000000"};
}

Records MiniatureFlight() {
  return {"AXJQD1234 WXYZ",
          "HFDTE260817",
          "HFFXA100",
          "HFPLTPilot:Ann Example",
          "HFGTYGliderType:LS4",
          "HFGIDGliderID:D-1234",
          "HFDTM100GPSDATUM:WGS84",
          "HFRFWFirmwareVersion:WXYZD",
          "HFRHWHardwareVersion:WXYZD",
          "HFFTYFRType:Ostrel Avionics,D",
          "HFGPSReceiverTypeSerial:GPS16,12345",
          "I013637REX",
          "LXJQK03",
          "C260817110135260817000101",
          "C0000000N00000000ETAKEOFF (not defined)",
          "C5206340N00006190WSTART",
          "C5210000N00010000ETP1",
          "C0000000N00000000E",
          "C0000000N00000000ELANDING (not defined)",
          "B1101355206340N00006190WA0058500555AA",
          "E110140GCN",
          "B1101405206340N00006190WV0058500555VV",
          "B1101455206350N00006200WA0058500560AA",
          LxjqtRecord(kLocalStart, 3600),
          "G0000000000000000"};
}

namespace {

struct ScratchFiles {
  std::set<std::string> paths;
  ~ScratchFiles() {
    std::error_code ignored;
    // The error_code form reports failure without throwing, so a path that was never written does
    // no harm in this destructor.
    for (const std::string& p : paths) std::filesystem::remove(p, ignored);
  }
};

}  // namespace

std::string ScratchFile(const std::string& name) {
  // Created on the first call and destroyed at normal exit, which is when the files go. The same
  // name gives the same path within a process, so a later write replaces the earlier file.
  static ScratchFiles files;
  std::string path =
      (std::filesystem::temp_directory_path() / ("xjq_" + std::to_string(::getpid()) + "_" + name)).string();
  files.paths.insert(path);
  return path;
}
