// The recorder IGC DLL export set. Only identification, the icon, the owner window and ValidateLog do
// real work; the recorder functions exist so that the set is complete.
#include <cstring>

#include "ui/icons.h"

#include "igc/XJQ/library_icon.h"
#include "igc/XJQ/message_lines.h"
#include "igc/XJQ/validate_xjq.h"

#define XJQ_EXPORT extern "C" __attribute__((visibility("default")))

using xjq::Module;
using xjq::ShowErrorMessage;

XJQ_EXPORT int IdentifyDLL(char* buffer, int length) {
  if (length <= 0 || !buffer) return 0;
  buffer[length - 1] = 0;
  const char* pieces[] = {"XJQ|Ostrel Avionics|Lumen Recorder & KLMN Recorders|", kOwnRevision, "||IGC"};
  int used = 0;
  for (const char* piece : pieces)
    for (const char* p = piece; *p && used < length - 1; ++p) buffer[used++] = *p;
  buffer[used] = 0;
  return int(std::strlen(buffer));
}

XJQ_EXPORT void InitializeDLL(HWND__* owner, int quiet) {
  Module().owner = owner;
  Module().quiet = quiet;
}

XJQ_EXPORT void SetWindowDLL(HWND__* owner) { Module().owner = owner; }

XJQ_EXPORT void* LoadIconDLL() {
  xjq::RegisterLibraryIcon();
  return LoadIcon(nullptr, MAKEINTRESOURCE(xjq::kLibraryIcon));
}

XJQ_EXPORT int KeepAwakeIntervalDLL() { return 0; }
XJQ_EXPORT int UseSerialOptionsDLL() { return 0; }

XJQ_EXPORT int SerialOptionsDLL() {
  ShowErrorMessage("Routine SerialOptionsDLL not supported.");
  return -1;
}

XJQ_EXPORT int SerialConnectFR(const char*) {
  ShowErrorMessage("Routine SerialConnectFR not supported in this DLL version.");
  return 0;
}

XJQ_EXPORT int KeepAwakeFR() { return 0; }

XJQ_EXPORT int IdentifyFR(char*, int) {
  ShowErrorMessage("Routine IdentifyFR not supported in this DLL version.");
  return 0;
}

XJQ_EXPORT int IdentifyLogFR(int, char*, int) { return 0; }

XJQ_EXPORT int DownloadLogFR(int, const char*) {
  ShowErrorMessage("Routine DownloadLogFR not supported in this DLL version.");
  return 0;
}

XJQ_EXPORT void DisconnectFR() {}
XJQ_EXPORT int UseConvertLog() { return 0; }

XJQ_EXPORT int ConvertLog(const char*, const char*) {
  ShowErrorMessage("Routine ConvertLog not supported.");
  return 0;
}

XJQ_EXPORT int ValidateLog(const char* path) {
  int result = 0;
  tVector<tString> warnings;
  try {
    ValidateXJQ(path, warnings);
    result = 1;
    if (warnings.Count() > 0 && Module().quiet == 0) {
      tString text = tString("File ") + path + "\n\nValidation check passed, data indicated as correct.\n\n";
      for (int i = 0; i < warnings.Count(); ++i) {
        if (i > 0) text.AppendChars("\n");
        text.Append(warnings[i]);
      }
      xjq::ShowMessageLines(text, tString("Validation Passed"), 0);
    }
  } catch (const tString& reason) {
    xjq::ShowMessageLines(tString("File ") + path + "\n\nValidation check failed.\n\n" + reason,
                          tString("Validation Failed"), 0);
  } catch (...) {
    ShowErrorMessage("Unexpected exception.");
  }
  return result;
}
