// The Cambridge recorders' protocol on the program's serial port: three input modes entered
// by text commands, framed binary answers to queries, 9-byte acknowledgements of text lines,
// and the Model 10/20/25 flights in a fast binary transfer with 16-bit sums. It serves both
// families, the "Model 10, 20 & 25" and the "Series 300" (the Series 302 answers "W" with 3 at
// byte 33).
#pragma once

#include <string>
#include <vector>

#include "PDA/qv_connect/src/cam/cam_records.h"
#include "PDA/qv_connect/src/common/driver_progress.h"
#include "PDA/qv_connect/src/common/fdr_driver.h"
#include "PDA/qv_connect/src/common/ser_error.h"
#include "PDA/qv_connect/src/common/ser_file_nt.h"
#include "PDA/qv_connect/src/data/turnpoint_list.h"

class CDeclaration;
class CFDRDatabase;

class CSerialCAM {
 public:
  enum { kModeCommand = 0, kModeUpload = 1, kModeDownload = 2, kModeNone = 3 };
  enum { kModel25 = 0, kModel302 = 1, kModelUnknown = 2 };
  static constexpr int kPiece = 1024;  // data bytes per piece of the binary transfer

  CSerialCAM();
  ~CSerialCAM();
  CSerialCAM(const CSerialCAM&) = delete;
  CSerialCAM& operator=(const CSerialCAM&) = delete;

  // 0 connected, 5 cancelled, 11 no recorder within the time-out.
  SerErrorCode Connect(int port, int baudCode, int timeoutSeconds, IDriverProgress* progress);
  bool openDevice(int port, int baudCode);
  SerErrorCode Disconnect();
  SerErrorCode isAlive();
  SerErrorCode GetDeviceInfo(CDeviceInfo& info);
  SerErrorCode DownloadFlightDir(IDriverProgress* progress, std::vector<CamFlightDirEntry>& list);
  // `path` is the target folder (ending with a separator) or the target file; on return the
  // file name used. 0, 3, 5, 8, 9, 11, 12.
  SerErrorCode DownloadFlight(IDriverProgress* progress, int index, CString& path);
  SerErrorCode UploadDeclaration(IDriverProgress* progress, CDeclaration& declaration);
  SerErrorCode DownloadDeclaration(IDriverProgress* progress, CFDRDatabase& database);
  SerErrorCode DownloadTPs(IDriverProgress* progress, std::vector<TurnpointPtr>& list);

  int Model() const { return m_model; }
  const CString& DeviceId() const { return m_deviceId; }
  // The limit of a query's answer (ms); tests shorten it.
  void SetAnswerLimit(DWORD ms) { m_answerLimit = ms; }
  CSerFileNT& Port() { return m_port; }

  // Steps, public for the tests of their framing.
  bool EnterCommandMode();
  bool EnterUploadMode();
  bool EnterDownloadMode();
  bool Query(const wchar_t* format, int number, int payload);
  bool QueryLarge(const wchar_t* format, int number, int payload);
  bool QueryB129(int payload);
  bool SendLine(const CString& line);
  bool Identify();
  SerErrorCode BinaryTransfer(const CString& command, IDriverProgress* progress, std::string& data);
  // The last answer's payload.
  const BYTE* Payload() const { return m_buffer.data() + kCamPayloadAt; }
  const BYTE* LargePayload() const { return m_buffer.data() + kCamLongPayloadAt; }

 private:
  void Reset();
  bool WriteCommand(const CString& command);
  bool ReadModeReply(int size, const char* expected);
  bool ReadLoggerInfo();
  bool GetTPCount(int& count);
  bool ReadTP(int i, TurnpointPtr& turnpoint);
  int FindTP(const std::vector<TurnpointPtr>& list, const CTurnpoint& point) const;
  bool UploadTP(const CTurnpoint& turnpoint, int number);
  bool ReadGlider();
  bool ReadPilots(std::vector<std::vector<BYTE>>& pilots, int& current);
  SerErrorCode UploadDeclaration25(IDriverProgress* progress, CDeclaration& declaration);
  SerErrorCode UploadDeclaration302(IDriverProgress* progress, CDeclaration& declaration);
  SerErrorCode DownloadFlight25(IDriverProgress* progress, int index, const CString& name);
  SerErrorCode DownloadFlight302(IDriverProgress* progress, int index, const CString& name);

  CSerFileNT m_port;
  std::vector<BYTE> m_buffer;
  int m_mode = kModeNone;
  int m_status = 0;
  int m_model = kModelUnknown;
  CString m_deviceId;
  CString m_version;
  CString m_pilot;
  CString m_glider;
  int m_xNumber = 1;
  int m_recordSize = 0;
  std::vector<BYTE> m_gliderRecord;
  std::vector<CamFlightDirEntry> m_flightDir;
  DWORD m_answerLimit = 5000;
};
