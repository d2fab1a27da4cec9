// The settings file pSorvane.ini.txt: key lines for the recorder-link program and for the
// user, then the binary settings block as scrambled, checksummed hexadecimal lines.
//
// | line(s) | content                                                           |
// |---------|-------------------------------------------------------------------|
// | 1-4     | comment lines (German, English)                                   |
// | 5, 11   | one blank                                                         |
// | 6-10    | recorder-link keys: glider_type, logger_name, dist_unit, pilot_name |
// | 12-13   | comment, "sVersion=V4.00c"                                        |
// | 14..    | key lines (see kKeyOrder in ini_file.cpp)                         |
// | last    | two comment lines, then ">>>" + up to 64 lower-case hex digits per |
// |         | line (32 bytes); the last 8 digits are the checksum; no final CR LF |
//
// Each block byte is XORed with the low byte of the next value of a generator seeded
// with kSettingsScrambleSeed; the checksum is the 32-bit sum of the plain bytes.
#pragma once
#include <cstdint>
#include <vector>
#include "base/cstring.h"
#include "settings_block.h"

inline constexpr uint32_t kSettingsScrambleSeed = 0x2B7E1516u;
inline constexpr wchar_t kSettingsFileName[] = L"pSorvane.ini.txt";
inline constexpr wchar_t kSettingsBaseFileName[] = L"pSorvaneRESET.ini.txt";
inline constexpr wchar_t kSettingsVersion[] = L"V4.00c";

class CIniFile {
 public:
  CIniFile() = default;
  virtual ~CIniFile() = default;

  // fromMenu 1: the main-menu entry "load base configuration"; 0: start-up. Returns the
  // path read (";incompatible" or ";missing" appended when so), the default path when no
  // settings file exists, or an empty text from the menu when nothing was loaded.
  // A file of which nothing could be read (a damaged block, no setting at all) is kept as
  // "<file>.rejected" at the next save; lines that are no setting of this program stay in
  // the file. Either is told to the pilot once, here.
  CString Load(int fromMenu);
  // TRUE when the whole file was written. The old file stays intact when a save fails.
  BOOL Save();

  CString WriteBlock(int length);
  BOOL ReadBlock(int length, const CString& hexText);

  // Layout of a file version; spreadKeys when its key table still has the older shape.
  static SettingsLayout LayoutOfVersion(const CString& version, bool& spreadKeys);
  // Decodes the hex text of a block; the bytes overlay `buffer` (only when the checksum
  // matches). FALSE for a checksum mismatch or a text that is not a block.
  static BOOL DecodeBlock(const CString& hexText, std::vector<BYTE>& buffer);

 private:
  // TRUE when the line is a setting of the table (taken, or of a name the program does
  // not know now, then kept as it is).
  BOOL HandleKeyLine(const CString& line);
  CString BuildText();
  void TellWhatWasNotRead(const CString& path, bool rejected) const;

  // A line of the loaded file that no setting takes: written back as it was.
  struct KeptLine {
    CString key;
    CString text;
  };

  std::vector<BYTE> m_block;
  // The file last loaded was damaged or of an unknown version: keep a copy of it before the
  // next save replaces it.
  bool m_keepRejectedFile = false;
  CString m_rejectedPath;
  // The file being loaded names a polar.
  bool m_polarKeySeen = false;
  std::vector<KeptLine> m_keptLines;
  // Of the loaded file: its lines no setting took (told to the pilot) and the first of them.
  int m_linesNotRead = 0;
  int m_firstNotReadNumber = 0;
  CString m_firstNotRead;
};

extern CIniFile* pgIniFile;
