// demo-data FOLDER: lays out the demo device folder that the run command uses.
// demo-data --flight FILE: writes the demo flight (an IGC file for the replay).
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tools/demo-data/demo_device.h"
#include "tools/demo-data/demo_flight.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--flight") == 0) {
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << demo::DemoFlightIgc();
    out.close();
    if (!out) {
      std::fprintf(stderr, "demo-data: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo-data DEVICE-FOLDER\n       demo-data --flight IGC-FILE\n");
    return 2;
  }
  return demo::WriteDemoDevice(argv[1], 512) ? 0 : 1;
}
