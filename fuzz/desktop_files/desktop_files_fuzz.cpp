// Fuzz target of the desktop drivers' file readers: the first byte chooses the reader, the
// rest is the file (images are padded with zero bytes to their size).
//   0: DA4 turnpoint and route image, every slot decoded
//   1: LO4 flight ring, every flight written as IGC
//   2: text lines and tokens
// Every failure must be a reported FIO_Error, never a crash or a hang.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/FileTokenizer.h"
#include "Sorvane/src/FileIO/LXFileImage.h"
#include "kernel/desktop_folder.h"
#include "kernel/path_namespace.h"
#include "mfc/file.h"

namespace {

std::string gRoot;

void RemoveDesktop() {
  std::error_code ec;
  std::filesystem::remove_all(gRoot, ec);
}

// A scratch desktop whose drive C: holds the files the readers open; removed at exit.
std::string SetUpDesktop() {
  std::string& root = gRoot;
  if (!root.empty()) return root;
  char pattern[] = "/tmp/sorvane-fuzz-desk-XXXXXX";
  if (!mkdtemp(pattern)) abort();
  root = pattern;
  std::atexit(RemoveDesktop);
  std::filesystem::create_directories(root + "/C");
  platform::SetDesktopRoot(root);
  platform::SetProcessNamespace(platform::PathNamespace::Desktop);
  return root;
}

void WriteInput(const std::string& root, const uint8_t* data, size_t size) {
  std::ofstream(root + "/C/input.bin", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string root = SetUpDesktop();
  const int mode = data[0] % 3;
  ++data, --size;
  CLXFileImage img;
  try {
    if (mode == 0) {
      std::memcpy(img.DA4(), data, std::min<size_t>(size, CLXFileImage::kDA4Size));
      for (int slot = 0; slot < CLXFileImage::kTpSlots; ++slot) {
        CTpObject tp;
        try {
          img.DecodeTP(slot, tp);
        } catch (const FIO_Error&) {
        }
      }
      for (int r = 0; r < CLXFileImage::kRouteSlots; ++r) {
        CRteObject route;
        try {
          if (img.DecodeRoute(r, route)) img.EncodeRoute(r, route);
        } catch (const FIO_Error&) {
        }
      }
    } else if (mode == 1) {
      std::memcpy(img.LO4(), data, std::min<size_t>(size, CLXFileImage::kLO4Size));
      if (img.FirstFlight()) {
        CStdioFile out;
        if (!out.Open(L"C:\\out.igc", CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return 0;
        LXFlightSummary summary;
        for (int n = 0; n < 100 && img.FlightToIGC(out, summary, n % 2 == 0) == 1; ++n) {
        }
      }
    } else {
      WriteInput(root, data, size);
      CFile file(L"C:\\input.bin", CFile::modeRead);
      CFileTokenizer lines(&file);
      std::string text;
      // The file's first byte (when it has one) picks the line mode.
      const bool lineMode = size > 0 && (data[0] & 1);
      while (lines.ReadLine(text, 80, lineMode)) {
      }
      file.SeekToBegin();
      CFileTokenizer tokens(&file);
      for (int n = 0; n < 10000 && tokens.NextToken(text); ++n) {
        if (n % 7 == 0) tokens.UngetToken(), tokens.NextToken(text);
      }
    }
  } catch (const FIO_Error&) {
  } catch (const CFileException&) {
  }
  return 0;
}
