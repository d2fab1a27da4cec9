#include "PDA/qv_connect/src/common/ser_error.h"

#include "ui/string_table.h"

void RegisterSerErrorTexts() {
  platform::ui::RegisterStrings({
      {IDS_BAUD_AUTO, L"Auto"},
      {IDS_BAUD_UNKNOWN, L"Unknown"},
      {IDS_NO_COM_PORT, L"No COM port found"},
      {IDS_PORT_AUTO, L"Auto"},
      {32794, L"Operation finsish with succes"},
      {32795, L"No logger found"},
      {32796, L"Can not open the serial port"},
      {32797, L"An error occured while reading data from the device"},
      {32798, L"An error occured while writing to the device"},
      {32799, L"The operation was cancelled by the user"},
      {32800, L"The connected logger changed."},
      {32801, L"The used parameter are not valid."},
      {32802, L"The used protocoll contains invalid commands."},
      {32803, L"Checksum error while transferring data."},
      {32804, L"The operation was cancelled, because no device was found (timeout)."},
      {32805, L"An unknown error occured."},
      {32806, L"Validation failed."},
      {32807, L"Validation failed because the given file is not valid."},
      {32808, L"The validation failed due to an checksum error."},
      {IDS_SER_ERR_OTHER, L"Error writing data. Please check the free space and the destination folder on your device."},
  });
}

namespace {

CString Load(UINT id) {
  wchar_t buffer[256] = {};
  LoadString(nullptr, id, buffer, 256);
  return buffer;
}

}  // namespace

CString GetSerErrorText(SerErrorCode code) {
  if (code >= SER_ERR_Ok && code <= SER_ERR_NotSupported) return Load(IDS_SER_ERR_FIRST + static_cast<UINT>(code));
  if (code == SER_ERR_Other) return Load(IDS_SER_ERR_OTHER);
  if (code >= SER_ERR_Validation && code <= SER_ERR_ValidationChecksum)
    return Load(IDS_SER_ERR_VALIDATION + static_cast<UINT>(code - SER_ERR_Validation));
  // No driver answers other codes; name the unknown error rather than show nothing.
  return Load(IDS_SER_ERR_FIRST + static_cast<UINT>(SER_ERR_NotSupported));
}

CString GetBaudText(int code) {
  switch (code) {
    case kBaud4800: return L"4800";
    case kBaud9600: return L"9600";
    case kBaud19200: return L"19200";
    case kBaud38400: return L"38400";
    case kBaud57600: return L"57600";
    case kBaud115200: return L"115200";
    case kBaud2400: return L"2400";
    case kBaudAuto: return Load(IDS_BAUD_AUTO);
    default: return Load(IDS_BAUD_UNKNOWN);
  }
}

CString GetPortText(int port) {
  if (port >= 1 && port <= 8) {
    CString text;
    text.Format(L"COM %d", port);
    return text;
  }
  if (port == kPortAuto) return Load(IDS_PORT_AUTO);
  return Load(IDS_NO_COM_PORT);
}

bool IsComPortAvailable(int) { return true; }
