// demo-data FOLDER: lays out the demo device folder that the run command uses.
// demo-data --flight FILE: writes the demo flight (an IGC file for the replay).
// demo-data --nmea FILE: writes the demo flight as GPS sentences (a "\NMEA.txt" test file).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/demo-data/demo_device.h"
#include "tools/demo-data/demo_flight.h"
#include "tools/demo-data/demo_navdata.h"
#include "tools/demo-data/demo_nmea.h"

namespace {

int WriteFile(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "demo-data: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  static const char kUsage[] =
      "usage: demo-data DEVICE-FOLDER\n       demo-data --flight IGC-FILE\n       demo-data --nmea NMEA-FILE\n";
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--flight") == 0) return WriteFile(argv[2], demo::DemoFlightIgc());
  if (argc == 3 && std::strcmp(argv[1], "--nmea") == 0) return WriteFile(argv[2], demo::DemoFlightNmea());
  // An option is never taken for a folder name (a mistyped option would become a folder).
  if (argc != 2 || argv[1][0] == '-') {
    if (argc >= 2 && argv[1][0] == '-') std::fprintf(stderr, "demo-data: unknown option %s\n", argv[1]);
    std::fputs(kUsage, stderr);
    return 2;
  }
  const bool device = demo::WriteDemoDevice(argv[1], 512);
  const bool navigation = demo::WriteDemoNavData(argv[1]);
  return device && navigation ? 0 : 1;
}
