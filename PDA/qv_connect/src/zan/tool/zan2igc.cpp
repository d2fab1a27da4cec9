// zan2igc: converts raw GP940/941 flights (".ZAN") into IGC files.
//
//   zan2igc [-q] [-o OUTPUT.igc] FLIGHT.ZAN
//
// Without -o the IGC file is written beside the input with the extension ".igc". Damaged
// values in the raw file are reported on standard error (unless -q) and the conversion goes
// on. Exit status: 0 written, 1 not converted, 2 bad command line.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "PDA/qv_connect/src/zan/conv_mirvald.h"

namespace {

void Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [-q] [-o OUTPUT.igc] FLIGHT.ZAN\n"
               "  -o OUTPUT.igc  the IGC file to write (default: beside FLIGHT.ZAN, extension .igc)\n"
               "  -q             do not report damaged values of the raw file\n",
               program);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path output;
  bool quiet = false;
  int option;
  opterr = 0;
  while ((option = getopt(argc, argv, "qo:h")) != -1) {
    switch (option) {
      case 'q': quiet = true; break;
      case 'o': output = optarg; break;
      case 'h': Usage(argv[0]); return 0;
      default: Usage(argv[0]); return 2;
    }
  }
  if (optind + 1 != argc) {
    Usage(argv[0]);
    return 2;
  }
  const std::filesystem::path input = argv[optind];
  CConvMirvald converter;
  converter.SetLogSink([&](int level, const std::string& text) {
    if (level <= 100 && !quiet) std::fprintf(stderr, "%s: %s\n", input.string().c_str(), text.c_str());
  });
  if (!converter.ConvertToIGC(input, output)) {
    if (quiet) std::fprintf(stderr, "%s: not converted\n", input.string().c_str());
    return 1;
  }
  if (converter.IsDamaged() && !quiet)
    std::fprintf(stderr, "%s: damaged values were converted as read\n", input.string().c_str());
  std::printf("%s\n", output.string().c_str());
  return 0;
}
