// Result codes of every driver and recorder operation, and the texts the pages show for them
// and for baud codes and ports.
#pragma once

#include "base/cstring.h"

typedef int SerErrorCode;

enum : int {
  SER_ERR_Ok = 0,
  SER_ERR_NoDevice = 1,
  SER_ERR_OpenPort = 2,
  SER_ERR_Read = 3,
  SER_ERR_Write = 4,
  SER_ERR_Cancelled = 5,
  SER_ERR_DeviceChanged = 6,
  SER_ERR_Parameter = 7,
  SER_ERR_Protocol = 8,
  SER_ERR_Checksum = 9,
  SER_ERR_Timeout = 10,
  SER_ERR_NotSupported = 11,
  SER_ERR_Other = 12,
  SER_ERR_Validation = 13,
  SER_ERR_ValidationFile = 14,
  SER_ERR_ValidationChecksum = 15,
};

// Baud codes: one bit each; 512 lets the driver choose.
enum : int {
  kBaud4800 = 1,
  kBaud9600 = 2,
  kBaud19200 = 4,
  kBaud38400 = 8,
  kBaud57600 = 16,
  kBaud115200 = 32,
  kBaud2400 = 64,
  kBaudAuto = 512,
  kBaudNone = 1024,
};
inline constexpr int kPortAuto = 99;

// The program's own texts, as string resources.
enum : UINT {
  IDS_BAUD_AUTO = 32783,
  IDS_BAUD_UNKNOWN = 32784,
  IDS_NO_COM_PORT = 32785,
  IDS_PORT_AUTO = 32786,
  IDS_SER_ERR_FIRST = 32794,  // codes 0..11 are 32794..32805
  IDS_SER_ERR_VALIDATION = 32806,  // codes 13..15 are 32806..32808
  IDS_SER_ERR_OTHER = 32811,
};

// Registers the texts above in the string table (the program does it once at start).
void RegisterSerErrorTexts();

CString GetSerErrorText(SerErrorCode code);
CString GetBaudText(int code);
CString GetPortText(int port);
bool IsComPortAvailable(int port);
