// Warning boxes captioned "Error": texts from the library's string table (the ids double as
// the download and validation error codes) or the system's text for the last error.
#pragma once

#include <functional>
#include <string>

#include "ui/window_api.h"

// String ids of the library; thrown as int inside a download or validation.
constexpr int kMsgNoRecorder = 4003;
constexpr int kMsgNoFileName = 4004;
constexpr int kMsgTooLarge = 4005;
constexpr int kMsgFlightNotAvailable = 4006;
constexpr int kMsgTimeout = 4007;
constexpr int kMsgAborted = 4008;
constexpr int kMsgInvalidResponse = 4009;
constexpr int kMsgNoGRecord = 4010;
constexpr int kMsgInvalidGRecord = 4011;
constexpr int kMsgInvalidKeyRecord = 4012;
constexpr int kMsgNoKeyRecord = 4013;
constexpr int kMsgValidationFailed = 4014;
constexpr int kMsgTransferFailed = 4015;
constexpr int kMsgCouldNotLoad = 4016;
constexpr int kMsgNotOurFile = 4017;
constexpr int kMsgWrongSerial = 4018;

// The text of a string id; empty for an id the library does not have.
std::string MessageText(int id);

class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
};

void SetReportOwner(HWND owner);
HWND ReportOwner();
void ReportError(const std::string& text);
// The system's text for the calling thread's last error; the name is not shown.
void ReportSystemError(const char* name);
void ReportErrorId(int id);

// Every text shown, in order, for whoever watches (tests); none by default.
void SetReportObserver(std::function<void(const std::string&)> observer);
