// The recovery file is read back at start-up after a crash, a reset or an empty battery:
// it may end anywhere, hold half-written lines, zeros or anything a damaged card returns.
// Any content must be read without a fault, store only positions on the earth within the
// store's capacity, and leave the file ready to be continued on a line of its own.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../common/pocket_device.h"
#include "pocket/position/fixes.h"
#include "pocket/position/recorder_links.h"
#include "pocket/position/recovery_file.h"
#include "ui/window_api.h"

namespace fs = std::filesystem;
using fuzzing::Check;

namespace {
// The pilot always wants the flight back; nothing else is wired.
struct RecoverLinks : CNullRecorderLinks {
  int AskYesNo(const CString&) override { return IDYES; }
  void ShowError(const CString&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = fuzzing::PocketDevice("recovery_fuzz");
  const fs::path file = root / "qv_Prog" / "Rec.txt";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  static RecoverLinks links;
  SetRecorderLinks(&links);
  static std::unique_ptr<CFixes> fixes = std::make_unique<CFixes>();
  fixes->Reset();
  CRecoveryFile rec(L"\\qv_Prog\\Rec.txt");
  Check(rec.Open(CRecoveryFile::kOpenMode, TRUE));
  rec.pFixes = fixes.get();
  const int lines = rec.Recover();
  Check(lines >= 0);
  Check(fixes->iLastFix < FIX_CAPACITY);
  Check(fixes->iLastFix < lines || fixes->iLastFix == -1);
  for (int i = 0; i <= fixes->iLastFix; ++i) {
    Check(std::isfinite(fixes->dLat[i]) && std::fabs(fixes->dLat[i]) <= 1.5708);
    Check(std::isfinite(fixes->dLon[i]) && std::fabs(fixes->dLon[i]) <= 3.1416);
  }
  // The continuing flight starts on a line of its own.
  const float climb = 0;
  const int32_t noWind = 0;
  rec.WriteBRecord(36000, 0.8, 0.2, 500, 500, climb, climb, noWind);
  rec.Close();
  std::ifstream in(file, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The record just written: 41 characters and CR LF, after a line end.
  const size_t recordSize = 43;
  if (fixes->iLastFix >= 0 && size < 4000) {
    Check(after.size() >= recordSize && after.compare(after.size() - recordSize, 7, "B100000") == 0);
    Check(after.compare(after.size() - 2, 2, "\r\n") == 0);
    const size_t before = after.size() - recordSize;
    Check(before == 0 || after[before - 1] == '\n' || after[before - 1] == '\r');
  }
  SetRecorderLinks(nullptr);
  return 0;
}
