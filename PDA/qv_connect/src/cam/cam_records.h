// The byte and text layouts of the Cambridge recorders: answer frames, the device id from the
// serial number, coordinates of the Series 302, the flight directory entry, the Model 10/20/25
// flight master record, flight file names, the header of a Model 10/20/25 flight file, and the
// user texts that go into command lines.
#pragma once

#include <string>
#include <vector>

#include "base/cstring.h"
#include "base/wintypes.h"

// Bytes around the payload of a short and a long answer, and of a line's acknowledgement.
inline constexpr int kCamShortFrame = 9;
inline constexpr int kCamLongFrame = 11;
inline constexpr int kCamPayloadAt = 3;
inline constexpr int kCamLongPayloadAt = 5;

// An answer is valid when all bytes came and its length field equals the expected total.
bool CamValidShort(const BYTE* answer, int received, int total);
bool CamValidLong(const BYTE* answer, int received, int total);

// Three base-36 digits (0-9, A-Z) of a serial number, "ZZZ" past 46655.
CString CamDeviceId(int serial);

// Series 302 coordinates: latitude raw = (latitude + 90 degrees) in 1/10000 minute, longitude
// around 108000000 likewise.
double CamRawToLatitude(uint32_t raw);
double CamRawToLongitude(uint32_t raw);

// A flight of the directory: start and end as year - 2000, month, day, hours, minutes,
// seconds; the pilot (Series 302 only).
struct CamFlightDirEntry {
  BYTE start[6] = {};
  BYTE end[6] = {};
  CString pilot;
};
CamFlightDirEntry DecodeCamDirEntry(const BYTE* at);

// The master record's bytes as upper-case hexadecimal text.
std::string CamHexText(const BYTE* data, size_t size);
// Flights of a master record's hexadecimal text: a run of "F" ends a flight, "E" separates
// its fields; field 0 is the start, field 9 (18 separators) or 10 the end.
std::vector<CamFlightDirEntry> ParseCamMasterRecord(const std::string& hex);
// One time field of twelve characters: six two-character groups. Each group is read as a
// base-14 number, unless that puts a group outside its field's range while the decimal
// reading keeps them all inside. False when neither reading fits.
bool ParseCamTime(const std::string& field, BYTE out[6]);

// "0-9" as digits, 10 and above as "A", "B", ...
wchar_t CamDateChar(int value);
// "<folder><y><m><d>C<id><n>.<ext>" of flight `index` of `flights` (n = 1 + the number of
// later entries with the same start date).
CString CamFlightFileName(const CString& folder, const std::vector<CamFlightDirEntry>& flights, int index,
                          const CString& deviceId, bool series302);

// The 100-character header text of a Model 10/20/25 flight file.
std::string CamFlightHeader(const CString& deviceId, const CString& glider, const CString& pilot, int dataSize,
                            int closingSize);

// A user text made safe for a command line: ',', '*', '$', CR and LF become blanks, so a
// text can never end the line or add fields to it.
CString CamLineText(const CString& text);
