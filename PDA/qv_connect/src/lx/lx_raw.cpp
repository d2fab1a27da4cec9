#include "PDA/qv_connect/src/lx/lx_raw.h"

#include <algorithm>

#include "PDA/qv_connect/src/common/busy_delay.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/flight_file.h"
#include "base/ticks_time.h"

namespace {

constexpr DWORD kReplyWait = 200;
constexpr DWORD kCrcWait = 1000;
constexpr DWORD kAckWait = 4000;

bool IsFolder(const CString& path) {
  const int n = path.GetLength();
  return n == 0 || path.GetAt(n - 1) == L'\\' || path.GetAt(n - 1) == L'/';
}

}  // namespace

int& CLXRaw::SynCount() {
  static int count = 1;
  return count;
}

CLXRaw::CLXRaw(int synMode) : m_synMode(synMode) {}

CLXRaw::~CLXRaw() { m_port.Close(); }

void CLXRaw::Reset() {
  m_flightDir.clear();
  m_identified = false;
}

SerErrorCode CLXRaw::Open(int port, int baudCode, IDriverProgress* progress) {
  if (!m_port.OpenWithBaud(port, baudCode)) {
    Reset();
    return SER_ERR_OpenPort;
  }
  // A silent line ends a read after 200 ms, so the block and silence limits are kept to
  // that step instead of the per-byte total of a long read.
  m_port.SetReadComTimeouts(200, 0, 200);
  if (!Connect(progress)) {
    Reset();
    return SER_ERR_NotSupported;
  }
  return SER_ERR_Ok;
}

SerErrorCode CLXRaw::Close() {
  m_port.Close();
  Reset();
  return SER_ERR_Ok;
}

bool CLXRaw::GetDeviceInfo(CDeviceInfo& info) const {
  if (!m_identified) return false;
  info.Assign(m_identity);
  return true;
}

BYTE CLXRaw::WaitByte(DWORD ms) {
  const DWORD begin = GetTickCount();
  do {
    BYTE byte = 0;
    DWORD got = 0;
    if (m_port.Read(&byte, 1, false, &got) && got == 1 && byte != 0) return byte;
  } while (GetTickCount() - begin < ms && m_port.IsOpen());
  return 0;
}

bool CLXRaw::sendSyn() {
  m_port.PurgeRx();
  m_port.WriteByte(LX_SYN);
  WaitByte(kReplyWait);
  m_port.PurgeRx();
  m_port.WriteByte(LX_SYN);
  if (WaitByte(kReplyWait) == LX_ACK) return true;
  QV_LOG_ERROR(L"sendSyn error");
  return false;
}

bool CLXRaw::startSyn() {
  m_port.PurgeRx();
  m_port.WriteByte(LX_SYN);
  BusyDelay(100);
  m_port.WriteByte(LX_SYN);
  BusyDelay(100);
  m_port.WriteByte(LX_SYN);
  const BYTE reply = WaitByte(kReplyWait);
  BusyDelay(100);
  m_port.PurgeRx();
  if (reply == LX_ACK) return true;
  QV_LOG_ERROR(L"error while syn");
  return false;
}

bool CLXRaw::SendRequest(BYTE command) {
  const BYTE request[2] = {LX_STX, command};
  return m_port.WriteByte(request[0]) == 1 && m_port.WriteByte(request[1]) == 1;
}

int CLXRaw::Identify(int synCount) {
  QV_LOG_INFO(L"check for LX device, send sync...");
  for (int i = 0; i < synCount; ++i) m_port.WriteByte(LX_SYN);
  bool acknowledged = false;
  for (;;) {
    const BYTE answer = WaitByte(kReplyWait);
    if (answer == 0) break;
    QV_LOG_INFO(L"answer=%d", static_cast<int>(answer));
    if (answer == LX_ACK) {
      acknowledged = true;
      break;
    }
  }
  if (!acknowledged) {
    Reset();
    QV_LOG_INFO(L"no device found");
    return 1;
  }
  if (m_identified) return 0;
  BYTE buffer[kLXIdentitySize] = {};
  BusyDelay(100);
  if (read_dev_block(buffer, kLXIdentitySize) == SER_ERR_Ok) {
    const LXIdentity identity = ParseLXIdentity(buffer, kLXIdentitySize);
    QV_LOG_INFO(L"dev info item %s", identity.firmware.GetString());
    QV_LOG_INFO(L"dev info item %s", identity.serial.GetString());
    m_identity.firmware = identity.firmware;
    m_identity.idText = identity.serial;
  }
  // A device that acknowledged is connected even when its identity could not be read.
  m_identified = true;
  return 0;
}

SerErrorCode CLXRaw::read_dev_block(BYTE* buffer, int size) {
  m_port.PurgeRx();
  SendRequest(LX_CMD_IDENTITY);
  int got = 0;
  DWORD quietSince = GetTickCount();
  while (got < size) {
    DWORD n = 0;
    m_port.Read(buffer + got, static_cast<DWORD>(std::min(kReadPiece, size - got)), false, &n);
    QV_LOG_INFO(L"\tread buffer %d\n", static_cast<int>(n));
    if (n > 0) {
      for (DWORD i = 0; i < n; ++i) {
        if (buffer[got + static_cast<int>(i)] == LX_ACK) {
          const int position = got + static_cast<int>(i);
          QV_LOG_INFO(L"\terminate request after %d bytes\n", position);
          buffer[position] = 0;
          return position >= kLXIdentityMinimum ? SER_ERR_Ok : SER_ERR_Read;
        }
      }
      got += static_cast<int>(n);
      QV_LOG_INFO(L"\tdata requested %d - read %d\n", size, got);
      quietSince = GetTickCount();
      continue;
    }
    if (GetTickCount() - quietSince > static_cast<DWORD>(m_blockLimit)) {
      QV_LOG_ERROR(L"\ttimeout data requested %d - read %d\n", size, got);
      return got >= kLXIdentityMinimum ? SER_ERR_Ok : SER_ERR_Timeout;
    }
  }
  return SER_ERR_Ok;
}

bool CLXRaw::Connect(IDriverProgress* progress) {
  if (m_identified) return true;
  const int tries = m_connectTime / 1000;
  wchar_t keptText[512] = {};
  if (progress) {
    progress->GetText(keptText, 512);
    progress->SetText(L"Waiting for instrument...");
    progress->SetRange(0, tries + 1);
    progress->SetStep(1);
    progress->SetPos(0);
  }
  m_port.PurgeRx();
  for (int i = 0; i < tries; ++i) {
    const bool found = Identify(SynCount()) == 0;
    if (m_synMode == 3) SynCount() = SynCount() == 1 ? 3 : 1;
    if (found) break;
    if (progress) {
      progress->StepIt();
      if (progress->IsCancelled()) break;
    }
    if (i + 1 < tries) BusyDelay(800);
  }
  if (progress) progress->SetText(keptText);
  return m_identified;
}

SerErrorCode CLXRaw::read_block(IDriverProgress* progress, BYTE command, BYTE* buffer, int size) {
  const int position = progress ? progress->GetPos() : 0;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (progress) progress->SetPos(position);
    if (command != 0) {
      m_port.PurgeRx();
      SendRequest(command);
    }
    int got = 0;
    const DWORD begin = GetTickCount();
    while (got < size) {
      DWORD n = 0;
      m_port.Read(buffer + got, static_cast<DWORD>(std::min(kReadPiece, size - got)), false, &n);
      if (n > 0) {
        got += static_cast<int>(n);
        if (progress) {
          progress->SetPos(position + got);
          if (progress->IsCancelled()) {
            sendSyn();
            return SER_ERR_Cancelled;
          }
        }
        continue;
      }
      if (GetTickCount() - begin > static_cast<DWORD>(m_blockLimit)) {
        QV_LOG_ERROR(L"\timeout tdata requested %d - read %d", size, got);
        return SER_ERR_Timeout;
      }
    }
    const BYTE crc = LXCrc(buffer, static_cast<size_t>(size));
    // The CRC byte may be 0, so this wait takes any byte.
    BYTE received = 0;
    bool came = false;
    const DWORD crcBegin = GetTickCount();
    do {
      DWORD n = 0;
      came = m_port.Read(&received, 1, false, &n) && n == 1;
    } while (!came && GetTickCount() - crcBegin < kCrcWait);
    if (!came) {
      QV_LOG_ERROR(L"\tread_block (***TIMEOUT***)");
      return SER_ERR_Timeout;
    }
    if (LXCrcByte(crc, received) == 0) {
      QV_LOG_INFO(L"\tread_block (OK)");
      return SER_ERR_Ok;
    }
    QV_LOG_ERROR(L"\tread_block checksum error - (bytesRead=%d, try=%d)", got, attempt);
    sendSyn();
  }
  QV_LOG_ERROR(L"\tread_block (BAD_CHECKSUM, giving up)");
  return SER_ERR_Checksum;
}

SerErrorCode CLXRaw::write_block(IDriverProgress* progress, const BYTE* data, int size) {
  BYTE crc = kLXCrcStart;
  for (int i = 0; i < size; ++i) {
    m_port.WriteByte(data[i]);
    crc = LXCrcByte(crc, data[i]);
    if (progress) {
      progress->StepIt();
      if (progress->IsCancelled()) {
        sendSyn();
        return SER_ERR_Cancelled;
      }
    }
  }
  m_port.WriteByte(crc);
  if (WaitByte(kAckWait) == LX_ACK) {
    QV_LOG_INFO(L"\twrite_block (ACK)");
    return SER_ERR_Ok;
  }
  QV_LOG_ERROR(L"\twrite_block");
  return SER_ERR_Write;
}

SerErrorCode CLXRaw::readDeclaration(IDriverProgress* progress, BYTE block[kLXDeclarationSize],
                                     BYTE classBlock[kLXClassSize]) {
  if (!Connect(progress)) return SER_ERR_NotSupported;
  if (progress) {
    progress->Show();
    progress->EnableCancel(true);
    progress->SetRange(0, 358);
    progress->SetStep(1);
    progress->SetPos(0);
  }
  sendSyn();
  BYTE answer[kLXDeclarationSize + 1] = {};
  if (read_block(progress, LX_CMD_READ_DECLARATION, answer, kLXDeclarationSize + 1) != SER_ERR_Ok) return SER_ERR_Read;
  if (answer[1 + LXD_MARK] != kLXDeclarationMark) return SER_ERR_Read;
  BYTE classAnswer[kLXClassSize] = {};
  if (read_block(progress, LX_CMD_READ_CLASS, classAnswer, kLXClassSize) != SER_ERR_Ok) return SER_ERR_Read;
  std::copy(answer + 1, answer + 1 + kLXDeclarationSize, block);
  std::copy(classAnswer, classAnswer + kLXClassSize, classBlock);
  return SER_ERR_Ok;
}

SerErrorCode CLXRaw::writeDeclaration(IDriverProgress* progress, const BYTE block[kLXDeclarationSize],
                                      const BYTE classBlock[kLXClassSize]) {
  if (!Connect(progress)) return SER_ERR_NotSupported;
  if (progress) {
    progress->Show();
    progress->EnableCancel(true);
    progress->SetRange(0, 367);
    progress->SetStep(1);
    progress->SetPos(0);
  }
  QV_LOG_INFO(L"write declaration:");
  QV_LOG_INFO(L"\t taskid=%d", (block[LXD_TASK_ID] << 8) | block[LXD_TASK_ID + 1]);
  QV_LOG_INFO(L"\t numTP=%c", static_cast<wchar_t>('0' + block[LXD_COUNT]));
  QV_LOG_INFO(L"%s", GetLXText(block + LXD_PILOT, 19).GetString());
  for (int i = 0; i < kLXDeclarationPoints; ++i) {
    QV_LOG_INFO(L"\t prg=%d", static_cast<int>(block[LXD_TYPES + i]));
    QV_LOG_INFO(L"\t name=%s", GetLXText(block + LXD_NAMES + 9 * i, 9).GetString());
    QV_LOG_INFO(L"\t lat=%f", GetBigEndian32(block + LXD_LATITUDES + 4 * i) / 60000.0);
    QV_LOG_INFO(L"\t long=%f", GetBigEndian32(block + LXD_LONGITUDES + 4 * i) / 60000.0);
  }
  sendSyn();
  BYTE data[kLXDeclarationSize + 1] = {};
  std::copy(block, block + kLXDeclarationSize, data + 1);
  SendRequest(LX_CMD_WRITE_DECLARATION);
  if (write_block(progress, data, kLXDeclarationSize + 1) != SER_ERR_Ok) return SER_ERR_Write;
  BusyDelay(1500);
  SendRequest(LX_CMD_WRITE_CLASS);
  if (write_block(progress, classBlock, kLXClassSize) != SER_ERR_Ok) return SER_ERR_Write;
  return SER_ERR_Ok;
}

SerErrorCode CLXRaw::readFlightDir(IDriverProgress* progress, std::vector<LXFlightDirEntry>& list) {
  QV_LOG_INFO(L"readFlightDir");
  if (!Connect(progress)) return SER_ERR_NotSupported;
  if (m_flightDir.empty()) {
    if (progress) {
      progress->Show();
      progress->EnableCancel(true);
      progress->SetRange(0, 1900);
      progress->SetStep(1);
      progress->SetPos(0);
    }
    sendSyn();
    m_port.PurgeRx();
    SendRequest(LX_CMD_FLIGHT_DIR);
    for (;;) {
      BYTE record[kLXDirRecordSize] = {};
      const SerErrorCode code = read_block(progress, 0, record, kLXDirRecordSize);
      if (code != SER_ERR_Ok) {
        // A directory broken off half-way is not kept as the device's whole directory.
        m_flightDir.clear();
        return code;
      }
      if (record[0] == 0) break;
      LXFlightDirEntry entry = DecodeLXDirRecord(record);
      QV_LOG_INFO(L"flight %d at %d.%d.%d", entry.flightOfDay, entry.start.tm_mday, entry.start.tm_mon + 1,
                  entry.start.tm_year + 1900);
      m_flightDir.push_back(entry);
    }
  }
  list = m_flightDir;
  return SER_ERR_Ok;
}

SerErrorCode CLXRaw::get_memory_info(LXRing& ring) {
  QV_LOG_INFO(L"readFlight - get_memory_info");
  startSyn();
  BYTE answer[6] = {};
  const SerErrorCode code = read_block(nullptr, LX_CMD_MEMORY_INFO, answer, 6);
  if (code == SER_ERR_Ok) ring = DecodeLXRing(answer);
  return code;
}

SerErrorCode CLXRaw::select_flight_block(const LXRing& ring, int from, int to) {
  BYTE selection[6] = {};
  EncodeLXRange(ring, from, to, selection);
  QV_LOG_INFO(L"readFlight - select_flight_block START");
  QV_LOG_INFO(L"\tstartpage=%d", static_cast<int>(selection[2]));
  QV_LOG_INFO(L"\tendpage=%d", static_cast<int>(selection[5]));
  QV_LOG_INFO(L"\tstartpos=%d", selection[0] | (selection[1] << 8));
  QV_LOG_INFO(L"\tendpos=%d", selection[3] | (selection[4] << 8));
  SerErrorCode code = SER_ERR_Write;
  int tries = 0;
  while (tries < 4) {
    ++tries;
    startSyn();
    SendRequest(LX_CMD_SELECT_RANGE);
    code = write_block(nullptr, selection, 6);
    if (code == SER_ERR_Ok) break;
  }
  QV_LOG_INFO(L"readFlight - select_flight_block (numTries=%d retVal=%d) END", tries, code);
  return code;
}

SerErrorCode CLXRaw::get_flight_block(IDriverProgress* progress, const CString& name, int k, const LXRing& ring,
                                      int from, int to, CFlightFileWriter& file) {
  if (progress) {
    CString text;
    text.Format(L"%s: block %d", name.GetString(), k);
    progress->SetText(text);
  }
  QV_LOG_INFO(L"readFlight - get_flight_block (%d)", k);
  if (const SerErrorCode code = select_flight_block(ring, from, to); code != SER_ERR_Ok) {
    QV_LOG_ERROR(L"\tselect block failed");
    return code;
  }
  sendSyn();
  QV_LOG_INFO(L"\tsend command block (size=%d)", to - from);
  BYTE table[32] = {};
  if (const SerErrorCode code = read_block(progress, LX_CMD_BLOCK_SIZES, table, 32); code != SER_ERR_Ok) {
    QV_LOG_ERROR(L"\tread block failed");
    return code;
  }
  int sizes[16];
  for (int i = 0; i < 16; ++i) {
    sizes[i] = (table[2 * i] << 8) | table[2 * i + 1];
    if (sizes[i] != 0) QV_LOG_INFO(L"\treadFlight - block sizes: sz[%d] = %d", i, sizes[i]);
  }
  std::vector<BYTE> buffer(65535);
  for (int i = 0; i < 16 && sizes[i] != 0; ++i) {
    sendSyn();
    if (const SerErrorCode code =
            read_block(progress, static_cast<BYTE>(LX_CMD_FLIGHT_BLOCK + i), buffer.data(), sizes[i]);
        code != SER_ERR_Ok)
      return code;
    if (!file.Write(buffer.data(), static_cast<DWORD>(sizes[i]))) return SER_ERR_Other;
  }
  return SER_ERR_Ok;
}

SerErrorCode CLXRaw::get_decrypt_block(IDriverProgress* progress, CFlightFileWriter& file) {
  sendSyn();
  BYTE block[256] = {};
  const SerErrorCode code = read_block(progress, LX_CMD_CLOSING_BLOCK, block, 256);
  if (code != SER_ERR_Ok) return code;
  QV_LOG_INFO(L"write block (bufDecrypt) %d0", 256);
  return file.Write(block, 256) ? SER_ERR_Ok : SER_ERR_Other;
}

SerErrorCode CLXRaw::readFlight(int index, IDriverProgress* progress, CString& path) {
  if (index < 0 || index >= static_cast<int>(m_flightDir.size())) {
    QV_LOG_ERROR(L"internal index out of bounds %d...", index);
    return SER_ERR_NotSupported;
  }
  if (!Connect(progress)) return SER_ERR_NoDevice;
  const LXFlightDirEntry entry = m_flightDir[static_cast<size_t>(index)];
  const CString name = IsFolder(path) ? LXFlightFileName(path, entry, m_identity.firmware) : path;
  QV_LOG_INFO(L"readFlight - **** start **** \n\t%s\n\n\n", name.GetString());
  CFlightFileWriter file;
  if (!file.Create(name)) return SER_ERR_Other;

  LXRing ring;
  SerErrorCode code = get_memory_info(ring);
  if (code == SER_ERR_Ok) {
    int start = entry.startPosition;
    int end = entry.endPosition;
    if (end < start) end += ring.Size();
    QV_LOG_INFO(L"readFlight - filesize = %d", end - start);
    if (progress) {
      progress->SetRange(0, end - start + 560);
      progress->SetStep(1);
      progress->SetPos(0);
    }
    int k = 1;
    for (int from = start; from < end && code == SER_ERR_Ok; from += kChunk, ++k)
      code = get_flight_block(progress, name, k, ring, from, std::min(from + kChunk, end), file);
    if (code == SER_ERR_Ok) code = get_decrypt_block(progress, file);
  }
  // Only a whole flight takes the file's name; a broken-off one is removed.
  if (code == SER_ERR_Ok && !file.Commit()) code = SER_ERR_Other;
  QV_LOG_INFO(L"readFlight - end (%d)", code);
  if (code == SER_ERR_Ok) path = name;
  return code;
}
