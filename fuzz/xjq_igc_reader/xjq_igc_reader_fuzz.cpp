// IGC files handed to the validation library come from anywhere. Whatever the bytes, the
// reader delivers only lines of the IGC character set, at most 76 characters, with rising
// line numbers, and reaches the end; a whole validation ends in a verdict or a reason, never
// in a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "igc/XJQ/igc_reader.h"
#include "igc/XJQ/validate_xjq.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "xjq_igc_reader: %s\n", what);
    std::abort();
  }
}

void ReadThrough(const char* path, int mode, bool separators, size_t size) {
  try {
    IGCReader reader(path, mode);
    reader.setAllowSeparators(separators);
    int last = 0;
    size_t calls = 0;
    for (reader.next(); !reader.isAtEnd(); reader.next()) {
      Check(++calls <= size + 1, "more lines than bytes");
      Check(reader.lineNumber() > last, "line numbers do not rise");
      last = reader.lineNumber();
      const char* line = reader.getCurrentLine();
      size_t length = std::strlen(line);
      Check(length > 0 && length <= size_t(IGCReader::kMaxLine + (mode == 1 ? 2 : 0)), "line length");
      size_t visible = mode == 1 ? length - 2 : length;
      for (size_t i = 0; i < visible; ++i) {
        unsigned char c = (unsigned char)line[i];
        Check((IsIgcChar(c) && c != '\r' && c != '\n') || (separators && (c == ',' || c == '*')),
              "character outside the set");
      }
      Check(line[visible - 1] != ' ', "trailing blank kept");
    }
  } catch (const tString&) {
  }
}

// The input's file, one per process, removed when the process ends.
struct InputFile {
  std::string path =
      (std::filesystem::temp_directory_path() / ("xjq_fuzz_" + std::to_string(::getpid()) + ".igc")).string();
  ~InputFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const InputFile input;
  const std::string& path = input.path;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  for (int mode : {0, 1})
    for (bool separators : {false, true}) ReadThrough(path.c_str(), mode, separators, size);
  tVector<tString> warnings;
  try {
    ValidateXJQ(path.c_str(), warnings);
  } catch (const tString&) {
  }
  return 0;
}
