#include "PDA/qv_connect/src/cam/serial_cam.h"
#include "PDA/qv_connect/src/common/text_helpers.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>

#include "PDA/qv_connect/src/common/busy_delay.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "base/ticks_time.h"

namespace {

constexpr int kBufferSize = 8192;

CString TextAt(const BYTE* at, int count) {
  const CString text = CStringFromNarrow(std::string_view(reinterpret_cast<const char*>(at), static_cast<size_t>(count)));
  std::wstring s = text.Str();
  while (!s.empty() && (s.back() == L' ' || s.back() == L'\t' || s.back() == L'\r' || s.back() == L'\n')) s.pop_back();
  return CString(std::wstring_view(s));
}

// The recorder's speed number of a baud code.
int SpeedNumber(int baudCode) {
  switch (baudCode) {
    case kBaud4800: return 6;
    case kBaud9600: return 7;
    case kBaud19200: return 8;
    case kBaud38400: return 9;
    case kBaud57600: return 10;
    case kBaud115200: return 11;
    default: return 6;
  }
}

}  // namespace

CSerialCAM::CSerialCAM() : m_buffer(kBufferSize) { Reset(); }

CSerialCAM::~CSerialCAM() { m_port.Close(); }

void CSerialCAM::Reset() {
  m_mode = kModeNone;
  m_status = 0;
  m_model = kModelUnknown;
  m_recordSize = 0;
  m_flightDir.clear();
  m_deviceId.Empty();
  m_version.Empty();
  m_pilot.Empty();
  m_glider.Empty();
  m_xNumber = 1;
}

bool CSerialCAM::WriteCommand(const CString& command) { return m_port.WriteString(command + L"\r") >= 0; }

bool CSerialCAM::ReadModeReply(int size, const char* expected) {
  std::string reply(static_cast<size_t>(size), '\0');
  DWORD got = 0;
  m_port.ReadBlock(reply.data(), static_cast<DWORD>(size), 1000, &got, nullptr);
  reply.resize(got);
  return reply.find(expected) != std::string::npos;
}

bool CSerialCAM::EnterCommandMode() {
  m_port.PurgeRx();
  m_port.WriteByte(0x03);
  if (ReadModeReply(22, "Command Port")) {
    QV_LOG_INFO(L"switch to command mode...");
    m_mode = kModeCommand;
    return true;
  }
  const BYTE escape[2] = {0x03, 0x1B};
  m_port.Write(escape, 2);
  return false;
}

bool CSerialCAM::EnterUploadMode() {
  if (m_mode == kModeUpload) return true;
  if (!EnterCommandMode()) return false;
  m_port.PurgeRx();
  WriteCommand(L"upl 1");
  if (!ReadModeReply(25, "Upload Port")) return false;
  QV_LOG_INFO(L"switch to upload mode...");
  m_mode = kModeUpload;
  return true;
}

bool CSerialCAM::EnterDownloadMode() {
  if (m_mode == kModeDownload) return true;
  if (!EnterCommandMode()) return false;
  m_port.PurgeRx();
  WriteCommand(L"DOW 1");
  if (!ReadModeReply(27, "Download Port")) return false;
  QV_LOG_INFO(L"switch to download mode...");
  m_mode = kModeDownload;
  return true;
}

bool CSerialCAM::Query(const wchar_t* format, int number, int payload) {
  if (!EnterUploadMode()) return false;
  std::fill(m_buffer.begin(), m_buffer.end(), 0);
  CString command;
  command.Format(format, number);
  WriteCommand(command);
  const int total = payload + kCamShortFrame;
  DWORD got = 0;
  m_port.ReadBlock(m_buffer.data(), static_cast<DWORD>(total), m_answerLimit, &got, nullptr);
  if (CamValidShort(m_buffer.data(), static_cast<int>(got), total)) return true;
  QV_LOG_ERROR(L"validateAnswer - incorrect size");
  return false;
}

bool CSerialCAM::QueryLarge(const wchar_t* format, int number, int payload) {
  if (!EnterUploadMode()) return false;
  std::fill(m_buffer.begin(), m_buffer.end(), 0);
  CString command;
  command.Format(format, number);
  WriteCommand(command);
  const int total = payload + kCamLongFrame;
  DWORD got = 0;
  m_port.ReadBlock(m_buffer.data(), static_cast<DWORD>(total), m_answerLimit, &got, nullptr);
  if (CamValidLong(m_buffer.data(), static_cast<int>(got), total)) return true;
  QV_LOG_ERROR(L"validateAnswerXXL - incorrect size");
  return false;
}

bool CSerialCAM::QueryB129(int payload) {
  if (!EnterUploadMode()) return false;
  std::fill(m_buffer.begin(), m_buffer.end(), 0);
  m_port.WriteString(L"B 129\r");
  const int total = payload + kCamShortFrame;
  DWORD got = 0;
  m_port.ReadBlock(m_buffer.data(), static_cast<DWORD>(total), m_answerLimit, &got, nullptr);
  if (CamValidShort(m_buffer.data(), static_cast<int>(got), total)) return true;
  if (got == kCamShortFrame && CamValidShort(m_buffer.data(), kCamShortFrame, kCamShortFrame)) {
    // A bare frame: the recorder holds no master record.
    std::fill(m_buffer.begin(), m_buffer.end(), 0);
    m_buffer[6] = 255;
    return true;
  }
  return false;
}

bool CSerialCAM::SendLine(const CString& line) {
  if (!EnterDownloadMode()) return false;
  m_port.WriteString(line);
  BYTE ack[kCamShortFrame] = {};
  DWORD got = 0;
  m_port.ReadBlock(ack, kCamShortFrame, m_answerLimit, &got, nullptr);
  return got == kCamShortFrame && ack[0] == kCamShortFrame;
}

bool CSerialCAM::ReadLoggerInfo() {
  if (!Query(L"X", 0, 100)) return false;
  const BYTE* p = Payload();
  m_xNumber = p[0];
  m_deviceId = CamDeviceId((p[2] << 8) | p[3]);
  m_pilot = TextAt(p + 4, 24);
  m_glider = TextAt(p + 28, 12);
  return true;
}

bool CSerialCAM::Identify() {
  if (!Query(L"W", 0, 32)) return false;
  const BYTE* answer = m_buffer.data();
  if (answer[33] == 3) {
    m_model = kModel302;
    m_deviceId = TextAt(answer + 18, 3);
    m_version = TextAt(answer + 22, 6);
    QV_LOG_INFO(L"Series 302 detected...");
    return true;
  }
  QV_LOG_INFO(L"Series 10, 20, 25 detected...");
  m_model = kModel25;
  std::wstring version = TextAt(answer + 12, 6).Str();
  for (wchar_t& c : version) c = static_cast<wchar_t>(std::towupper(c));
  m_version = CString(std::wstring_view(version));
  return ReadLoggerInfo();
}

bool CSerialCAM::openDevice(int port, int baudCode) {
  QV_LOG_INFO(L"openDevice start status=%d", m_status);
  if (!m_port.OpenWithBaud(port, kBaud4800) || !EnterCommandMode() || !Identify()) {
    Reset();
    QV_LOG_INFO(L"openDevice rt=%d", m_status);
    return false;
  }
  QV_LOG_INFO(L"found device %s - %s", m_deviceId.GetString(), m_version.GetString());
  if (m_model == kModel302) {
    CString command;
    command.Format(L"BAU %d", SpeedNumber(baudCode));
    if (EnterCommandMode()) WriteCommand(command);
    BusyDelay(1000);
    m_port.Close();
    m_status = m_port.OpenWithBaud(port, baudCode) ? 1 : 0;
    m_mode = kModeNone;
  } else {
    m_status = 1;
  }
  QV_LOG_INFO(L"openDevice rt=%d", m_status);
  return m_status == 1;
}

SerErrorCode CSerialCAM::Connect(int port, int baudCode, int timeoutSeconds, IDriverProgress* progress) {
  if (progress) {
    progress->Show();
    progress->SetRange(0, timeoutSeconds - 1);
    progress->SetPos(0);
  }
  const DWORD begin = GetTickCount();
  for (;;) {
    if (openDevice(port, baudCode)) return SER_ERR_Ok;
    // A port that cannot be opened fails at once: a short rest keeps the retries from
    // taking the processor for the whole time-out.
    if (!m_port.IsOpen()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const DWORD elapsed = GetTickCount() - begin;
    if (progress) {
      progress->SetPos(static_cast<int>(elapsed / 1000));
      if (progress->IsCancelled()) return SER_ERR_Cancelled;
    }
    if (elapsed >= static_cast<DWORD>(timeoutSeconds) * 1000) return SER_ERR_NotSupported;
  }
}

SerErrorCode CSerialCAM::isAlive() {
  QV_LOG_INFO(L"isAlive conStatus=%d", m_status);
  if (m_status != 1) return SER_ERR_NotSupported;
  const CString before = m_deviceId;
  if (!Identify()) {
    Reset();
    return SER_ERR_NotSupported;
  }
  if (before != m_deviceId) {
    QV_LOG_INFO(L"device changed %s -> %s", before.GetString(), m_deviceId.GetString());
    m_flightDir.clear();
  } else {
    QV_LOG_INFO(L"device still active %s", m_deviceId.GetString());
  }
  return SER_ERR_Ok;
}

SerErrorCode CSerialCAM::GetDeviceInfo(CDeviceInfo& info) {
  m_port.PurgeRx();
  if (!Identify()) return SER_ERR_NotSupported;
  info.maker = L"Cambridge Aero Instruments";
  info.idText.Format(m_model == kModel302 ? L"Series 300 - ID: C%s" : L"Model 10, 20 & 25 - ID: C%s",
                     m_deviceId.GetString());
  info.firmware.Format(L"SW: %s", m_version.GetString());
  info.deviceId = 0;
  return SER_ERR_Ok;
}

SerErrorCode CSerialCAM::Disconnect() {
  QV_LOG_INFO(L"disconnect conStatus=%d", m_status);
  if (m_port.IsOpen() && m_status == 1 && EnterCommandMode()) {
    WriteCommand(L"BAU 6");
    BusyDelay(1000);
    if (m_model == kModel302) {
      QV_LOG_INFO(L"setting NMME mode LOG 0\r");
      m_port.WriteString(L"LOG 0\r");
    } else {
      m_port.WriteString(L"NMEA\r");
    }
    BusyDelay(200);
  }
  m_port.Close();
  Reset();
  return SER_ERR_Ok;
}

SerErrorCode CSerialCAM::BinaryTransfer(const CString& command, IDriverProgress* progress, std::string& data) {
  data.clear();
  m_port.WriteString(command);
  BusyDelay(100);
  const int port = m_port.Port();
  const int baud = m_port.BaudCode();
  // However the transfer ends, the recorder leaves its binary mode and the port its speed, so
  // the next command is understood.
  auto finish = [&](SerErrorCode code) {
    const BYTE end[2] = {0x03, 0x1B};
    m_port.Write(end, 2);
    BusyDelay(200);
    m_port.Close();
    if (!m_port.OpenWithBaud(port, baud) && code == SER_ERR_Ok) code = SER_ERR_NotSupported;
    m_mode = kModeNone;
    return code;
  };
  if (!m_port.Baudrate(kBaud57600)) return finish(SER_ERR_NotSupported);
  const BYTE start[2] = {0x03, 0x03};
  m_port.Write(start, 2);
  BYTE head[6] = {};
  DWORD got = 0;
  m_port.ReadBlock(head, 6, m_answerLimit, &got, nullptr);
  if (got != 6) return finish(SER_ERR_NotSupported);
  const int length = (head[3] << 16) | (head[4] << 8) | head[5];
  if (progress) progress->SetRange(0, length / (kPiece + 2) + 1);
  std::vector<BYTE> piece(kPiece + 2);
  while (static_cast<int>(data.size()) < length) {
    const BYTE next[2] = {0x03, 0x11};
    m_port.Write(next, 2);
    const int want = std::min(kPiece + 2, length - static_cast<int>(data.size()) + 2);
    m_port.ReadBlock(piece.data(), static_cast<DWORD>(want), m_answerLimit, &got, nullptr);
    if (static_cast<int>(got) != want) return finish(SER_ERR_NotSupported);
    unsigned sum = 0;
    for (int i = 0; i < want - 2; ++i) sum += piece[static_cast<size_t>(i)];
    sum += (piece[static_cast<size_t>(want - 2)] << 8) | piece[static_cast<size_t>(want - 1)];
    if ((sum & 0xFFFF) != 0) return finish(SER_ERR_Checksum);
    data.append(reinterpret_cast<const char*>(piece.data()), static_cast<size_t>(want - 2));
    if (progress) {
      progress->StepIt();
      if (progress->IsCancelled()) return finish(SER_ERR_Cancelled);
    }
  }
  return finish(SER_ERR_Ok);
}
