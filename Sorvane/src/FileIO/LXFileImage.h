// The two memory images that LX-family recorders exchange with a PC, and their conversion
// to and from the flight-data objects. Multi-byte integers are big-endian; floats are
// 4-byte IEEE singles in little-endian byte order.
//
// DA4 image (25500 bytes):
// | offset | size            | content                     |
// |--------|-----------------|-----------------------------|
// | 0      | 600 x 31 = 18600| turnpoint slots 0..599      |
// | 18600  | 100 x 32 = 3200 | route slots 0..99           |
// | 21800  | 100 x 37 = 3700 | route names 0..99           |
//
// Turnpoint slot (31 bytes): 0 kind (0 empty, 1 turnpoint, 2 landable 768, 3 landable 2816,
// 4 turnpoint read like 1); 1..8 name, blank-padded upper case; 9 zero; 10 latitude;
// 14 longitude; 18 elevation in feet (int16); 20 frequency MHz (float); 24 zero (2);
// 26 runway direction in tens of degrees (0: no airfield data); 27 surface "C"/"G"/"U";
// 28 zero (3).
// Route slot (32 bytes): 0 used; 1 zero; 2..11 present bytes; 12..31 ten uint16 slot refs.
// Route name (37 bytes): 36 characters blank-padded upper case, zero byte.
//
// LO4 image (98304 bytes): a ring of 6144 records of 16 bytes; byte 0 is the type:
// | type                                 | meaning                                      |
// |--------------------------------------|----------------------------------------------|
// | 0                                    | empty                                        |
// | 1..13, 48, 49 (+128: engine noise)   | fix: 1 lon, 5 lat (float), 9 alt ft (int16), |
// |                                      | 11 time s (uint32)                           |
// | 14, 54, 255                          | ignored                                      |
// | 15..44                               | task: per point k, 15+3k ignored, 16+3k byte |
// |                                      | 15 = first name char, 17+3k bytes 1..7 rest, |
// |                                      | 8 lat, 12 lon                                |
// | 50                                   | flight date "dd?mm?yy" from byte 1           |
// | 55                                   | end of flight                                |
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "Sorvane/src/FileIO/FlightObjects.h"

class CFile;
class CStdioFile;

struct LXFlightSummary {
  std::tm date{};            // the flight date at 12:00
  int earliest = 172800;     // earliest fix time, seconds of the day
  int latest = 0;
};

class CLXFileImage {
 public:
  static constexpr int kDA4Size = 25500;
  static constexpr int kDA4SerialSize = 21800;
  static constexpr int kTpSlots = 600;
  static constexpr int kTpSlotSize = 31;
  static constexpr int kRouteSlots = 100;
  static constexpr int kRouteSlotSize = 32;
  static constexpr int kRouteNameSize = 37;
  static constexpr int kRoutesOffset = kTpSlots * kTpSlotSize;
  static constexpr int kRouteNamesOffset = kRoutesOffset + kRouteSlots * kRouteSlotSize;
  static constexpr int kLO4Records = 6144;
  static constexpr int kLO4RecordSize = 16;
  static constexpr int kLO4Size = kLO4Records * kLO4RecordSize;
  static constexpr int kNameLength = 8;

  CLXFileImage() { Clear(); }
  virtual ~CLXFileImage() = default;

  void Clear();
  // Throws FIO_Error -4 "wrong file size" when fewer bytes come; the image is then unchanged.
  void ReadDA4(CFile& file);
  void WriteDA4(CFile& file) const;
  bool DecodeTP(int slot, CTpObject& tp) const;
  bool EncodeTP(int slot, const CTpObject& tp);
  bool DecodeRoute(int slot, CRteObject& route) const;
  bool EncodeRoute(int slot, const CRteObject& route);
  // The first used slot whose stored name equals the given name in its stored form (blank
  // padded and cut to 8 characters, upper case), or -1.
  int FindTpSlot(const std::string& name) const;

  // Throws FIO_Error -4 "TR8800 (LO4): wrong file size" when fewer bytes come; the image
  // is then unchanged.
  void ReadLO4(CFile& file);
  bool FirstFlight();
  // Writes the flight at the cursor; 1, or -1 when the cursor is on an empty record.
  int FlightToIGC(CStdioFile& igc, LXFlightSummary& summary, bool gLines);

  uint8_t* DA4() { return da4_; }
  const uint8_t* DA4() const { return da4_; }
  uint8_t* LO4() { return lo4_; }
  int Cursor() const { return cursor_; }
  void SetCursor(int cursor) { cursor_ = cursor; }

 private:
  uint8_t* TpSlot(int slot) { return da4_ + slot * kTpSlotSize; }
  const uint8_t* TpSlot(int slot) const { return da4_ + slot * kTpSlotSize; }
  const uint8_t* Record(int index) const { return lo4_ + index * kLO4RecordSize; }
  static int Next(int index) { return index + 1 == kLO4Records ? 0 : index + 1; }

  uint8_t da4_[kDA4Size];
  int cursor_ = 0;
  uint8_t lo4_[kLO4Size] = {};
};

// The stored form of a turnpoint name: blank-padded to 8 characters, cut to 8, upper case.
std::string LXStoredName(const std::string& code);
