// The library's one module state: owner window, port, progress dialog, flight directory,
// downloader, validator, the busy flag of a running download, the seal state and model
// type of the last identify.
#pragma once

#include <string>

#include "ui/window_api.h"
#include "error_reporter.h"
#include "flight_directory.h"
#include "flight_downloader.h"
#include "progress_dialog.h"
#include "recorder_port.h"
#include "signed_file_validator.h"

struct RecorderSession {
  HWND owner = nullptr;
  ErrorReporter reporter;
  RecorderPort port;
  ProgressDialog progress;
  SignedFileValidator validator;
  FlightDirectory directory{port, validator};
  FlightDownloader downloader{port, progress, validator};
  bool busy = false;
  int SealState = 0;  // 0 not identified, 1 sealed, 2 security error, 3 unsealed
  int ModelType = 0;  // 0 not identified, 1 lower-case seal letter, 2 upper-case

  // One "i" exchange; on success the seal state and model type follow the reply.
  bool Identify(int tries, unsigned pauseMs, std::string* identity);
};

RecorderSession& Session();
