#include "flight_downloader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/last_error.h"
#include "base/ticks_time.h"
#include "error_reporter.h"
#include "progress_dialog.h"
#include "recorder_port.h"
#include "signed_file_validator.h"

namespace {

unsigned HexOf(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  unsigned v = 0;
  for (size_t i = from; i < to && i < bytes.size(); ++i) {
    int c = bytes[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0;
    v = v * 16 + static_cast<unsigned>(d);
  }
  return v;
}

void ReportErrno() {
  SetLastError(errno == EACCES || errno == EROFS || errno == EPERM ? ERROR_ACCESS_DENIED
               : errno == ENOSPC                                  ? ERROR_DISK_FULL
                                                                  : ERROR_PATH_NOT_FOUND);
  ReportSystemError(nullptr);
}

}  // namespace

void FlightDownloader::Abort() {
  std::string ignored;
  port_.Transact("f0200000000Nn", ignored, 5, 100, 500, 'A');
}

void FlightDownloader::SelectFlight(const DownloadSettings& s) {
  if (s.flight >= 512 || s.interval < 1 || s.interval > 20 || s.nearInterval < 1 || s.nearInterval > 20 ||
      s.radius > 10)
    throw kMsgFlightNotAvailable;
  char command[32];
  std::snprintf(command, sizeof command, "f%04X%02X%02X%02X%cn", s.flight, s.radius, s.interval, s.nearInterval,
                s.option ? 'Y' : 'N');
  std::vector<uint8_t> reply;
  if (!port_.TransactBinary(command, reply, 1, false, 5, 100, 1500, 0)) throw kMsgTimeout;
  if (reply[0] == 'Q') return;
  if (reply[0] == 'O') throw kMsgFlightNotAvailable;
  throw kMsgInvalidResponse;
}

int FlightDownloader::ReadProgressValue() {
  std::vector<uint8_t> reply;
  if (!port_.TransactBinary("p", reply, 7, true, 5, 100, 0, 0)) return -1;
  return static_cast<int>(HexOf(reply, 1, 7) >> 16 & 0xFF);
}

unsigned FlightDownloader::PollProgress() {
  std::vector<uint8_t> reply;
  if (!port_.TransactBinary("p", reply, 7, true, 5, 100, 0, 0)) throw kMsgTimeout;
  return HexOf(reply, 3, 7);
}

void FlightDownloader::WaitLoop(const std::string& title, int start, int limit) {
  progress_.Create(title, nullptr);
  int counter = start;
  bool cancelled = false;
  while (counter < limit) {
    if (!progress_.Update(counter - start)) {
      cancelled = true;
      break;
    }
    int value = ReadProgressValue();
    if (value < 0) {
      progress_.Destroy(nullptr);
      throw kMsgTimeout;
    }
    counter = value;
    if (counter < limit) Sleep(200);
  }
  progress_.Destroy(nullptr);
  if (cancelled) throw kMsgAborted;
}

void FlightDownloader::Transfer(bool sealed, int modelType, std::vector<std::string>& list) {
  unsigned total = PollProgress();
  list.clear();
  // A sealed file ends in the MD5 line and two G records, an unsealed one in the MD5 line:
  // a smaller total (0 included) is no file of this recorder, and writing an empty file
  // would replace whatever lay at the target.
  if (total < (sealed ? 3u : 1u)) throw kMsgInvalidResponse;
  progress_.Create("Transferring " + fileName_ + "...", nullptr);
  unsigned block = modelType == 2 ? 100 : 1;
  unsigned body = total - (sealed ? 3 : 1);
  unsigned full = body / block;
  unsigned rest = body % block;
  unsigned index = 0;
  unsigned j = 0;
  int failedPasses = 0;
  bool cancelled = false;
  while (failedPasses < 3 && j < full + 4) {
    unsigned wanted = j < full ? block : j == full ? rest : j == full + 1 ? 1 : sealed ? 1 : 0;
    unsigned readMs = sealed && j == full + 2 ? 1500 : 500;
    if (!progress_.Update(static_cast<int>(static_cast<unsigned long long>(index) * 100 / total))) {
      cancelled = true;
      break;
    }
    char command[16];
    std::snprintf(command, sizeof command, "g%04X%02X", index, wanted);
    std::vector<std::string> got;
    if (!port_.TransactLines(command, got, wanted, 5, 100, readMs, 0)) {
      progress_.Destroy(nullptr);
      throw kMsgTimeout;
    }
    if (j == full + 1) {
      const std::string& line = got[0];
      if (line.rfind("LPLTMD5", 0) == 0 && validator_.CheckDigest(list, line.substr(7))) {
        index += wanted;
        ++j;
      } else {
        list.clear();
        index = 0;
        j = 0;
        ++failedPasses;
      }
    } else {
      list.insert(list.end(), got.begin(), got.end());
      index += wanted;
      ++j;
    }
  }
  progress_.Destroy(nullptr);
  if (cancelled) throw kMsgAborted;
  if (failedPasses >= 3) throw kMsgTransferFailed;
  char command[16];
  std::snprintf(command, sizeof command, "g%04X%02X", total, 1u);
  std::vector<std::string> ignored;
  port_.TransactLines(command, ignored, 1, 5, 100, 0, 'L');
}

bool FlightDownloader::Run(const DownloadSettings& settings, const std::string& path, bool sealed, int modelType,
                           bool& busy) {
  lastMessage_ = 0;
  if (path.empty()) {
    lastMessage_ = kMsgNoFileName;
    ReportErrorId(kMsgNoFileName);
    return false;
  }
  size_t slash = path.find_last_of("\\/");
  fileName_ = slash == std::string::npos ? path : path.substr(slash + 1);
  folder_ = slash == std::string::npos ? std::string() : path.substr(0, slash);
  // The target must be writable before the recorder is asked for anything; the lines go to
  // a temporary file beside it, so an existing file survives any failure.
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) {
    ReportErrno();
    lastMessage_ = -1;
    return false;
  }
  std::string temp = path + ".part";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (!out) {
    ReportErrno();
    lastMessage_ = -1;
    return false;
  }
  busy = true;
  port_.SetKeepOpen(true);
  int failure = 0;
  try {
    SelectFlight(settings);
    WaitLoop("Assembling " + fileName_ + "...", 0, 100);
    WaitLoop((sealed ? "Creating G-Record of " : "Creating Hash of ") + fileName_ + "...", 100, 201);
    std::vector<std::string> lines;
    Transfer(sealed, modelType, lines);
    for (const std::string& line : lines) out << line << "\r\n";
    out.flush();
    out.close();
    if (!out) {
      errno = ENOSPC;
      throw -1;
    }
    fs::rename(temp, path, ec);
    if (ec) {
      errno = ec.value();
      throw -1;
    }
  } catch (int id) {
    failure = id;
  }
  busy = false;
  if (failure == 0) {
    port_.SetKeepOpen(false);
    return true;
  }
  lastMessage_ = failure;
  if (failure == kMsgAborted)
    Abort();
  else if (failure == -1)
    ReportErrno();
  else
    ReportErrorId(failure);
  out.close();
  fs::remove(temp, ec);
  port_.SetKeepOpen(false);
  return false;
}
