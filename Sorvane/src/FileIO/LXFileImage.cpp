#include "Sorvane/src/FileIO/LXFileImage.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/IGCFlight.h"
#include "mfc/file.h"

namespace {

float GetFloat(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);  // little-endian on file and host
  return v;
}

void PutFloat(uint8_t* p, float v) { std::memcpy(p, &v, 4); }
int16_t GetI16(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }
uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
void PutU16(uint8_t* p, uint16_t v) { p[0] = static_cast<uint8_t>(v >> 8), p[1] = static_cast<uint8_t>(v); }
uint32_t GetU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Padded(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return Upper(s);
}

// A fixed text field read as text: up to its first zero byte.
std::string FieldText(const uint8_t* p, size_t size) {
  const char* c = reinterpret_cast<const char*>(p);
  return std::string(c, strnlen(c, size));
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool IsFixType(int t) { return (t >= 1 && t <= 13) || (t >= 129 && t <= 141); }

}  // namespace

std::string LXStoredName(const std::string& code) { return Padded(code, CLXFileImage::kNameLength); }

void CLXFileImage::Clear() { std::memset(da4_, 0, sizeof da4_); }

void CLXFileImage::ReadDA4(CFile& file) {
  uint8_t buffer[kDA4Size];
  if (file.Read(buffer, kDA4Size) != kDA4Size) throw FIO_Error(FIO_ERR_DAMAGED, "wrong file size");
  std::memcpy(da4_, buffer, kDA4Size);
}

void CLXFileImage::WriteDA4(CFile& file) const { file.Write(da4_, kDA4Size); }

bool CLXFileImage::DecodeTP(int slot, CTpObject& tp) const {
  const uint8_t* s = TpSlot(slot);
  int kind = s[0];
  if (kind == 0) return false;
  if (kind > 4) throw FIO_Error(FIO_ERR_DAMAGED, "tp type", slot);
  if (s[9] != 0) throw FIO_Error(FIO_ERR_DAMAGED, "tp name", slot);
  char surfaceByte = static_cast<char>(s[27]);
  int surface = tp.runwaySurface;
  if (s[26] != 0) {
    if (surfaceByte == 0 || surfaceByte == 'C') surface = 0;
    else if (surfaceByte == 'G') surface = 3;
    else if (surfaceByte == 'U') surface = 5;
    else throw FIO_Error(FIO_ERR_DAMAGED, "rwy type", slot);
  }
  // Checked before any field changes, so a damaged slot leaves the object as it was.
  tp.index = slot + 1;
  tp.typeFlags = kind == 2 ? kTpAirfield : kind == 3 ? kTpOutlanding : kTpTurnpoint;
  tp.name = tp.code = FieldText(s + 1, kNameLength);
  tp.latitude = GetFloat(s + 10);
  tp.longitude = GetFloat(s + 14);
  tp.elevation = static_cast<int16_t>(GetI16(s + 18) * 0.3048 + 0.5);
  if (s[26] == 0) return true;
  char freq[32];
  std::snprintf(freq, sizeof freq, "%.3f", GetFloat(s + 20));
  tp.frequency = freq;
  tp.runwayDirection = (s[26] % 36) * 10;
  tp.runwaySurface = surface;
  return true;
}

bool CLXFileImage::EncodeTP(int slot, const CTpObject& tp) {
  uint8_t* s = TpSlot(slot);
  std::memset(s, 0, kTpSlotSize);
  s[0] = tp.typeFlags == kTpOutlanding ? 3 : (tp.typeFlags & kTpLandableMask) ? 2 : 1;
  std::memcpy(s + 1, LXStoredName(tp.code).data(), kNameLength);
  PutFloat(s + 10, tp.latitude);
  PutFloat(s + 14, tp.longitude);
  PutU16(s + 18, static_cast<uint16_t>(static_cast<int16_t>(tp.elevation * 3.28084 + 0.5)));
  PutFloat(s + 20, tp.frequency.empty() ? 0.0f : static_cast<float>(std::atof(tp.frequency.c_str())));
  s[26] = static_cast<uint8_t>(tp.runwayDirection / 10);
  s[27] = tp.runwaySurface >= 0 && tp.runwaySurface <= 2 ? 'C' : 'G';
  return true;
}

bool CLXFileImage::DecodeRoute(int r, CRteObject& route) const {
  const uint8_t* s = da4_ + kRoutesOffset + r * kRouteSlotSize;
  const uint8_t* nameField = da4_ + kRouteNamesOffset + r * kRouteNameSize;
  if (s[0] == 0) return false;
  if (nameField[36] != 0) throw FIO_Error(FIO_ERR_DAMAGED, "rte name", r);
  for (int i = 0; i < 10; ++i) {
    if (s[2 + i] && GetU16(s + 12 + 2 * i) + 1 > kTpSlots) throw FIO_Error(FIO_ERR_DAMAGED, "tp idx", r);
  }
  std::string name = TrimRight(FieldText(nameField, 36));
  route.name = name.empty() ? std::to_string(r) : name;
  for (int i = 0; i < 10; ++i) {
    if (!s[2 + i]) continue;
    int number = GetU16(s + 12 + 2 * i) + 1;
    bool last = i == 9 || s[2 + i + 1] == 0;
    if (i == 0) {
      route.InsertPoint(number, kRoleTakeoff, -1);
      route.InsertPoint(number, kRoleTakeoffFollow, -1);
    } else if (last) {
      route.InsertPoint(number, kRoleLanding, -1);
      route.InsertPoint(number, kRoleLandingFollow, -1);
    } else {
      route.InsertPoint(number, kRoleTurn, -1);
    }
  }
  return true;
}

bool CLXFileImage::EncodeRoute(int r, const CRteObject& route) {
  if (r < 0 || r >= kRouteSlots) return false;
  uint8_t slot[kRouteSlotSize] = {1};
  int taken = 0;
  for (const CTpObject* p : route.points) {
    if (taken == 10) break;
    if (p->role != kRoleStart && p->role != kRoleFinishPoint && p->role != kRoleTakeoffFollow && p->role != kRoleLanding)
      continue;
    int ref = FindTpSlot(p->code);
    if (ref < 0) throw FIO_Error(FIO_ERR_DAMAGED, "rte tp idx", r);
    slot[2 + taken] = 1;
    PutU16(slot + 12 + 2 * taken, static_cast<uint16_t>(ref));
    ++taken;
  }
  std::memcpy(da4_ + kRoutesOffset + r * kRouteSlotSize, slot, kRouteSlotSize);
  uint8_t* nameField = da4_ + kRouteNamesOffset + r * kRouteNameSize;
  std::memcpy(nameField, Padded(route.name, 36).data(), 36);
  nameField[36] = 0;
  return true;
}

int CLXFileImage::FindTpSlot(const std::string& name) const {
  std::string wanted = LXStoredName(name);
  for (int slot = 0; slot < kTpSlots; ++slot) {
    const uint8_t* s = TpSlot(slot);
    if (s[0] == 0) continue;
    if (LXStoredName(FieldText(s + 1, kNameLength)) == wanted) return slot;
  }
  return -1;
}

void CLXFileImage::ReadLO4(CFile& file) {
  // Read aside first: a short file leaves the memory image as it was.
  std::vector<uint8_t> buffer(kLO4Size);
  if (file.Read(buffer.data(), kLO4Size) != kLO4Size) throw FIO_Error(FIO_ERR_DAMAGED, "TR8800 (LO4): wrong file size");
  std::memcpy(lo4_, buffer.data(), kLO4Size);
}

bool CLXFileImage::FirstFlight() {
  cursor_ = 0;
  while (Record(cursor_)[0] != 0) {
    cursor_ = Next(cursor_);
    if (cursor_ == 0) return false;
  }
  const int emptyAt = cursor_;
  do {
    cursor_ = Next(cursor_);
    if (Record(cursor_)[0] != 0) return true;
  } while (cursor_ != emptyAt);
  return false;
}

int CLXFileImage::FlightToIGC(CStdioFile& igc, LXFlightSummary& summary, bool gLines) {
  CIGCFlight flight(gLines);
  summary.earliest = 172800;
  summary.latest = 0;
  bool valid = false;
  if (Record(cursor_)[0] == 0) return -1;
  const int start = cursor_;
  std::string pendingName;
  for (;;) {
    const uint8_t* rec = Record(cursor_);
    int type = rec[0];
    bool isFix = IsFixType(type) || type == 48 || type == 176 || type == 49 || type == 177;
    if (type == 48 || type == 176) valid = true;
    if (type == 49 || type == 177) valid = false;
    if (isFix) {
      IGCFix fix;
      fix.longitude = GetFloat(rec + 1);
      fix.latitude = GetFloat(rec + 5);
      fix.pressureAltitude = fix.gpsAltitude = static_cast<int>(GetI16(rec + 9) * 0.3048);
      fix.time = static_cast<int>(GetU32(rec + 11));
      fix.valid = valid ? 1 : 0;
      fix.engineNoise = type >= 128 ? 700 : 0;
      flight.fixes.push_back(fix);
      summary.earliest = std::min(summary.earliest, fix.time);
      summary.latest = std::max(summary.latest, fix.time);
    } else if (type >= 15 && type <= 44) {
      int k = (type - 15) % 3;
      if (k == 1) {
        pendingName = std::string(1, static_cast<char>(rec[15]));
      } else if (k == 2) {
        std::string full = pendingName + std::string(reinterpret_cast<const char*>(rec + 1), 7);
        pendingName = TrimRight(full.substr(0, strnlen(full.c_str(), full.size())));
        float lat = GetFloat(rec + 8), lon = GetFloat(rec + 12);
        if (!pendingName.empty() && (lat != 0 || lon != 0)) {
          CTpObject tp;
          tp.name = tp.code = pendingName;
          tp.latitude = lat;
          tp.longitude = lon;
          flight.task.push_back(tp);
        }
        pendingName.clear();
      }
    } else if (type == 50) {
      char text[16] = {};
      std::memcpy(text, rec + 1, 15);
      int d = 0, m = 0, y = 0;
      char c1, c2;
      if (std::sscanf(text, "%2d%c%2d%c%2d", &d, &c1, &m, &c2, &y) != 5)
        throw FIO_Error(FIO_ERR_DAMAGED, "TR8800 (LO4): illegal date");
      std::tm date{};
      date.tm_year = (y <= 90 ? 2000 + y : 1900 + y) - 1900;
      date.tm_mon = m - 1;
      date.tm_mday = d;
      date.tm_hour = 12;
      date.tm_isdst = -1;
      flight.date = date;
      summary.date = date;
    } else if (type == 55) {
      flight.WriteIGC(igc);
      cursor_ = Next(cursor_);
      return 1;
    } else if (type == 14 || type == 54 || type == 255) {
      // ignored
    } else if (type == 0) {
      throw FIO_Error(FIO_ERR_DAMAGED, "TR8800 (LO4): bad record id - 0");
    } else {
      throw FIO_Error(FIO_ERR_DAMAGED, "TR8800 (LO4): bad record id - 0 ");
    }
    cursor_ = Next(cursor_);
    if (cursor_ == start) throw FIO_Error(FIO_ERR_DAMAGED, "TR8800 (LO4): overflow");
  }
}
