// Replayed IGC files come from the storage card: written by this program, by other
// recorders or by hand, possibly cut off. Any content must replay without a fault, hand out
// only positions on the earth with times that never run backwards, and reach its end.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../common/pocket_device.h"
#include "pocket/core/number_helpers.h"
#include "pocket/position/igc_reader.h"

namespace fs = std::filesystem;
using fuzzing::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = fuzzing::PocketDevice("igc_reader_fuzz");
  std::ofstream(root / "qv_Data" / "replay.igc", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  CIgcFile reader(L"\\qv_Data\\replay.igc");
  Check(reader.Open(kModeRead | kShareDenyWrite, FALSE));
  reader.Reset();
  for (int pass = 0; pass < 2; ++pass) {
    int lastTime = -1;
    // Every call consumes at least one line, so the file ends within its line count.
    for (size_t call = 0; call <= size + 2 && reader.GetState() != kLineEof; ++call) {
      int time = 0, noFix = 0;
      double lat = 0, lon = 0;
      short baro = 0, gps = 0;
      reader.GetNextFix(time, lat, lon, noFix, baro, gps);
      if (noFix) continue;
      Check(std::isfinite(lat) && std::fabs(lat) <= kPi / 2);
      Check(std::isfinite(lon) && std::fabs(lon) <= kPi);
      Check(time >= 0 && time >= lastTime);
      lastTime = time;
    }
    Check(reader.GetState() == kLineEof);
    reader.Rewind();
  }
  return 0;
}
