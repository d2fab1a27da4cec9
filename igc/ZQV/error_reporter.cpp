#include "error_reporter.h"

#include <map>

#include "base/codepage.h"
#include "base/error_text.h"
#include "base/last_error.h"
#include "ui/message_box.h"

namespace {

HWND gOwner = nullptr;
std::function<void(const std::string&)> gObserver;

const std::map<int, const char*>& StringTable() {
  static const std::map<int, const char*> table = {
      {4003, "No Varnesto Flightrecorder connected!"},
      {4004, "No IGC filename selected"},
      {4005, "The IGC file would be larger than 1.4 MB,\nplease select an interval > 1 sec"},
      {4006, "The selected flight is not available"},
      {4007, "Connection Timeout"},
      {4008, "Aborted"},
      {4009, "Invalid Responce"},
      {4010, "No G-Record"},
      {4011, "Invalid G-Record"},
      {4012, "Invalid Public Key Record"},
      {4013, "No Public Key Record"},
      {4014, "Validation Failed"},
      {4015, "Transfer Failed"},
      {4016, "Could not load IGC file"},
      {4017, "No Varnesto IGC file"},
      {4018, "Valitation Failed (Wrong Serial)\n(Maybe old version of DLL)"},
  };
  return table;
}

}  // namespace

std::string MessageText(int id) {
  auto it = StringTable().find(id);
  return it == StringTable().end() ? std::string() : it->second;
}

void SetReportOwner(HWND owner) { gOwner = owner; }
HWND ReportOwner() { return gOwner; }
void SetReportObserver(std::function<void(const std::string&)> observer) { gObserver = std::move(observer); }

void ReportError(const std::string& text) {
  if (gObserver) gObserver(text);
  std::wstring wide(text.begin(), text.end());
  MessageBox(gOwner, wide.c_str(), L"Error", MB_OK | MB_ICONWARNING);
}

void ReportSystemError(const char* /*name*/) {
  const wchar_t* text = platform::SystemErrorText(GetLastError());
  std::string narrow;
  if (text)
    for (const wchar_t* p = text; *p; ++p) narrow += static_cast<char>(*p < 256 ? *p : '?');
  else
    narrow = "Unknown error";
  ReportError(narrow);
}

void ReportErrorId(int id) { ReportError(MessageText(id)); }
