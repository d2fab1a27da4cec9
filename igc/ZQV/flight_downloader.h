// Downloads one flight: selects it with the chosen fix intervals, waits while the recorder
// assembles the IGC file and its security record, fetches the lines, proves them against
// the recorder's MD5 line and only then writes the file. The lines go to a temporary file
// beside the target, which replaces the target once complete, so a failed or cancelled
// download leaves an existing file as it was.
#pragma once

#include <string>
#include <vector>

class RecorderPort;
class ProgressDialog;
class SignedFileValidator;

struct DownloadSettings {
  unsigned flight = 0;
  unsigned radius = 0;
  unsigned interval = 1;
  unsigned nearInterval = 1;
  bool option = false;
};

class FlightDownloader {
 public:
  FlightDownloader(RecorderPort& port, ProgressDialog& progress, SignedFileValidator& validator)
      : port_(port), progress_(progress), validator_(validator) {}
  virtual ~FlightDownloader() = default;

  // sealed: SealState 1; modelType 2 fetches 100 lines per request.
  bool Run(const DownloadSettings& settings, const std::string& path, bool sealed, int modelType, bool& busy);
  // The message id of the last failed Run (0 after success); shown already.
  int LastMessage() const { return lastMessage_; }

 private:
  void SelectFlight(const DownloadSettings& s);
  void WaitLoop(const std::string& title, int start, int limit);
  void Transfer(bool sealed, int modelType, std::vector<std::string>& lines);
  unsigned PollProgress();
  int ReadProgressValue();
  void Abort();

  RecorderPort& port_;
  ProgressDialog& progress_;
  SignedFileValidator& validator_;
  std::string fileName_;
  std::string folder_;
  int lastMessage_ = 0;
};
