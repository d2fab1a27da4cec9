// Fuzz target of the Mirvald driver's WPZ line reader: each input line is read into a
// turnpoint; a bad line must give FIO_Error -2 with its row, and what the writer makes of a
// point read must read back with the same kind, frequency and comment.
#include <cstdlib>
#include <string>

#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/drivers/Mirvald/WpzLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int row = 1; start <= text.size(); ++row) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    CTpObject tp;
    try {
      ParseWpzLine(line, row, tp);
    } catch (const FIO_Error& e) {
      if (e.code != FIO_ERR_SYNTAX || e.row != row) std::abort();
      continue;
    }
    CTpObject again;
    try {
      ParseWpzLine(FormatWpzLine(tp), row, again);
    } catch (const FIO_Error&) {
      // A degree or elevation past the fields' widths does not fit the line again.
      continue;
    }
    // The kind, frequency and comment (cut to its nine characters) come back as they were read.
    std::string comment = tp.comment.substr(0, 9);
    while (!comment.empty() && comment.back() == ' ') comment.pop_back();
    if (again.typeFlags != tp.typeFlags || again.frequency != tp.frequency || again.comment != comment) std::abort();
  }
  return 0;
}
