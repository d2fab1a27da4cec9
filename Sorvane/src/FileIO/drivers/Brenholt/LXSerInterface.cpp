#include "Sorvane/src/FileIO/drivers/Brenholt/LXSerInterface.h"

#include <chrono>
#include <cstdarg>
#include <cstring>
#include <string>
#include <thread>

#include "Desktop/src/tools/DebugLog.h"
#include "base/codepage.h"

namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void CopyText(uint8_t* field, size_t size, const CString& text) {
  const std::string narrow = platform::WideToAnsi(text.GetString());
  const size_t n = std::min(narrow.size(), size - 1);
  std::memcpy(field, narrow.data(), n);
  field[n] = 0;
}

}  // namespace

#define LX_LOG(...) LogAt(__FILE__, __LINE__, __VA_ARGS__)

CLXSerInterface::CLXSerInterface(int connectMs, CDebugLog* log) : connectMs_(connectMs), log_(log) {}

void CLXSerInterface::LogAt(const char* file, int line, const char* format, ...) {
  if (!log_) return;
  log_->SetSourceFile(file);
  log_->SetLine(line);
  va_list args;
  va_start(args, format);
  log_->Write(kLogInfo, format, args);
  va_end(args);
}

BYTE CLXSerInterface::WaitByte(CSerFile& port, int ms) {
  CStopWatch watch;
  watch.Start();
  do {
    uint8_t byte = 0;
    if (port.ReadByte(byte)) {
      LX_LOG("receiving %02X", byte);
      if (byte != 0) return byte;
    }
  } while (watch.ElapsedMs() < ms);
  return 0;
}

bool CLXSerInterface::sendSyn(CSerFile& port) {
  port.PurgeReceive();
  const BYTE syn[2] = {LX_SYN, LX_SYN};
  port.Write(syn, 2);
  WaitByte(port, 200);
  if (WaitByte(port, 200) == LX_ACK) return true;
  LX_LOG("sendSyn error");
  return false;
}

bool CLXSerInterface::startSyn(CSerFile& port) {
  port.PurgeReceive();
  const BYTE syn[3] = {LX_SYN, LX_SYN, LX_SYN};
  port.Write(syn, 3);
  WaitByte(port, 200);
  WaitByte(port, 200);
  if (WaitByte(port, 200) == LX_ACK) return true;
  LX_LOG("error while syn");
  return false;
}

void CLXSerInterface::SendRequest(CSerFile& port, BYTE command) {
  port.Write(LX_STX);
  port.Write(command);
}

int CLXSerInterface::Identify(CSerFile& port, int synCount, int waitMs) {
  LX_LOG("sending %d SYN chars", synCount);
  port.PurgeReceive();
  for (int i = 0; i < synCount; ++i) port.Write(LX_SYN);
  if (WaitByte(port, waitMs) != LX_ACK) {
    LX_LOG("no device found");
    identified_ = false;
    return 0;
  }
  LX_LOG("ACK recieved");
  if (identified_) return 1;
  BYTE buffer[kLXIdentitySize] = {};
  identified_ = true;
  if (!startSyn(port)) return 0;
  if (read_dev_block(port, buffer, kLXIdentitySize) != 0) return 2;
  const LXIdentity id = ParseLXIdentity(buffer, kLXIdentitySize);
  std::memset(identity_, 0, sizeof identity_);
  CopyText(identity_, 50, id.serial);
  CopyText(identity_ + 100, 50, id.firmware);
  return 2;
}

bool CLXSerInterface::GetDeviceIdentity(uint8_t record[kLXDeviceRecordSize]) const {
  if (!identified_) return false;
  std::memcpy(record, identity_, kLXDeviceRecordSize);
  return true;
}

bool CLXSerInterface::Connect(CSerFile& port, IDriverProgress* progress, bool setRange) {
  if (identified_) return true;
  const int tries = connectMs_ / 1000;
  TCHAR kept[256] = {};
  if (progress) {
    progress->GetText(kept, 256);
    progress->SetText(L"Waiting for instrument...");
    if (setRange) {
      progress->SetRange(0, tries + 1);
      progress->SetStep(1);
      progress->SetPos(0);
    }
  }
  bool connected = false;
  for (int t = 0; t < tries; ++t) {
    const int found = Identify(port, 1, 200);
    if (found == 1 || found == 2) {
      LX_LOG("CONNECT: serialNumber=%s, versionFirmware=%s", reinterpret_cast<const char*>(identity_),
          reinterpret_cast<const char*>(identity_ + 100));
      connected = true;
      break;
    }
    if (progress) {
      progress->StepIt();
      if (progress->IsCancelled()) break;
    }
    Pause(800);
  }
  if (progress) progress->SetText(kept);
  return connected;
}

int CLXSerInterface::read_dev_block(CSerFile& port, BYTE* buffer, int size) {
  port.PurgeReceive();
  SendRequest(port, LX_CMD_IDENTITY);
  int got = 0;
  CStopWatch silence;
  silence.Start();
  while (got < size) {
    const size_t n = port.Read(buffer + got, static_cast<size_t>(std::min(kPiece, size - got)), false);
    LX_LOG("\tread buffer %d\n", static_cast<int>(n));
    if (n > 0) {
      for (size_t i = 0; i < n; ++i) {
        if (buffer[got + static_cast<int>(i)] == LX_ACK) {
          const int at = got + static_cast<int>(i);
          LX_LOG("\terminate request after %d bytes\n", at);
          buffer[at] = 0;
          return at >= kLXIdentityMinimum ? 0 : 10;
        }
      }
      got += static_cast<int>(n);
      LX_LOG("\tdata requested %d - read %d\n", size, got);
      silence.Start();
    } else if (silence.ElapsedMs() > kIdentitySilenceMs) {
      LX_LOG("\ttimeout data requested %d - read %d\n", size, got);
      return got >= kLXIdentityMinimum ? 0 : 10;
    }
  }
  return 0;
}

int CLXSerInterface::read_block(CSerFile& port, IDriverProgress* progress, BYTE command, BYTE* buffer, int size) {
  const int start = progress ? progress->GetPos() : 0;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (progress) progress->SetPos(start);
    if (command) {
      port.PurgeReceive();
      SendRequest(port, command);
    }
    CStopWatch watch;
    watch.Start();
    int got = 0;
    while (got < size) {
      const size_t n = port.Read(buffer + got, static_cast<size_t>(std::min(kPiece, size - got)), false);
      if (n > 0) {
        got += static_cast<int>(n);
        if (progress) {
          progress->SetPos(start + got);
          if (progress->IsCancelled()) return 5;
        }
      } else if (watch.ElapsedMs() > blockLimitMs_) {
        LX_LOG("\ttimeout data requested %d - read %d\n", size, got);
        return 10;
      }
    }
    BYTE crc = LXCrc(buffer, static_cast<size_t>(size));
    BYTE received = 0;
    port.Read(&received, 1, true);
    if (LXCrcByte(crc, received) == 0) {
      LX_LOG("\tread_block (OK)");
      return 0;
    }
    LX_LOG("\tread_block checksum error - %c (try=%d)\n", command ? command : '-', attempt);
    sendSyn(port);
  }
  LX_LOG("\tread_block (***BAD_CHECKSUM***)\n");
  return 9;
}

int CLXSerInterface::write_block(CSerFile& port, IDriverProgress* progress, const BYTE* data, int size) {
  const int start = progress ? progress->GetPos() : 0;
  for (int at = 0; at < size; at += kWritePiece) {
    const int n = std::min(kWritePiece, size - at);
    port.Write(data + at, static_cast<size_t>(n));
    if (progress) {
      progress->SetPos(start + at + n);
      if (progress->IsCancelled()) return 5;
    }
  }
  const BYTE crc = LXCrc(data, static_cast<size_t>(size));
  LX_LOG("\tchecksum (%d)\n", crc);
  port.Write(crc);
  const BYTE answer = WaitByte(port, kAckWaitMs);
  if (answer == LX_ACK) {
    LX_LOG("\twrite_block (ACK)\n");
    return 0;
  }
  LX_LOG("\twrite_block (***ERROR***) c=%d\n", answer);
  return 4;
}

bool CLXSerInterface::Begin(CSerFile& port, IDriverProgress* progress, int range) {
  if (progress) {
    progress->Show();
    progress->EnableCancel(true);
  }
  if (!Connect(port, progress)) return false;
  if (progress) {
    progress->SetRange(0, range);
    progress->SetStep(1);
    progress->SetPos(0);
  }
  return true;
}

int CLXSerInterface::readDeclaration(CSerFile& port, IDriverProgress* progress, BYTE block[kLXDeclarationSize],
                                     BYTE classBlock[kLXClassSize]) {
  BYTE answer[kLXDeclarationSize + 1] = {};
  std::memset(block, 0, kLXDeclarationSize);
  if (!Begin(port, progress, 358)) return 1;
  if (!startSyn(port)) return 3;
  if (read_block(port, progress, LX_CMD_READ_DECLARATION, answer, kLXDeclarationSize + 1) != 0) return 3;
  std::memcpy(block, answer + 1, kLXDeclarationSize);
  if (block[LXD_MARK] != kLXDeclarationMark) return 3;
  if (read_block(port, progress, LX_CMD_READ_CLASS, classBlock, kLXClassSize) != 0) return 3;
  return 0;
}

int CLXSerInterface::writeDeclaration(CSerFile& port, IDriverProgress* progress, const BYTE block[kLXDeclarationSize],
                                      const BYTE classBlock[kLXClassSize]) {
  if (!Begin(port, progress, 367)) return 1;
  LX_LOG("writeDeclaration pilot: %.18s", reinterpret_cast<const char*>(block + LXD_PILOT));
  LX_LOG("writeDeclaration glider: %.11s", reinterpret_cast<const char*>(block + LXD_GLIDER_TYPE));
  if (!startSyn(port)) return 4;
  BYTE data[kLXDeclarationSize + 1] = {};
  std::memcpy(data + 1, block, kLXDeclarationSize);
  SendRequest(port, LX_CMD_WRITE_DECLARATION);
  if (write_block(port, progress, data, kLXDeclarationSize + 1) != 0) return 4;
  Pause(1500);
  SendRequest(port, LX_CMD_WRITE_CLASS);
  if (write_block(port, progress, classBlock, kLXClassSize) != 0) return 4;
  return 0;
}

int CLXSerInterface::writeDA4Data(CSerFile& port, IDriverProgress* progress, const BYTE* data) {
  LX_LOG("CLXSerInterface::writeDA4Data START");
  if (!Begin(port, progress, 25500)) return 1;
  LX_LOG("CLXSerInterface::writeDA4Data startSyn");
  if (!startSyn(port)) return 1;
  LX_LOG("CLXSerInterface::writeDA4Data sendCommand");
  SendRequest(port, 'W');
  LX_LOG("CLXSerInterface::writeDA4Data writeData");
  return write_block(port, progress, data, kLXDA4TransferSize);
}

int CLXSerInterface::readDA4Data(CSerFile& port, IDriverProgress* progress, BYTE* buffer) {
  if (!Begin(port, progress, 25500)) return 1;
  if (!startSyn(port)) return 1;
  return read_block(port, progress, 'R', buffer, kLXDA4TransferSize);
}

int CLXSerInterface::readLO4Data(CSerFile& port, IDriverProgress* progress, BYTE* buffer) {
  if (!Begin(port, progress, kLXLO4Parts * kLXLO4PartSize)) return 1;
  for (int i = 0; i < kLXLO4Parts; ++i) {
    if (read_block(port, progress, static_cast<BYTE>('0' + i), buffer + i * kLXLO4PartSize, kLXLO4PartSize) != 0)
      return 3;
  }
  return 0;
}
