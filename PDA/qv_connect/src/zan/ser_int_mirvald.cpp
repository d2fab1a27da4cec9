/*
 * Talks to a flight recorder over a serial port: it identifies the device, reads its battery,
 * exchanges pilot and declaration records, lists the stored flights and copies one to disk.
 * openDevice has to succeed first, because the other device operations return at once while
 * m_connected is false. Each exchange sends a command, then ReadAnswer collects a reply of known
 * length. readFlightBook builds m_flightBook newest first; getFlightFileName looks a flight up
 * there by id and downloadFlight by index, so both need the book read beforehand. m_identity ties
 * the cached data to one device: when a different identity answers, the pilot record and battery
 * are read again and the flight book is dropped.
 */
#include "PDA/qv_connect/src/zan/ser_int_mirvald.h"
#include "PDA/qv_connect/src/common/text_helpers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "base/base.h"
#include "kernel/atomic_file.h"
#include "kernel/file_io.h"
#include "kernel/path_namespace.h"

namespace {

// Each code is the first byte of a request. The log texts repeat several of these numbers by hand,
// such as "(15)" for the identity, so a change here has to be made there too.
constexpr uint8_t kCmdMemoryRead = 1;
constexpr uint8_t kCmdBattery = 13;
constexpr uint8_t kCmdIdentity = 15;
constexpr uint8_t kCmdPilotUpload = 16;
constexpr uint8_t kCmdPilotDownload = 17;
constexpr uint8_t kCmdDeclUpload = 18;
constexpr uint8_t kCmdDeclDownload = 19;
// How long the device may stay silent before openDevice gives the connection up; a single missed
// answer within this time leaves m_connected as it is.
constexpr DWORD kConnectionLostMs = 10000;

// Multi-byte numbers arrive with the high byte first: 0x17 0x70 gives 0x1770, or 6000.
int Be16(const uint8_t* b) { return b[0] << 8 | b[1]; }
uint32_t Be24(const uint8_t* b) { return uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2]; }

// "%40.40s" of a field: its bytes up to the first NUL, right-aligned in the width.
std::string WireField(const uint8_t* bytes, size_t width) {
  // The NUL is optional: a field that fills its width has none, so the scan must also stop at
  // width. "ABC" in a field of 10 becomes seven spaces and "ABC", so the result is exactly width
  // characters long.
  size_t n = 0;
  while (n < width && bytes[n] != 0) ++n;
  std::string text(reinterpret_cast<const char*>(bytes), n);
  return std::string(width - n, ' ') + text;
}

CString Wide(const std::string& text) { return CStringFromNarrow(text); }

}  // namespace

// Decodes one flight book record and reads bytes 0 to 19 of b without a length check, so the
// caller must supply 20 bytes. The year counts from 2000, as LogFlightBook shows, and the start
// and end addresses are 24 bits wide.
MirvaldFlightBookEntry MirvaldFlightBookEntry::FromBytes(const uint8_t* b) {
  MirvaldFlightBookEntry e;
  e.id = Be16(b);
  e.day = b[2];
  e.month = b[3];
  e.year = b[4];
  e.hour = b[5];
  e.minute = b[6];
  e.second = b[7];
  e.startMinutes = Be16(b + 8);
  e.endMinutes = Be16(b + 10);
  e.unused = Be16(b + 12);
  e.start = Be24(b + 14);
  e.end = Be24(b + 17);
  return e;
}

// Compares from year down to second, and the first difference decides. Equal times return false,
// which std::stable_sort requires of its ordering; such entries keep the order the device sent
// them in.
bool MirvaldFlightBookNewer(const MirvaldFlightBookEntry& a, const MirvaldFlightBookEntry& b) {
  const int ka[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
  const int kb[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
  for (int i = 0; i < 6; ++i)
    if (ka[i] != kb[i]) return ka[i] > kb[i];
  return false;
}

// One character for a value of 0 to 35: 9 gives '9', 10 gives 'A', 31 gives 'V'. Negative values
// give '0'.
char MirvaldDigit36(int n) {
  if (n <= 0) return '0';
  if (n <= 9) return static_cast<char>('0' + n);
  return static_cast<char>('A' + (n - 10));
}

CSerIntMirvald::~CSerIntMirvald() {
  m_port.Close();
  m_flightBook.clear();
}

// Bytes still waiting from an earlier exchange are discarded before the command goes out;
// otherwise they would be read as the start of the new answer.
bool CSerIntMirvald::Request(uint8_t command) {
  m_port.PurgeRx();
  return m_port.Write(&command, 1) == 1;
}

// Succeeds only when the port reports no error and exactly count bytes came in. `received` is
// filled in on failure as well, so callers can log or keep a partial answer.
bool CSerIntMirvald::ReadAnswer(void* buffer, DWORD count, DWORD timeoutMs, IDriverProgress* progress,
                                DWORD* received) {
  DWORD got = 0;
  const SerErrorCode code = m_port.ReadBlock(buffer, count, timeoutMs, &got, progress);
  if (received) *received = got;
  return code == SER_ERR_Ok && got == count;
}

// Asks for the identity again and again until the given seconds are over; an answer does not end
// the loop. The result is therefore the state of m_connected at the end of the window. Cancelling
// is noticed only after an attempt that brought no answer.
SerErrorCode CSerIntMirvald::openDevice(int port, int seconds, IDriverProgress* progress) {
  if (progress && seconds > 3) {
    progress->Show();
    progress->SetRange(0, seconds * 200);
    progress->SetPos(0);
  }
  QV_LOG_INFO(L"openDevice start status=%d", m_connected ? 1 : 0);
  if (!m_port.OpenWithBaud(port, kBaudCode)) return SER_ERR_Parameter;
  const DWORD startTick = GetTickCount();
  int position = 0;
  // The unsigned difference stays right when GetTickCount wraps around to 0, which a comparison
  // against a precomputed end time would not.
  while (GetTickCount() - startTick < static_cast<DWORD>(seconds) * 1000) {
    m_port.SetDTR(true);
    uint8_t answer[kIdentitySize] = {};
    QV_LOG_INFO(L"write ACK (15)");
    const bool sent = Request(kCmdIdentity);
    if (!sent || !ReadAnswer(answer, kIdentitySize, 1000, progress)) {
      if (GetTickCount() - m_lastAnswer > kConnectionLostMs) m_connected = false;
      else position += 1000;
      if (progress) {
        progress->SetPos(position);
        if (progress->IsCancelled()) return SER_ERR_Cancelled;
      }
      continue;
    }
    QV_LOG_INFO(L"device=%c%c%c, sealed=%c, memType=%c ver=%c%c%c%c%c", answer[0], answer[1], answer[2], answer[5],
                answer[11], answer[6], answer[7], answer[8], answer[9], answer[10]);
    // Set before the reads below, since readPilotInfo and readBattery refuse to work while it is
    // false.
    m_connected = true;
    m_lastAnswer = GetTickCount();
    if (std::memcmp(answer, m_identity.data(), kIdentitySize) != 0) {
      // A new or another device: its pilot record, battery and flights are its own.
      std::memcpy(m_identity.data(), answer, kIdentitySize);
      MirvaldPilotInfo pilot;
      readPilotInfo(pilot, progress);
      readBattery();
      clearFlightBook();
    }
  }
  QV_LOG_INFO(L"openDevice rt=%d", m_connected ? 1 : 0);
  return m_connected ? SER_ERR_Ok : SER_ERR_NoDevice;
}

// The port and the battery values are reset in either case; the result is 0 if a device was
// connected and 1 if not. Clearing the identity makes the next openDevice treat even the same
// recorder as new, so its data is read afresh.
int CSerIntMirvald::closeDevice() {
  m_identity.fill(0);
  m_liBat = 0;
  m_block9V = 0;
  m_port.Close();
  if (!m_connected) return 1;
  m_connected = false;
  m_lastAnswer = 0;
  return 0;
}

bool CSerIntMirvald::readBattery() {
  if (!m_connected) return false;
  QV_LOG_INFO(L"request LiBat status (13)");
  uint8_t answer[2];
  if (!Request(kCmdBattery) || !ReadAnswer(answer, 2, 2000, nullptr)) {
    QV_LOG_ERROR(L"requesting LiBat status");
    return false;
  }
  // The raw count is scaled to volts: 6000 becomes 4.116 and is shown as 4.12. A failed request
  // returns earlier and leaves the previous value in place.
  m_liBat = Be16(answer) * 0.000686;
  QV_LOG_INFO(L"LiBat=%4.2fV 9VBlock=%4.2fV", m_liBat, m_block9V);
  return true;
}

bool CSerIntMirvald::readPilotInfo(MirvaldPilotInfo& info, IDriverProgress* progress) {
  if (!m_connected) return false;
  // From here on a failure leaves the caller with an empty info, while m_pilot keeps the last
  // record read or written successfully.
  info = MirvaldPilotInfo{};
  QV_LOG_INFO(L"write cmd (17)");
  uint8_t answer[kPilotInfoSize];
  DWORD received = 0;
  if (!Request(kCmdPilotDownload) || !ReadAnswer(answer, kPilotInfoSize, m_answerLimitMs, progress, &received)) {
    QV_LOG_ERROR(L"requesting pilot info answer=%d", static_cast<int>(received));
    return false;
  }
  // The five fields lie back to back without separators, at offsets 0, 40, 80, 120 and 130, and
  // end at byte 140. writePilotInfo uses the same layout, so the two must change together.
  info.pilot = WireField(answer, 40);
  info.gliderType = WireField(answer + 40, 40);
  info.compClass = WireField(answer + 80, 40);
  info.gliderId = WireField(answer + 120, 10);
  info.compId = WireField(answer + 130, 10);
  m_pilot = info;
  QV_LOG_INFO(L"na=%s\n\tgt=%s\n\tccl=%s\n\tgid=%s\n\tcid=%s", Wide(info.pilot).GetString(),
              Wide(info.gliderType).GetString(), Wide(info.compClass).GetString(), Wide(info.gliderId).GetString(),
              Wide(info.compId).GetString());
  return true;
}

bool CSerIntMirvald::writePilotInfo(const MirvaldPilotInfo& info) {
  if (!m_connected) return false;
  uint8_t record[1 + kPilotInfoSize];
  // Fills the record with spaces first, so a text shorter than its field is padded on the right: a
  // compId of two characters is followed by eight spaces. The command byte must be stored after
  // this, or it would be overwritten.
  std::memset(record, ' ', sizeof record);
  record[0] = kCmdPilotUpload;
  auto put = [&](const std::string& text, size_t offset, size_t width) {
    // Longer texts are cut to the field width, so they cannot run into the next field.
    std::memcpy(record + 1 + offset, text.data(), std::min(width, text.size()));
  };
  put(info.pilot, 0, 40);
  put(info.gliderType, 40, 40);
  put(info.compClass, 80, 40);
  put(info.gliderId, 120, 10);
  put(info.compId, 130, 10);
  QV_LOG_INFO(L"request pilot info  upload (16)");
  m_port.PurgeRx();
  // The command byte and the record leave in one write, so a short write is seen as one.
  const int written = m_port.Write(record, sizeof record);
  if (written != static_cast<int>(sizeof record)) {
    QV_LOG_ERROR(L"writing declaration, answer=%d", written);
    return false;
  }
  m_pilot = info;
  return true;
}

bool CSerIntMirvald::readDeclaration(uint8_t* declaration, IDriverProgress* progress) {
  if (!m_connected) return false;
  // The caller's buffer must hold kDeclarationSize bytes. Clearing it first means a short answer
  // is followed by zeros rather than old contents.
  std::memset(declaration, 0, kDeclarationSize);
  if (progress) {
    progress->Show();
    progress->SetRange(0, kDeclarationSize);
  }
  QV_LOG_INFO(L"request declaration (19)");
  DWORD received = 0;
  if (!Request(kCmdDeclDownload) || !ReadAnswer(declaration, kDeclarationSize, m_answerLimitMs, progress, &received)) {
    QV_LOG_ERROR(L"requesting declaration info answer=%d", static_cast<int>(received));
    return false;
  }
  return true;
}

bool CSerIntMirvald::writeDeclaration(const uint8_t* declaration) {
  if (!m_connected) return false;
  // The first kDeclPointSize bytes of the buffer are skipped and not sent. The block after them
  // starts with the number of points, and that byte goes out as part of the first point.
  const uint8_t* points = declaration + kDeclPointSize;
  // Limits how far the write below reads into the caller's buffer, whatever the count byte says.
  const int count = std::min<int>(points[0], kMaxDeclPoints);
  QV_LOG_INFO(L"request declaration upload (18)");
  if (!Request(kCmdDeclUpload)) {
    QV_LOG_ERROR(L"writing declaration command");
    return false;
  }
  // With no points, the command byte alone is the whole upload.
  if (count == 0) return true;
  const int size = count * kDeclPointSize;
  const int written = m_port.Write(points, static_cast<DWORD>(size));
  if (written != size) {
    QV_LOG_ERROR(L"writing declaration points, answer=%d", written);
    return false;
  }
  return true;
}

bool CSerIntMirvald::getDeviceInfo(CDeviceInfo& info) {
  if (!m_connected) return false;
  info.idText.Format(L"%C%C%C Seal=%s", m_identity[0], m_identity[1], m_identity[2],
                     m_identity[5] == 0 ? L"Broken" : L"Ok");
  info.maker.Format(L"MIRVALD LiBat=%4.2fV 9V Block=%4.2fV", m_liBat, m_block9V);
  // One byte more than the five copied from the identity, so the zero fill leaves a terminator for
  // the format below.
  char version[6] = {};
  std::memcpy(version, m_identity.data() + 6, 5);
  info.firmware.Format(L"%-5.5S", version);
  info.deviceId = 0;
  return m_connected;
}

// Sends the command, then address and length as 24-bit numbers, high byte first: address 0x012345
// and length 0x80 go out as 01 01 23 45 00 00 80. Unlike Request, it does not discard waiting
// input, so callers do that themselves before their first request.
bool CSerIntMirvald::WriteMemoryRequest(uint32_t address, uint32_t length) {
  const uint8_t request[7] = {kCmdMemoryRead,
                              static_cast<uint8_t>(address >> 16),
                              static_cast<uint8_t>(address >> 8),
                              static_cast<uint8_t>(address),
                              static_cast<uint8_t>(length >> 16),
                              static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length)};
  return m_port.Write(request, sizeof request) == static_cast<int>(sizeof request);
}

bool CSerIntMirvald::readFlightBook(bool keepAll, IDriverProgress* progress) {
  if (!m_connected) return false;
  // A book that is already filled is returned as it is, even if keepAll differs from the call that
  // built it; it has to be cleared to get another selection. An empty book is requested from the
  // device again.
  if (!m_flightBook.empty()) return true;
  m_port.PurgeRx();
  QV_LOG_INFO(L"request flight book");
  constexpr int kSize = kFlightBookEntries * kFlightBookEntrySize;
  if (!WriteMemoryRequest(kFlightBookAddress, kSize)) {
    QV_LOG_ERROR(L"requesting flight book - writing request len=%d", -1);
    return false;
  }
  if (progress) {
    progress->Show();
    progress->SetRange(0, kSize);
  }
  std::vector<uint8_t> book(kSize);
  DWORD received = 0;
  if (!ReadAnswer(book.data(), kSize, m_answerLimitMs, progress, &received)) {
    QV_LOG_ERROR(L"requesting flight book - reading answer len=%d", static_cast<int>(received));
    return false;
  }
  QV_LOG_INFO(L"read flight book - finished");
  std::vector<MirvaldFlightBookEntry> entries;
  for (int i = 0; i < kFlightBookEntries; ++i) {
    const MirvaldFlightBookEntry e = MirvaldFlightBookEntry::FromBytes(book.data() + i * kFlightBookEntrySize);
    // An id of 0 marks an unused slot. The overlap check below uses the same value to mark entries
    // to drop.
    if (e.id != 0) entries.push_back(e);
  }
  // The newest flight must come first: the overlap check measures the others against entries[0],
  // and getFlightFileName relies on older flights following newer ones.
  std::stable_sort(entries.begin(), entries.end(), MirvaldFlightBookNewer);
  // Older flights are kept only while their data lies wholly outside the newest flight's
  // range: the first one that overlaps it, and everything older, has been overwritten.
  if (!entries.empty()) {
    const uint32_t s0 = entries[0].start;
    const uint32_t e0 = entries[0].end;
    bool overwritten = false;
    for (size_t i = 1; i < entries.size(); ++i) {
      MirvaldFlightBookEntry& e = entries[i];
      const int sHi = e.start >> 16, sLo = e.start & 0xFFFF, eHi = e.end >> 16, eLo = e.end & 0xFFFF;
      // With the newest flight at 5000 to 6000, one at 3000 to 4999 passes here and one starting
      // at 6001 passes the next test. One at 4000 to 5200 fails both and sets the flag, after
      // which older flights are dropped whatever their own addresses are.
      if (!overwritten && e.start < s0 && e.end < s0) {
        QV_LOG_INFO(L"lo=%04d: %d.%04.4X - %d.%04.4X", e.id, sHi, sLo, eHi, eLo);
      } else if (!overwritten && e.start > e0) {
        QV_LOG_INFO(L"up=%04d: %d.%04.4X - %d.%04.4X", e.id, sHi, sLo, eHi, eLo);
      } else {
        overwritten = true;
        QV_LOG_INFO(L"in=%04d: %d.%04.4X - %d.%04.4X", e.id, sHi, sLo, eHi, eLo);
        e.id = 0;
      }
    }
  }
  m_flightBook.clear();
  for (const MirvaldFlightBookEntry& e : entries) {
    if (e.id == 0) continue;
    // Drops flights whose end minute is not after their start minute, unless keepAll is set. This
    // comes after the overlap check on purpose of order: such a flight, if it is the newest, still
    // rules out older ones whose memory it covers.
    if (!keepAll && e.endMinutes <= e.startMinutes) continue;
    m_flightBook.push_back(e);
  }
  LogFlightBook();
  return true;
}

void CSerIntMirvald::LogFlightBook() const {
  for (const MirvaldFlightBookEntry& e : m_flightBook) {
    QV_LOG_INFO(L"reading flight entry with id=%d", e.id);
    QV_LOG_INFO(L"  at %02d.%02d.%04d %02d.%02d.%02d", e.day, e.month, 2000 + e.year, e.hour, e.minute, e.second);
  }
  for (const MirvaldFlightBookEntry& e : m_flightBook)
    QV_LOG_INFO(L"id=%04d: %d.%04.4X - %d.%04.4X", e.id, static_cast<int>(e.start >> 16),
                static_cast<int>(e.start & 0xFFFF), static_cast<int>(e.end >> 16), static_cast<int>(e.end & 0xFFFF));
}

bool CSerIntMirvald::getFlightFileName(int id, bool rawExtension, CString& name) const {
  if (!m_connected) return false;
  const auto it = std::find_if(m_flightBook.begin(), m_flightBook.end(),
                               [id](const MirvaldFlightBookEntry& e) { return e.id == id; });
  if (it == m_flightBook.end()) return false;
  // Numbers the flight within its day. Entries further on are older, so each one with the same
  // date raises the number: of three flights on a day the newest gets 3 and the oldest 1. Flights
  // filtered out of the book are not counted.
  int ofDay = 1;
  for (auto later = it + 1; later != m_flightBook.end(); ++later)
    if (later->year == it->year && later->month == it->month && later->day == it->day) ++ofDay;
  // Last digit of the year, month and day as one character each, 'Z', three identity characters
  // and the number within the day. The second flight of 31 October 2024 on a device identified as
  // XYZ gives "4AVZXYZ2".
  const wchar_t text[] = {static_cast<wchar_t>('0' + it->year % 10),
                          static_cast<wchar_t>(MirvaldDigit36(it->month)),
                          static_cast<wchar_t>(MirvaldDigit36(it->day)),
                          L'Z',
                          static_cast<wchar_t>(m_identity[0]),
                          static_cast<wchar_t>(m_identity[1]),
                          static_cast<wchar_t>(m_identity[2]),
                          static_cast<wchar_t>(MirvaldDigit36(ofDay)),
                          0};
  name = CString(text) + (rawExtension ? L".ZAN" : L".IGC");
  return true;
}

uint32_t CSerIntMirvald::FlightLength(uint32_t start, uint32_t end, uint32_t ringEnd) {
  // The end address is inclusive, so start == end is a flight of one byte; a flight that
  // filled the whole ring would end just before its start.
  if (start <= end) return end - start + 1;
  // The flight runs past the end of the ring and goes on at kRingStart. ringEnd is the first
  // address after the ring, so a start at ringEnd - 2 and an end at kRingStart + 3 give 2 + 3 + 1
  // = 6 bytes.
  return (ringEnd - start) + (end - kRingStart) + 1;
}

// Collects the flight in memory block by block and writes the file only once all of it has
// arrived, so a cancelled or broken transfer does not touch the path. The index counts within the
// filtered m_flightBook, not the device's own slots.
bool CSerIntMirvald::downloadFlight(int index, const CString& path, IDriverProgress* progress) {
  QV_LOG_INFO(L"downloading flight idx=%d into file %s", index, path.GetString());
  if (!m_connected || index < 0 || index >= static_cast<int>(m_flightBook.size())) return false;
  const MirvaldFlightBookEntry& entry = m_flightBook[static_cast<size_t>(index)];
  const uint32_t ringEnd = RingEnd();
  const uint32_t total = FlightLength(entry.start, entry.end, ringEnd);
  if (progress) {
    progress->Show();
    progress->SetRange(0, static_cast<int>(total));
  }
  const auto host = platform::ToHostPath(path.Str());
  std::error_code ec;
  // Checked before the transfer starts, so a bad target folder is reported without first
  // downloading the whole flight.
  if (!host || !std::filesystem::is_directory(host->parent_path(), ec)) {
    QV_LOG_ERROR(L"cannot write the flight file %s", path.GetString());
    return false;
  }
  m_port.PurgeRx();
  std::vector<uint8_t> flight;
  flight.reserve(total);
  uint32_t address = entry.start;
  while (flight.size() < total) {
    // The last block is shortened to what remains, so no more than total bytes are requested.
    const uint32_t length = std::min<uint32_t>(total - static_cast<uint32_t>(flight.size()), kBlockSize);
    QV_LOG_INFO(L"requesting flight block %X %2.2X%2.2X", static_cast<int>(address >> 16),
                static_cast<int>((address >> 8) & 0xFF), static_cast<int>(address & 0xFF));
    if (!WriteMemoryRequest(address, length)) {
      QV_LOG_ERROR(L"requesting flight block - writing request len=%d", -1);
      return false;
    }
    const size_t before = flight.size();
    flight.resize(before + length);
    DWORD received = 0;
    const bool complete = ReadAnswer(flight.data() + before, length, m_answerLimitMs, progress, &received);
    // Cuts the buffer back to the bytes that really came in, so its size matches the data
    // received.
    flight.resize(before + received);
    if (!complete) {
      QV_LOG_ERROR(L"read flight block - finished");
      return false;
    }
    address += received;
    // Requests are not split at the end of the ring, so a block may reach beyond it. The excess
    // carries over: ringEnd + 5 becomes kRingStart + 5.
    if (address >= ringEnd) address = address - ringEnd + kRingStart;
  }
  if (!platform::WriteFileAtomically(*host, std::string_view(reinterpret_cast<const char*>(flight.data()),
                                                             flight.size()))) {
    QV_LOG_ERROR(L"writing the flight file %s", path.GetString());
    return false;
  }
  return true;
}
