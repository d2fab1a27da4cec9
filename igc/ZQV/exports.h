// The thirty plain exports of the recorder library, as the desktop host binds them by name.
// Text results: at most len - 1 characters and a NUL; the result is the count copied, 0 for
// failure (buffer untouched). While a download runs, the exports that would touch the port
// answer 0 (KeepAwakeFR answers 1) so that a host re-entering from the progress dialog's
// message loop cannot disturb the transfer.
#pragma once

#include "ui/window_api.h"

#define ZQV_EXPORT extern "C" __attribute__((visibility("default")))

ZQV_EXPORT int IdentifyDLL(char* buf, int len);
ZQV_EXPORT HANDLE LoadIconDLL();
ZQV_EXPORT int InitializeDLL(HWND owner, int quiet);
ZQV_EXPORT HWND SetWindowDLL(HWND window);
ZQV_EXPORT int KeepAwakeIntervalDLL();
ZQV_EXPORT int UseSerialOptionsDLL();
ZQV_EXPORT int SerialOptionsDLL();
ZQV_EXPORT int SerialConnectFR(char* port);
ZQV_EXPORT int SerialOpenPortFR(char* port);
ZQV_EXPORT int KeepAwakeFR();
ZQV_EXPORT int TestConnection();
ZQV_EXPORT int IdentifyFR(char* buf, int len);
ZQV_EXPORT int IdentifyLogFR(int flight, char* buf, int len);
ZQV_EXPORT int IdentifyLogFRAllData(int flight, char* buf, int len);
ZQV_EXPORT int IdentifyLogFileAllData(char* path, char* buf, int len);
ZQV_EXPORT int CheckFileDependency(char* path);
ZQV_EXPORT int DownloadLogFRSettings(int flight, char* path, int radius, int interval, int nearInterval, int option);
ZQV_EXPORT int DownloadLogFR(int flight, char* path);
ZQV_EXPORT int DisconnectFR();
ZQV_EXPORT int UseConvertLog();
ZQV_EXPORT int ConvertLog(char* any);
ZQV_EXPORT int ValidateLog(char* path);
ZQV_EXPORT int MaxDownloadInterval();
ZQV_EXPORT int MaxDownloadIntervalInbound();
ZQV_EXPORT int DefaultDownloadInterval();
ZQV_EXPORT int MinDownloadInterval();
ZQV_EXPORT int MaxRadius();
ZQV_EXPORT int CreateProgressDialog(HWND parent, char* title);
ZQV_EXPORT int UpdateProgressDialog(int position);
ZQV_EXPORT int DestroyProgressDialog();
