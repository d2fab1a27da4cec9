// The byte layouts of the LX loggers' protocol: the CRC-8 that closes every block, the
// identity text, the 348-byte declaration block, the 95-byte flight-directory record, the
// ring description and range selection of the flight memory, and the flight file's name.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "base/cstring.h"
#include "base/wintypes.h"

inline constexpr BYTE LX_SYN = 0x16;
inline constexpr BYTE LX_ACK = 0x06;
inline constexpr BYTE LX_STX = 0x02;

enum : BYTE {
  LX_CMD_IDENTITY = 0xC4,
  LX_CMD_READ_DECLARATION = 0xC9,
  LX_CMD_WRITE_DECLARATION = 0xCA,
  LX_CMD_BLOCK_SIZES = 0xCC,
  LX_CMD_CLOSING_BLOCK = 0xCB,
  LX_CMD_FLIGHT_DIR = 0xCD,
  LX_CMD_READ_CLASS = 0xCF,
  LX_CMD_WRITE_CLASS = 0xD0,
  LX_CMD_MEMORY_INFO = 0xD1,
  LX_CMD_SELECT_RANGE = 0xD2,
  LX_CMD_FLIGHT_BLOCK = 0xE6,  // + block number 0..15
};

// CRC-8, polynomial 0x69, most significant bit first, no reflection, no final XOR.
inline constexpr BYTE kLXCrcStart = 0xFF;
BYTE LXCrcByte(BYTE crc, BYTE data);
BYTE LXCrc(const BYTE* data, size_t size, BYTE crc = kLXCrcStart);

inline constexpr int kLXPageSize = 32768;
inline constexpr int kLXDeclarationSize = 348;
inline constexpr int kLXClassSize = 9;
inline constexpr int kLXDeclarationPoints = 12;
// The count byte counts the points beyond the first four: a declaration holds 4 to 12 points.
inline constexpr int kLXDeclarationFewestPoints = 4;
inline constexpr int kLXDirRecordSize = 95;
inline constexpr int kLXIdentitySize = 301;
inline constexpr int kLXIdentityMinimum = 26;

// Offsets in the declaration block.
enum : int {
  LXD_PILOT = 2,
  LXD_GLIDER_TYPE = 21,
  LXD_GLIDER_ID = 33,
  LXD_COMP_ID = 41,
  LXD_MARK = 45,  // 7 in a block read from the device
  LXD_BLANKS = 46,
  LXD_DAY = 126,
  LXD_MONTH = 127,
  LXD_YEAR = 128,
  LXD_TASK_ID = 129,
  LXD_COUNT = 131,
  LXD_TYPES = 132,
  LXD_LONGITUDES = 144,
  LXD_LATITUDES = 192,
  LXD_NAMES = 240,
};
inline constexpr BYTE kLXDeclarationMark = 7;

// Point types of the declaration block.
enum : BYTE { LX_POINT_TURN = 1, LX_POINT_LANDING = 2, LX_POINT_TAKEOFF = 3 };

// Writes `text` left-aligned and blank-padded to `width` characters followed by NUL (the
// low byte of each character; characters beyond one byte become '?').
void PutLXText(BYTE* field, int width, const CString& text);
// At most `size` bytes from `field`, ending at the first NUL.
CString GetLXText(const BYTE* field, int size);
void PutBigEndian32(BYTE* at, int32_t value);
int32_t GetBigEndian32(const BYTE* at);

// The identity answer: firmware text (first non-empty line, upper case, every "VERSION "
// removed) and serial-number text (second non-empty line).
struct LXIdentity {
  CString firmware;
  CString serial;
};
LXIdentity ParseLXIdentity(const BYTE* text, size_t size);

// One flight of the directory cache.
struct LXFlightDirEntry {
  CString pilot;
  std::tm start{};  // local
  std::tm end{};
  int serial = 0;
  int flightOfDay = 0;
  int startPosition = 0;
  int endPosition = 0;
};
// Decodes a record whose first byte is not 0.
LXFlightDirEntry DecodeLXDirRecord(const BYTE* record);
// A two-digit year: above 90 is 19yy, else 20yy.
int LXFullYear(int twoDigits);

// The flight memory's ring of pages, from the answer to the ring-description request.
struct LXRing {
  int firstPage = 0;
  int lastPage = 0;
  int Size() const { return (lastPage - firstPage + 1) * kLXPageSize; }
};
LXRing DecodeLXRing(const BYTE* answer);
// The 6-byte selection of the memory between two positions (pages folded into the ring).
void EncodeLXRange(const LXRing& ring, int from, int to, BYTE* selection);

// 1..9 as digits, 10..31 as "A".."V", after clamping to 1..31.
char LXDayChar(int value);
// Three base-36 digits of a serial number; numbers past 46655 are written "ZZZ".
std::string LXSerialDigits(int serial);
// "<folder><y><m><d><maker><serial digits><flight>.<ext>" from the device's firmware text.
CString LXFlightFileName(const CString& folder, const LXFlightDirEntry& entry, const CString& firmware);
