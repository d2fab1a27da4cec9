#include "PDA/qv_connect/src/flarm/ser_int_flarm.h"
#include "PDA/qv_connect/src/common/text_helpers.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <vector>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/flight_file.h"
#include "base/base.h"
#include "base/ticks_time.h"

using flarm::Bytes;
using flarm::FlarmFrame;

const char* const CSerIntFLARM::kPilotSettingNames[kPilotSettings] = {"PILOT", "GLIDERID", "GLIDERTYPE", "COMPID",
                                                                      "COMPCLASS"};

namespace {
// One sequence counter for every frame the program sends.
std::atomic<uint16_t> gFrameSequence{0};

constexpr int kReadChunk = 512;
constexpr int kReadsPerRound = 5;
constexpr uint8_t kEndOfRecording = 0x1A;
constexpr int kMaxRecords = 256;  // the record number is one byte

std::vector<CString> SplitCommas(const std::string& line) {
  std::vector<CString> fields(1);
  for (char c : line) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  return fields;
}

CString Widen(const std::string& text) { return CStringFromNarrow(text); }

Bytes OneByte(int value) { return Bytes(1, static_cast<char>(value & 0xFF)); }
}  // namespace

CSerIntFLARM::~CSerIntFLARM() {
  closeDevice();
  m_port.Close();
}

CString CSerIntFLARM::SentenceSafe(const CString& value) {
  CString out;
  for (wchar_t c : value.Str())
    if (c != L',' && c != L'*' && c != L'$' && c != L'\r' && c != L'\n') out += c;
  return out;
}

void CSerIntFLARM::ReadInput(bool binary) {
  uint8_t buffer[kReadChunk];
  for (int i = 0; i < kReadsPerRound; ++i) {
    DWORD got = 0;
    m_port.Read(buffer, kReadChunk, false, &got);
    if (got == 0) break;
    if (binary)
      m_frames.Feed(buffer, got);
    else
      m_lines.Feed(buffer, got);
  }
}

DWORD CSerIntFLARM::PollPause(DWORD timeLimitMs) const {
  return m_timings.poll != 0 ? std::min(m_timings.poll, timeLimitMs) : timeLimitMs / 5;
}

bool CSerIntFLARM::query(const CString& request, int field, DWORD timeLimitMs, CString& result) {
  if (m_port.WriteString(request) < 0) return false;
  m_lines.Clear();
  const DWORD start = GetTickCount();
  for (;;) {
    ReadInput(false);
    while (!m_lines.Empty()) {
      const std::vector<CString> fields = SplitCommas(m_lines.Pop());
      if (fields.size() < 2 || fields[0].Left(5) != request.Left(5) || fields[1].Left(1) != L"A") continue;
      result = field < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(field)].Left(kTextLength) : CString();
      return true;
    }
    if (GetTickCount() - start >= timeLimitMs) return false;
    Sleep(PollPause(timeLimitMs));
  }
}

bool CSerIntFLARM::sendFrame(uint8_t type, const Bytes& payload, FlarmFrame& answer, DWORD timeLimitMs) {
  const uint16_t sequence = gFrameSequence.fetch_add(1);
  const Bytes frame = flarm::BuildFlarmFrame(sequence, type, payload);
  if (m_port.Write(frame.data(), static_cast<DWORD>(frame.size())) < 0) return false;
  const DWORD start = GetTickCount();
  for (;;) {
    ReadInput(true);
    while (!m_frames.Empty()) {
      FlarmFrame got = m_frames.Pop();
      if (got.type == flarm::kMsgAck && got.AckedSequence() == sequence) {
        answer = std::move(got);
        return true;
      }
    }
    if (GetTickCount() - start >= timeLimitMs) return false;
    Sleep(PollPause(timeLimitMs));
  }
}

bool CSerIntFLARM::ping(DWORD timeLimitMs) {
  FlarmFrame answer;
  return sendFrame(flarm::kMsgPing, Bytes(), answer, timeLimitMs);
}

bool CSerIntFLARM::identify() {
  CString protocol, hardware, software, obstacles, serial;
  const DWORD t = m_timings.answer;
  if (!query(L"$PFLAP,R\r\n", 1, t, protocol)) return false;
  if (!query(L"$PFLAC,R,HWVER\r\n", 3, t, hardware)) return false;
  if (!query(L"$PFLAC,R,SWVER\r\n", 3, t, software)) return false;
  if (!query(L"$PFLAC,R,OBSTDB\r\n", 5, t, obstacles)) return false;
  if (!query(L"$PFLAC,R,SER\r\n", 3, t, serial)) return false;
  m_hardwareVersion = hardware;
  m_softwareVersion = software;
  m_obstacleDb = obstacles;
  m_serial = serial;
  return true;
}

SerErrorCode CSerIntFLARM::openDevice(int port, int baudCode, int seconds, IDriverProgress* progress) {
  m_baudCode = baudCode;
  if (m_state != kNotConnected && GetTickCount() - m_identifiedAt < m_timings.identityFresh) return SER_ERR_Ok;
  if (progress && seconds > 3) {
    progress->Show();
    progress->SetRange(0, seconds * 200);
    progress->SetPos(0);
  }
  QV_LOG_INFO(L"openDevice start status=%d\n", m_state);
  if (!m_port.OpenWithBaud(port, baudCode)) {
    m_state = kNotConnected;
    return SER_ERR_Parameter;
  }
  m_port.SetReadComTimeouts(-1, -1, 10);
  const DWORD start = GetTickCount();
  bool found = false;
  do {
    if (m_state == kBinaryMode) {
      // The device was left in binary mode: it speaks only frames, at 57600 baud.
      m_port.Baudrate(kBaud57600);
      found = ping(m_timings.answer);
    } else {
      m_lines.Reset();
      found = identify();
      if (found) m_state = kTextMode;
    }
    if (progress && seconds > 3) progress->SetPos(static_cast<int>((GetTickCount() - start) / 5));
  } while (!found && GetTickCount() - start < static_cast<DWORD>(seconds) * 1000);
  if (found) {
    m_identifiedAt = GetTickCount();
  } else {
    m_state = kNotConnected;
    m_flightBook.clear();
  }
  return m_state != kNotConnected ? SER_ERR_Ok : SER_ERR_NoDevice;
}

int CSerIntFLARM::closeDevice() {
  if (m_state == kNotConnected) {
    // A failed identification leaves the port open; give it back all the same.
    m_port.Close();
    return 1;
  }
  if (m_state == kBinaryMode) {
    FlarmFrame answer;
    if (sendFrame(flarm::kMsgExit, Bytes(), answer, m_timings.answer))
      QV_LOG_INFO(L"rebooting FLARM\n");
    else
      QV_LOG_ERROR(L"rebooting FLARM\n");
  }
  m_state = kNotConnected;
  m_port.Close();
  m_lines.Reset();
  m_lines.Clear();
  m_frames.Reset();
  m_frames.Clear();
  m_flightBook.clear();
  return 0;
}

bool CSerIntFLARM::getDeviceInfo(CDeviceInfo& info) const {
  if (!isConnected()) return false;
  info.idText.Format(L"Id=%08X", static_cast<unsigned>(std::wcstoul(m_serial.GetString(), nullptr, 10)));
  info.firmware.Format(L"HD: V%s SW: V%s", m_hardwareVersion.GetString(), m_softwareVersion.GetString());
  info.maker = L"FLARM Technology";
  info.deviceId = 0;
  return true;
}

bool CSerIntFLARM::readPilotInfo(CString texts[kPilotSettings]) {
  if (!isConnected()) return false;
  for (int i = 0; i < kPilotSettings; ++i) texts[i].Empty();
  QV_LOG_INFO(L"request pilot info\n");
  for (int i = 0; i < kPilotSettings; ++i) {
    CString request;
    request.Format(L"$PFLAC,R,%s\r\n", Widen(kPilotSettingNames[i]).GetString());
    if (!query(request, 3, m_timings.answer, texts[i])) {
      QV_LOG_ERROR(L"requesting pilot info answer\n");
      return false;
    }
  }
  return true;
}

bool CSerIntFLARM::writePilotInfo(const CString texts[kPilotSettings]) {
  if (!isConnected()) return false;
  QV_LOG_INFO(L"send pilot info\n");
  for (int i = 0; i < kPilotSettings; ++i) {
    CString request, answer;
    request.Format(L"$PFLAC,S,%s,%s\r\n", Widen(kPilotSettingNames[i]).GetString(),
                   SentenceSafe(texts[i]).GetString());
    if (!query(request, 3, m_timings.answer, answer)) {
      QV_LOG_ERROR(L"writing declaration, answer\n");
      return false;
    }
  }
  for (int i = 0; i < kPilotSettings; ++i) m_pilotWritten[i] = texts[i];
  return true;
}

bool CSerIntFLARM::switchToBinary(DWORD timeLimitMs) {
  if (m_state == kBinaryMode) return true;
  if (m_state == kNotConnected) return false;
  QV_LOG_INFO(L"switch to binary mode\n");
  m_port.PurgeRx();
  m_frames.Reset();
  m_frames.Clear();
  const DWORD start = GetTickCount();
  do {
    if (m_port.WriteString(L"$PFLAX\r\n") < 0) break;
    Sleep(m_timings.binarySettle);
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (ping(m_timings.answer)) {
        m_state = kBinaryMode;
        QV_LOG_INFO(L"switching to binary record numTry=%d\n", attempt);
        break;
      }
      QV_LOG_ERROR(L"error sending ping numTry=%d\n", attempt);
      Sleep(m_timings.pingGap);
    }
    if (m_state == kBinaryMode) {
      FlarmFrame answer;
      if (!sendFrame(flarm::kMsgSetBaudRate, OneByte(flarm::FlarmBaudCode(kBaud57600)), answer, m_timings.answer))
        return false;  // the device stays in binary mode at the old speed
      m_port.Baudrate(kBaud57600);
      Sleep(m_timings.baudSettle);
      QV_LOG_INFO(L"connected in binary mode\n");
      break;
    }
  } while (GetTickCount() - start < timeLimitMs);
  QV_LOG_INFO(L"switch to binary mode newMode=%d\n", m_state);
  return m_state == kBinaryMode;
}

bool CSerIntFLARM::readFlightBook(IDriverProgress* progress) {
  if (!isConnected()) return false;
  if (!m_flightBook.empty()) return true;
  QV_LOG_INFO(L"request flight book\n");
  if (progress) {
    progress->Show();
    progress->SetRange(0, 20);
  }
  if (!switchToBinary(m_timings.answer)) return false;
  FlarmFrame answer;
  for (int k = 0; k < kMaxRecords && sendFrame(flarm::kMsgSelectRecord, OneByte(k), answer, m_timings.answer);
       ++k) {
    if (!sendFrame(flarm::kMsgGetRecordInfo, OneByte(k), answer, m_timings.answer)) continue;
    const std::string info = answer.AckData();
    QV_LOG_INFO(L"flight %d - %s\n", k, Widen(info.substr(0, info.find('\0'))).GetString());
    flarm::FlarmFlightBookEntry entry;
    flarm::ParseFlarmRecordInfo(k, info, entry);
    m_flightBook.push_back(entry);
    if (progress) progress->StepIt();
  }
  return !m_flightBook.empty();
}

bool CSerIntFLARM::downloadFlight(int record, const CString& path, IDriverProgress* progress) {
  if (!isConnected()) return false;
  if (progress) {
    progress->Show();
    progress->SetRange(0, 105);
  }
  if (!switchToBinary(m_timings.answer)) return false;
  CFlightFileWriter file;
  if (!file.Create(path)) {
    QV_LOG_ERROR(L"cannot create %s (%d)\n", file.TempName().GetString(), static_cast<int>(file.LastError()));
    return false;
  }
  bool ended = false;
  bool written = true;
  FlarmFrame answer;
  if (sendFrame(flarm::kMsgSelectRecord, OneByte(record), answer, m_timings.answer)) {
    while (!ended && sendFrame(flarm::kMsgGetIgcData, OneByte(record), answer, m_timings.answer)) {
      Bytes data = answer.AckData();
      if (data.empty()) break;  // a block without even its progress byte
      if (progress) progress->SetPos(static_cast<uint8_t>(data[0]));
      data.erase(0, 1);
      if (!data.empty() && static_cast<uint8_t>(data.back()) == kEndOfRecording) {
        ended = true;
        data.pop_back();
      }
      if (!data.empty() && !file.Write(data.data(), static_cast<DWORD>(data.size()))) {
        QV_LOG_ERROR(L"writing flight file (%d)\n", static_cast<int>(file.LastError()));
        written = false;
        break;
      }
    }
  }
  if (!ended || !written) {
    QV_LOG_ERROR(L"flight %d not complete\n", record);
    file.Discard();
    return false;
  }
  if (!file.Commit()) {
    QV_LOG_ERROR(L"cannot store %s (%d)\n", path.GetString(), static_cast<int>(file.LastError()));
    return false;
  }
  return true;
}
