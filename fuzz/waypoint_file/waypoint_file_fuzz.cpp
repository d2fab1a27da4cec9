// Turnpoint and airport files come from the user's storage card, written by this program,
// by other glide computers or by hand. Any content must load without a fault, store only
// records with a position on the earth, and never overfill the store.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../common/pocket_device.h"
#include "pocket/flight/waypoint_store.h"

namespace fs = std::filesystem;
using fuzzing::Check;

const fs::path& Device() { return fuzzing::PocketDevice("waypoint_fuzz"); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = Device();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(root / "qv_Data" / "airport.txt", std::ios::binary | std::ios::trunc) << input;
  std::ofstream(root / "qv_Data" / "turnpoint.txt", std::ios::binary | std::ios::trunc) << input;

  static std::unique_ptr<CWaypoint> store = std::make_unique<CWaypoint>();
  store->Load(L"airport.txt", TRUE);
  const int airports = store->GetCount();
  store->Load(L"turnpoint.txt", FALSE);
  Check(store->GetAirportCount() == airports);
  // What the turnpoint writer keeps in the file are waypoint lines and comments only, each a
  // line of the file that gave no record.
  const CWaypoint::FileReport& report = store->LastFileReport();
  Check(report.notReadKept <= report.notRead.count && report.notRead.count <= report.contentLines);
  for (const auto* lines : {&store->KeptHeadLines(), &store->KeptLines()})
    for (const CString& line : *lines) Check(line.Left(2) == L"1;" || line.Left(1) == L"*");
  Check(store->GetCount() >= airports && store->GetCount() <= CWaypoint::kMaxWaypoints);
  store->SortAndMerge();
  for (int i = 0; i < store->GetCount(); ++i) {
    const SWaypoint& w = (*store)[i];
    Check(std::isfinite(w.latitude) && std::fabs(w.latitude) <= 1.5708f);
    Check(std::isfinite(w.longitude) && std::fabs(w.longitude) <= 3.1416f);
    Check(!w.name.IsEmpty());
    Check(w.kind <= kWaypointOther);
  }
  float distance = 0;
  const int nearest = store->FindNearest(0.8f, 0.2f, distance);
  Check(nearest < store->GetCount());
  return 0;
}
