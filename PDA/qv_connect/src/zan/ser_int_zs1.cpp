/*
 * Talks to the ZS1 over a serial line: it finds the instrument, then reads or writes its flash
 * sector by sector. openDevice has to come first, since it opens the port, marks the connection
 * and derives the key that writeAirspace mixes into its images. Larger transfers hand an image in
 * memory to writeLong or readLong, which cut it into blocks for writeBlock and readBlock. Airport,
 * airspace and firmware sectors are cleared, then written, then checked. All requests share one
 * port, so an exchange has to end before the next one starts.
 */
#include "PDA/qv_connect/src/zan/ser_int_zs1.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/zan/zs1_codec.h"
#include "base/base.h"
#include "kernel/file_io.h"
#include "kernel/path_namespace.h"

namespace {

// Shared by openDevice, which gives up an earlier connection after this much silence, and isAlive.
constexpr DWORD kConnectionLostMs = 10000;
constexpr DWORD kPauseMs = 100;

// The program's own per-sector code bytes, from which the read and clear codes are made.
constexpr uint8_t kSectorCodeBytes[17] = {0x00, 0x3A, 0x5C, 0x61, 0x17, 0x2E, 0x48, 0x73, 0x0D,
                                          0x66, 0x29, 0x54, 0x1B, 0x7E, 0x32, 0x45, 0x6F};

// Most significant byte first: 0xD000 goes out as D0, 00. Higher bits are dropped, so offsets and
// lengths must stay below 65536.
void Put16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  out.push_back(static_cast<uint8_t>(value & 0xFF));
}

// Covers the first 65534 bytes and fills the last two, so it has to be the last change made to an
// image of full sector size.
void PutCrc(uint8_t* image) {
  const uint16_t crc = ZS1Crc16(image, CSerIntZS1::kSectorSize - 2);
  image[CSerIntZS1::kSectorSize - 2] = static_cast<uint8_t>(crc >> 8);
  image[CSerIntZS1::kSectorSize - 1] = static_cast<uint8_t>(crc & 0xFF);
}

// Writes six characters, day, month and year, without a terminating zero. tm_year counts from
// 1900, so 2026 is 126 and gives 26; 17 December 2026 becomes "171226".
void PutDate(uint8_t* at) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", t.tm_mday, t.tm_mon + 1, (t.tm_year - 100) % 100);
  std::memcpy(at, text, 6);
}

}  // namespace

// The table entry repeats every 17 sectors, so sectors 0 and 17 share one, but the sector number
// itself is mixed in as well and keeps their codes apart. The two forms start with different
// bytes, so a read code cannot pass for a clear code.
std::array<uint8_t, 4> ZS1SectorCode(int sector, bool clear) {
  const uint8_t b = kSectorCodeBytes[static_cast<size_t>(sector) % 17];
  const uint8_t s = static_cast<uint8_t>(sector);
  if (clear) return {0xC1, static_cast<uint8_t>(b ^ 0xA5), s, static_cast<uint8_t>(~b)};
  return {0xD2, b, static_cast<uint8_t>(s ^ 0x5A), static_cast<uint8_t>(b + s)};
}

// The remainder by ten keeps each number to one character, so the text is exactly six characters
// and fits the buffer whatever bytes come in.
uint8_t ZS1SerialKey(const uint8_t digits[6]) {
  char text[8];
  std::snprintf(text, sizeof text, "%d%d%d%d%d%d", digits[0] % 10, digits[1] % 10, digits[2] % 10, digits[3] % 10,
                digits[4] % 10, digits[5] % 10);
  uint16_t crc = 0x1D0F;
  // The CRC runs over shifted character codes, not over the digits: digit 5 is 0x35 as text and
  // enters as 0x46.
  for (int i = 0; i < 6; ++i) crc = ZS1Crc16Update(crc, static_cast<uint8_t>(text[i] + 0x11));
  // Folds the two CRC bytes into one: 0x1234 would give 0x12 xor 0x34 = 0x26.
  return static_cast<uint8_t>((crc >> 8) ^ (crc & 0xFF));
}

// Being an exclusive or, a second call with the same index restores the byte. The pattern repeats
// after 110 bytes, so index 110 uses entry 0 again; the index must count from the start of the
// sector's block.
uint8_t ZS1FirmwareByte(uint8_t byte, size_t index) {
  static const std::array<uint8_t, 110> kTable = [] {
    std::array<uint8_t, 110> t{};
    // The cast keeps the low eight bits: for i = 3, 260 xor 1 is 261 and is stored as 5.
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>((i * 73 + 41) ^ (i >> 1));
    return t;
  }();
  return static_cast<uint8_t>(byte ^ kTable[index % kTable.size()]);
}

CSerIntZS1::~CSerIntZS1() { m_port.Close(); }

// The unsigned difference stays right when the tick counter wraps. Only a good identity in
// openDevice renews m_lastAnswer; block transfers do not.
bool CSerIntZS1::isAlive() const { return m_connected && GetTickCount() - m_lastAnswer < kConnectionLostMs; }

// An answer that is too short counts as a failure, although the bytes that did arrive may already
// be in the buffer.
bool CSerIntZS1::ReadExact(void* buffer, DWORD count, DWORD timeoutMs) {
  DWORD got = 0;
  return m_port.ReadBlock(buffer, count, timeoutMs, &got, nullptr) == SER_ERR_Ok && got == count;
}

// Takes the frame by value so that the CRC can be appended without changing the caller's request.
// A clear request of 5 bytes goes out as 7.
bool CSerIntZS1::WriteFramed(std::vector<uint8_t> frame) {
  const uint16_t crc = ZS1Crc16(frame.data(), frame.size());
  Put16(frame, crc);
  const bool ok = m_port.Write(frame.data(), static_cast<DWORD>(frame.size())) == static_cast<int>(frame.size());
  Sleep(kPauseMs);
  return ok;
}

// Asks for the identity again and again until the window is over, also after a good answer, so a
// successful call lasts the whole time. With seconds = 0 nothing is sent and the earlier
// connection state is returned. The port stays open on every return after it was opened.
SerErrorCode CSerIntZS1::openDevice(int port, int seconds, IDriverProgress* progress) {
  if (progress && seconds > 3) {
    progress->Show();
    progress->SetRange(0, seconds * 200);
    progress->SetPos(0);
  }
  QV_LOG_INFO(L"openDevice start status=%d", m_connected ? 1 : 0);
  if (!m_port.OpenWithBaud(port, kBaudCode)) return SER_ERR_Parameter;
  m_port.PurgeRx();
  const DWORD start = GetTickCount();
  int position = 0;
  while (GetTickCount() - start < static_cast<DWORD>(seconds) * 1000) {
    QV_LOG_INFO(L"write ACK (1)");
    const uint8_t request = 1;
    uint8_t answer[kIdentitySize] = {};
    if (m_port.Write(&request, 1) != 1 || !ReadExact(answer, kIdentitySize, 200)) {
      // A missed answer does not end an existing connection at once; it is dropped only when the
      // last good identity is more than 10 s old.
      if (GetTickCount() - m_lastAnswer > kConnectionLostMs) m_connected = false;
      else position += 1000;
      if (progress) {
        progress->SetPos(position);
        if (progress->IsCancelled()) return SER_ERR_Cancelled;
      }
      continue;
    }
    if (answer[0] != 1) {
      QV_LOG_ERROR(L"illegal answer");
      continue;
    }
    // The CRC covers bytes 0 to 11 and follows most significant byte first, whereas the version
    // number in bytes 10 and 11 has its low byte first.
    if (ZS1Crc16(answer, 12) != (answer[12] << 8 | answer[13])) {
      QV_LOG_ERROR(L"crc error");
      continue;
    }
    // Derived only after the CRC matched, so a damaged answer leaves the previous key and identity
    // in place.
    m_key = ZS1SerialKey(answer + 2);
    QV_LOG_INFO(L"device=%d%d%d%d%d%d, comVer=%d-%d, srVer=%d", answer[2], answer[3], answer[4], answer[5], answer[6],
                answer[7], answer[8], answer[9], answer[10] | answer[11] << 8);
    m_connected = true;
    m_lastAnswer = GetTickCount();
    std::memcpy(m_identity.data(), answer, kIdentitySize);
  }
  QV_LOG_INFO(L"openDevice rt=%d", m_connected ? 1 : 0);
  return m_connected ? SER_ERR_Ok : SER_ERR_NoDevice;
}

// Identity, key and port are reset even when nothing was connected; the result only tells which
// case it was, 1 for not connected.
int CSerIntZS1::closeDevice() {
  m_identity.fill(0);
  m_key = 0;
  m_port.Close();
  if (!m_connected) return 1;
  m_connected = false;
  return 0;
}

bool CSerIntZS1::getDeviceInfo(CDeviceInfo& info) const {
  if (!m_connected) return false;
  const uint8_t* a = m_identity.data();
  info.idText.Format(L"SN: %d%d%d%d%d%d", a[2], a[3], a[4], a[5], a[6], a[7]);
  info.maker = L"SDI/MIRVALD";
  // Low byte first: bytes 2 and 1 give version 2 + 256 = 258.
  info.firmware.Format(L"Version %d, Com %d.%d", a[10] | a[11] << 8, a[8], a[9]);
  info.deviceId = 0;
  return true;
}

// Sends at most 2000 bytes and returns the number sent, or -1. A longer request is shortened, so
// callers must compare the result with what they asked for or split the data through writeLong.
int CSerIntZS1::writeBlock(int sector, int offset, const uint8_t* data, int length, IDriverProgress* progress) {
  length = std::min(length, kMaxBlock);
  std::vector<uint8_t> header = {3, 0, static_cast<uint8_t>(sector)};
  Put16(header, offset);
  Put16(header, length);
  // The CRC is carried across header and data, which lets the three parts go out one after another
  // without copying them into one frame.
  uint16_t crc = 0xFFFF;
  for (uint8_t b : header) crc = ZS1Crc16Update(crc, b);
  for (int i = 0; i < length; ++i) crc = ZS1Crc16Update(crc, data[i]);
  crc ^= 0xFFFF;
  const uint8_t crcBytes[2] = {static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc & 0xFF)};
  bool written = true;
  for (const auto& [bytes, size] : {std::pair<const uint8_t*, int>{header.data(), 7}, {data, length}, {crcBytes, 2}}) {
    const int n = m_port.Write(bytes, static_cast<DWORD>(size));
    if (n != size) {
      written = false;
      break;
    }
    if (progress) progress->SetPos(progress->GetPos() + n);
  }
  Sleep(kPauseMs);
  uint8_t answer[2] = {0, 0xFF};
  // The device has to echo command 3 with error code 0. The preset 0xFF stands in the log when no
  // code arrived.
  if (written && ReadExact(answer, 2, 2000) && answer[0] == 3 && answer[1] == 0) return length;
  QV_LOG_ERROR(L"writing block ec=%d", answer[1]);
  return -1;
}

// Returns the length read, cut to 2000, or -1. The data goes straight into the caller's buffer
// before its CRC is compared, so after -1 the buffer may hold partial or damaged bytes.
int CSerIntZS1::readBlock(int sector, int offset, uint8_t* data, int length, IDriverProgress* progress) {
  length = std::min(length, kMaxBlock);
  const auto code = ZS1SectorCode(sector, false);
  std::vector<uint8_t> request = {4, code[0], code[1], code[2], code[3]};
  Put16(request, offset);
  Put16(request, length);
  if (!WriteFramed(request)) return -1;
  uint8_t head[2];
  if (!ReadExact(head, 2, 2000) || head[0] != 4 || head[1] != 0) {
    QV_LOG_ERROR(L"illegal header, request aborted");
    return -1;
  }
  DWORD got = 0;
  if (m_port.ReadBlock(data, static_cast<DWORD>(length), 2000, &got, progress) != SER_ERR_Ok ||
      got != static_cast<DWORD>(length)) {
    QV_LOG_ERROR(L"reading data, request aborted");
    return -1;
  }
  uint8_t crcBytes[2];
  if (!ReadExact(crcBytes, 2, 2000)) return -1;
  uint16_t crc = 0xFFFF;
  // The two header bytes of the answer belong to the CRC too, ahead of the data.
  for (uint8_t b : head) crc = ZS1Crc16Update(crc, b);
  for (int i = 0; i < length; ++i) crc = ZS1Crc16Update(crc, data[i]);
  crc ^= 0xFFFF;
  if (crc != (crcBytes[0] << 8 | crcBytes[1])) {
    QV_LOG_ERROR(L"crc error, request aborted");
    return -1;
  }
  return length;
}

// A full sector takes 33 blocks: 32 of 2000 bytes and one of 1536, the last at offset 64000. The
// first failing block ends the transfer and the earlier ones stay written. A length of 0 sends
// nothing and succeeds.
bool CSerIntZS1::writeLong(int sector, int offset, const uint8_t* data, int length, IDriverProgress* progress) {
  if (progress) {
    CString text;
    text.Format(L"writing sector %d", sector);
    progress->SetText(text);
  }
  for (int done = 0; done < length; done += kMaxBlock) {
    const int n = std::min(kMaxBlock, length - done);
    if (writeBlock(sector, offset + done, data + done, n, progress) != n) {
      QV_LOG_ERROR(L"writing long buffer");
      return false;
    }
  }
  return true;
}

// Stops at the first bad block; the buffer then holds the blocks read before it.
bool CSerIntZS1::readLong(int sector, int offset, uint8_t* data, int length, IDriverProgress* progress) {
  if (progress) {
    CString text;
    text.Format(L"reading sector %d", sector);
    progress->SetText(text);
  }
  for (int done = 0; done < length; done += kMaxBlock) {
    const int n = std::min(kMaxBlock, length - done);
    if (readBlock(sector, offset + done, data + done, n, progress) != n) {
      QV_LOG_ERROR(L"reading long buffer");
      return false;
    }
  }
  return true;
}

// Returns 0 on success, the device's own error code when it reports one, and -1 when the exchange
// itself failed. Callers therefore test against 0, not for a negative value.
int CSerIntZS1::clearSector(int sector, IDriverProgress* progress) {
  if (progress) {
    CString text;
    text.Format(L"clearing sector %d", sector);
    progress->SetText(text);
  }
  const auto code = ZS1SectorCode(sector, true);
  if (!WriteFramed({2, code[0], code[1], code[2], code[3]})) return -1;
  uint8_t answer[2];
  if (!ReadExact(answer, 2, 2000) || answer[0] != 2) return -1;
  if (answer[1] != 0) QV_LOG_ERROR(L"clearing sector %d ec=%d", sector, answer[1]);
  return answer[1];
}

// Same results as clearSector, but the device gets 6 s, three times as long, to answer.
int CSerIntZS1::checkSector(int sector, IDriverProgress* progress) {
  if (progress) {
    CString text;
    text.Format(L"checking sector %d", sector);
    progress->SetText(text);
  }
  if (!WriteFramed({5, 0, static_cast<uint8_t>(sector)})) return -1;
  uint8_t answer[2];
  if (!ReadExact(answer, 2, 6000)) {
    QV_LOG_ERROR(L"checking sector %d, no answer", sector);
    return -1;
  }
  if (answer[0] != 5) return -1;
  if (answer[1] != 0) QV_LOG_ERROR(L"checking sector %d ec=%d", sector, answer[1]);
  return answer[1];
}

bool CSerIntZS1::readWaypointSet(uint8_t* waypoints, uint8_t* routes, IDriverProgress* progress) {
  if (!m_connected) return false;
  if (progress) {
    progress->Show();
    // 30907 waypoint bytes plus 1760 route bytes.
    progress->SetRange(0, 32667);
  }
  // Bytes left from an earlier exchange would otherwise be taken for the head of the first answer.
  m_port.PurgeRx();
  QV_LOG_INFO(L"request wp set");
  std::memset(waypoints, 0, kWaypointImageSize);
  if (!readLong(kWaypointSector, kWaypointOffset, waypoints, kWaypointImageSize, progress)) {
    QV_LOG_ERROR(L"downloading wp");
    return false;
  }
  QV_LOG_INFO(L"request wp set, ready");
  QV_LOG_INFO(L"request rte set");
  std::memset(routes, 0, kRouteImageSize);
  // The routes fit into one block of 2000 bytes, so no splitting is needed. If the waypoints
  // failed, this point is not reached and the routes buffer is left alone.
  const int n = readBlock(kWaypointSector, kRouteOffset, routes, kRouteImageSize, progress);
  QV_LOG_INFO(L"request rte set, ready");
  return n == kRouteImageSize;
}

bool CSerIntZS1::writeWaypointSet(const uint8_t* waypoints, const uint8_t* routes, IDriverProgress* progress) {
  if (!m_connected) return false;
  if (progress) {
    progress->Show();
    progress->SetRange(0, 32667);
  }
  m_port.PurgeRx();
  QV_LOG_INFO(L"upload wp set");
  if (!writeLong(kWaypointSector, kWaypointOffset, waypoints, kWaypointImageSize, progress)) {
    QV_LOG_ERROR(L"uploding tp's");
    return false;
  }
  QV_LOG_INFO(L"upload wp set, finished");
  Sleep(kPauseMs);
  QV_LOG_INFO(L"upload rte set");
  // The routes count as much as the waypoints: a set whose routes did not arrive is not on
  // the device.
  if (writeBlock(kWaypointSector, kRouteOffset, routes, kRouteImageSize, progress) != kRouteImageSize) {
    QV_LOG_ERROR(L"upload rte set failed");
    return false;
  }
  QV_LOG_INFO(L"upload rte set, finished");
  return true;
}

// Writes up to 2000 airports from index first on. The sector is cleared before the count is looked
// at, so that old airports vanish from sectors the new list does not reach.
bool CSerIntZS1::writeAirportSector(const std::vector<ZS1WaypointBytes>& airports, size_t first, int sector,
                                    IDriverProgress* progress) {
  QV_LOG_INFO(L"write airport data tp=%d sector=%d", static_cast<int>(first), sector);
  if (clearSector(sector, progress) != 0) return false;
  if (airports.size() < first) return true;
  if (progress) {
    CString text;
    text.Format(L"writing airports for sector %d", sector);
    progress->SetText(text);
  }
  std::vector<uint8_t> image(kSectorSize, 0xFF);
  for (size_t i = 0; i < 2000 && first + i < airports.size(); ++i) {
    // Each half of the sector holds 1000 records and leaves its first 31 bytes free: record 0 lies
    // at 31, record 999 at 31000, record 1000 at 32799 and record 1999 at 63768. Unused places
    // keep 0xFF.
    const size_t at = (i < 1000 ? 31 : 32799) + 31 * (i % 1000);
    std::memcpy(image.data() + at, airports[first + i].data(), 31);
  }
  // The date takes bytes 65528 to 65533, directly before the CRC, and must be in place before the
  // CRC is made.
  PutDate(image.data() + 65528);
  PutCrc(image.data());
  QV_LOG_INFO(L"write airport data segment=%d", sector);
  if (!writeLong(sector, 0, image.data(), kSectorSize, progress)) {
    QV_LOG_ERROR(L"writing airport data block2");
    return false;
  }
  return checkSector(sector, progress) == 0;
}

// Runs through all three sectors even for a short list: 2500 airports put 2000 into sector 4 and
// 500 into sector 5, and sector 7 is only cleared. Entries from index 6000 on are not sent. The
// first failure ends the run.
bool CSerIntZS1::writeAirports(const std::vector<ZS1WaypointBytes>& airports, IDriverProgress* progress) {
  QV_LOG_INFO(L"uploading %d airports", static_cast<int>(airports.size()));
  if (progress) progress->SetRange(0, static_cast<int>((airports.size() / 2000 + 1) * kSectorSize));
  bool ok = true;
  const std::pair<int, size_t> sectors[] = {{4, 0}, {5, 2000}, {7, 4000}};
  for (const auto& [sector, first] : sectors) {
    ok = writeAirportSector(airports, first, sector, progress);
    if (!ok) break;
  }
  QV_LOG_INFO(L"uploading airports finish rv=%d", ok ? 1 : 0);
  return ok;
}

SerErrorCode CSerIntZS1::writeAirspace(const std::vector<AirspaceRecord>& airspaces, IDriverProgress* progress) {
  // The sectors are cleared before they are written: with nothing to write that would
  // only erase the recorder's airspace.
  if (airspaces.empty()) {
    QV_LOG_ERROR(L"no airspace to write, the recorder's airspace is left as it is");
    return SER_ERR_Parameter;
  }
  // One airspace may give several records, so the limit can be tested only after encoding. Both
  // happen before any sector is cleared, so a refused list leaves the device unchanged.
  std::vector<ZS1Record> records;
  for (const AirspaceRecord& a : airspaces) ZS1AirspaceRecords(records, a);
  QV_LOG_ERROR(L"transfering %d airspace records", static_cast<int>(records.size()));
  if (records.size() > static_cast<size_t>(kMaxAirspaceRecords)) {
    QV_LOG_ERROR(L"to many airspace data for zs1 ni=%d (allowed=%d)", static_cast<int>(records.size()),
                 kMaxAirspaceRecords);
    return SER_ERR_Protocol;
  }
  std::vector<uint8_t> image1(kSectorSize, 0xFF), image2(kSectorSize, 0xFF);
  const uint8_t head[18] = {0x5B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 1, 0x27, 0x10, 0, 0, 0};
  std::memcpy(image1.data(), head, sizeof head);
  for (size_t i = 0; i < records.size(); ++i) {
    uint8_t* at;
    // Four areas of 32400 bytes take the records. The first loses 18 bytes to the head and holds
    // 5397, the others 5400 each, 21597 in all. Record 5397 lands at 32768 of the first image,
    // record 10797 at 0 of the second.
    if (i < 5397) at = image1.data() + 18 + 6 * i;
    else if (i < 10797) at = image1.data() + 32768 + 6 * (i - 5397);
    else if (i < 16197) at = image2.data() + 6 * (i - 10797);
    else at = image2.data() + 32768 + 6 * (i - 16197);
    std::memcpy(at, records[i].data(), 6);
  }
  for (auto* image : {&image1, &image2}) {
    // The key is applied to exactly the four record areas, head and unused 0xFF bytes included.
    // The gaps behind them, the date and the CRC stay plain.
    for (int i = 0; i < 32400; ++i) (*image)[static_cast<size_t>(i)] ^= m_key;
    for (int i = 32768; i < 65168; ++i) (*image)[static_cast<size_t>(i)] ^= m_key;
  }
  PutDate(image2.data() + 65528);
  // Made after the key was applied, because the CRC has to match the bytes as they are sent.
  PutCrc(image1.data());
  PutCrc(image2.data());
  if (progress) {
    progress->SetRange(0, 0x20000);
    progress->SetPos(0);
  }
  // The chain stops at the first failure. Once a clear has succeeded, a later failure leaves the
  // old airspace gone and the new one incomplete.
  const bool ok = clearSector(9, progress) == 0 && clearSector(10, progress) == 0 &&
                  writeLong(9, 0, image1.data(), kSectorSize, progress) &&
                  writeLong(10, 0, image2.data(), kSectorSize, progress) && checkSector(9, progress) == 0 &&
                  checkSector(10, progress) == 0;
  return ok ? SER_ERR_Ok : SER_ERR_Write;
}

SerErrorCode CSerIntZS1::writeFirmware(const CString& path, int option, IDriverProgress* progress) {
  if (progress) progress->SetRange(0, 0x30000);
  const auto host = platform::ToHostPath(path.Str());
  std::ifstream file;
  if (host) file.open(*host, std::ios::binary);
  if (!file) {
    QV_LOG_ERROR(L"cannot open the firmware file %s", path.GetString());
    return SER_ERR_Protocol;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The size is one leading byte plus five blocks of 65536. It is tested first, so an empty file
  // never has its first byte read; a path that could not be mapped also reads as empty and ends
  // here.
  if (bytes.size() != static_cast<size_t>(kFirmwareFileSize) || bytes[0] != 3) {
    QV_LOG_ERROR(L"not a firmware file: %s", path.GetString());
    return SER_ERR_Protocol;
  }
  // The file holds five blocks and three are used. Block 0 always goes to sector 1; option 9 takes
  // blocks 1 and 2 for sectors 2 and 3, any other option blocks 3 and 4.
  const int blocks[3] = {0, option == 9 ? 1 : 3, option == 9 ? 2 : 4};
  for (int i = 0; i < 3; ++i) {
    const int sector = i + 1;
    if (clearSector(sector, progress) != 0) return SER_ERR_Write;
    if (progress) {
      CString text;
      text.Format(L"updating firmware sector %d", sector);
      progress->SetText(text);
    }
    // The added 1 skips the leading byte: block 3 starts at file position 196609.
    std::vector<uint8_t> block(bytes.begin() + 1 + blocks[i] * kSectorSize,
                               bytes.begin() + 1 + (blocks[i] + 1) * kSectorSize);
    // The index starts at 0 in each block, so every sector begins with the same table entry.
    for (size_t k = 0; k < block.size(); ++k) block[k] = ZS1FirmwareByte(block[k], k);
    if (!writeLong(sector, 0, block.data(), kSectorSize, progress) || checkSector(sector, progress) != 0)
      return SER_ERR_Write;
  }
  QV_LOG_INFO(L"uploading firmware finish rv=%d", 0);
  return SER_ERR_Ok;
}
