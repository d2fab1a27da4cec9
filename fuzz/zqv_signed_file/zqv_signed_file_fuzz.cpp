// The recorder library's readers of outside input: an IGC file through the signature check
// and the directory's file line, and the first 124 bytes as a directory reply.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "igc/ZQV/flight_directory.h"
#include "igc/ZQV/recorder_port.h"
#include "igc/ZQV/signed_file_validator.h"

namespace {

std::string TempPath(const char* stem) { return "/tmp/" + std::string(stem) + std::to_string(getpid()); }

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  // A made-up odd 512-bit modulus in every row, so that the arithmetic runs on any serial.
  std::string row(64, '\x5A');
  row[0] = '\xC3';
  row[63] = '\x01';
  std::ofstream table(TempPath("zqv_fuzz_keys"), std::ios::binary);
  for (int i = 0; i < 1000; ++i) table << row;
  SignedFileValidator::SetKeyTableFile(TempPath("zqv_fuzz_keys"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  std::string path = TempPath("zqv_fuzz_igc");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SignedFileValidator validator;
  validator.ValidateQuietly(path);
  RecorderPort port;
  FlightDirectory directory(port, validator);
  std::string line;
  directory.ParseIgcFile(path, line);
  unsigned char reply[FlightDirectory::kReplySize] = {};
  for (size_t i = 0; i < size && i < sizeof reply; ++i) reply[i] = data[i];
  FlightDirectory::ParseReply(reply);
  std::remove(path.c_str());
  return 0;
}
