#include "PDA/qv_connect/src/common/ser_file_nt.h"

#include <algorithm>
#include <string>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "base/base.h"
#include "kernel/file_io.h"

CSerFileNT::~CSerFileNT() { Close(); }

DWORD CSerFileNT::RateOfCode(int baudCode) {
  switch (baudCode) {
    case kBaud4800: return CBR_4800;
    case kBaud19200: return CBR_19200;
    case kBaud38400: return CBR_38400;
    case kBaud57600: return CBR_57600;
    case kBaud115200: return CBR_115200;
    default: return CBR_9600;
  }
}

bool CSerFileNT::Open(int port) {
  if (m_handle != nullptr && m_port == port) return true;
  // One object, one handle: a port opened before is given back first.
  if (m_handle != nullptr) Close();
  CString name;
  name.Format(L"COM%d:", port);
  QV_LOG_INFO(L"CSerFileNT::Open port %s\n", name.GetString());
  HANDLE handle = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  QV_LOG_INFO(L"CSerFileNT::created handle %d\n", static_cast<int>(reinterpret_cast<INT_PTR>(handle)));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    m_lastError = GetLastError();
    m_port = 0;
    m_handle = nullptr;
    QV_LOG_ERROR(L"CSerFileNT::Open..Error opening %s, error_code:  %d\n", name.GetString(),
                 static_cast<int>(m_lastError));
    return false;
  }
  m_handle = handle;
  m_port = port;
  m_baudCode = kBaudNone;
  if (!GetCommTimeouts(m_handle, &m_savedTimeouts))
    QV_LOG_ERROR(L"CSerFileNT::Open.Error reading timeout values at %s \n", name.GetString());
  COMMTIMEOUTS timeouts{200, 20, 200, 10, 500};
  if (!SetCommTimeouts(m_handle, &timeouts)) {
    m_lastError = GetLastError();
    QV_LOG_ERROR(L"CSerFileNT::Open.Error setting timeout values at %s \n", name.GetString());
    return false;
  }
  return true;
}

bool CSerFileNT::OpenWithBaud(int port, int baudCode) { return Open(port) && Baudrate(baudCode); }

bool CSerFileNT::Close() {
  if (m_handle != nullptr) {
    const int handleNumber = static_cast<int>(reinterpret_cast<INT_PTR>(m_handle));
    QV_LOG_INFO(L"CSerFileNT::closing port %d handle %d\n", m_port, handleNumber);
    if (!SetCommTimeouts(m_handle, &m_savedTimeouts)) {
      m_lastError = GetLastError();
      QV_LOG_ERROR(L"CSerFileNT::setting timeout values %d\n", static_cast<int>(m_lastError));
    }
    if (CloseHandle(m_handle)) {
      QV_LOG_INFO(L"CSerFileNT::handle %d closed....\n", handleNumber);
    } else {
      m_lastError = GetLastError();
      QV_LOG_ERROR(L"CSerFileNT::closing handle %d\n", static_cast<int>(m_lastError));
    }
  }
  m_handle = nullptr;
  m_port = 0;
  m_baudCode = kBaudNone;
  return true;
}

bool CSerFileNT::Baudrate(int baudCode) {
  if (baudCode == m_baudCode) return true;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (m_handle == nullptr || !GetCommState(m_handle, &dcb)) {
    m_lastError = m_handle == nullptr ? ERROR_INVALID_HANDLE : GetLastError();
    QV_LOG_ERROR(L"CSerFileNT::Baudrate.Error reading port-status\n");
    return false;
  }
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.BaudRate = RateOfCode(baudCode);
  QV_LOG_INFO(L"CSerFileNT::Baudrate.New Settings %d\n", static_cast<int>(dcb.BaudRate));
  if (!SetCommState(m_handle, &dcb)) {
    m_lastError = GetLastError();
    QV_LOG_ERROR(L"CSerFileNT::Baudrate.Error setting comport\n");
    return false;
  }
  m_baudCode = baudCode;
  if (!SetupComm(m_handle, kReceiveQueue, 0)) {
    m_lastError = GetLastError();
    QV_LOG_ERROR(L"CSerFileNT::error setting new buffer %d\n", static_cast<int>(m_lastError));
    return false;
  }
  return true;
}

bool CSerFileNT::SetDTR(bool on) {
  if (m_handle == nullptr) return false;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(m_handle, &dcb)) {
    m_lastError = GetLastError();
    return false;
  }
  dcb.fDtrControl = on ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
  if (!SetCommState(m_handle, &dcb)) {
    m_lastError = GetLastError();
    return false;
  }
  return true;
}

bool CSerFileNT::SetReadComTimeouts(int interval, int perByte, int constant) {
  if (m_handle == nullptr) return false;
  COMMTIMEOUTS timeouts{};
  if (!GetCommTimeouts(m_handle, &timeouts)) {
    m_lastError = GetLastError();
    QV_LOG_ERROR(L"SetReadComTimeouts");
    return false;
  }
  auto value = [](int v) { return v == -1 ? MAXDWORD : static_cast<DWORD>(v); };
  timeouts.ReadIntervalTimeout = value(interval);
  timeouts.ReadTotalTimeoutMultiplier = value(perByte);
  timeouts.ReadTotalTimeoutConstant = value(constant);
  if (!SetCommTimeouts(m_handle, &timeouts)) {
    m_lastError = GetLastError();
    return false;
  }
  return true;
}

void CSerFileNT::PurgeRx() {
  if (m_handle != nullptr) PurgeComm(m_handle, PURGE_RXCLEAR);
}

bool CSerFileNT::Read(void* buffer, DWORD count, bool exact, DWORD* got) {
  DWORD read = 0;
  const BOOL ok = m_handle != nullptr && ReadFile(m_handle, buffer, count, &read, nullptr);
  if (got) *got = read;
  if (!ok) {
    m_lastError = m_handle == nullptr ? ERROR_INVALID_HANDLE : GetLastError();
    return false;
  }
  return !exact || read == count;
}

bool CSerFileNT::ReadByte(BYTE* byte) {
  DWORD got = 0;
  return Read(byte, 1, true, &got);
}

SerErrorCode CSerFileNT::ReadBlock(void* buffer, DWORD count, DWORD timeoutMs, DWORD* received,
                                   IDriverProgress* progress) {
  BYTE* bytes = static_cast<BYTE*>(buffer);
  DWORD done = 0;
  if (received) *received = 0;
  DWORD mark = GetTickCount();
  while (done < count) {
    const DWORD ask = std::min<DWORD>(kBlockPiece, count - done);
    DWORD got = 0;
    Read(bytes + done, ask, false, &got);
    if (got > 0) {
      done += got;
      if (received) *received = done;
      if (progress) {
        progress->SetPos(progress->GetPos() + static_cast<int>(got));
        if (progress->IsCancelled()) return SER_ERR_Cancelled;
      }
      mark = GetTickCount();
      continue;
    }
    if (GetTickCount() - mark > timeoutMs) {
      QV_LOG_ERROR(L"timeout dr=%d tr=%d qr=%d\n", static_cast<int>(count), static_cast<int>(done), 0);
      return SER_ERR_Timeout;
    }
  }
  return SER_ERR_Ok;
}

int CSerFileNT::Write(const void* data, DWORD count) {
  DWORD written = 0;
  if (m_handle == nullptr || !WriteFile(m_handle, data, count, &written, nullptr)) {
    m_lastError = m_handle == nullptr ? ERROR_INVALID_HANDLE : GetLastError();
    QV_LOG_ERROR(L"writing data to com port (ec=%d)", static_cast<int>(m_lastError));
    return -1;
  }
  return written == count ? static_cast<int>(count) : -1;
}

int CSerFileNT::WriteByte(BYTE byte) { return Write(&byte, 1); }

int CSerFileNT::WriteString(const CString& text) {
  std::string bytes;
  bytes.reserve(text.GetLength());
  for (wchar_t c : text.Str()) bytes.push_back(static_cast<char>(c & 0xFF));
  return Write(bytes.data(), static_cast<DWORD>(bytes.size()));
}
