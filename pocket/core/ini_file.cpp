#include "pocket/core/action_assignment.h"
#include "ini_file.h"

#include <string>

#include "core_messages.h"
#include "data_folders.h"
#include "file_helpers.h"
#include "kernel/atomic_file.h"
#include "kernel/file_ops.h"
#include "kernel/path_namespace.h"
#include "line_file.h"
#include "log_file.h"
#include "mersenne.h"
#include "polar_settings_link.h"
#include "settings_vars.h"
#include "text_format.h"
#include "text_parse.h"

CIniFile* pgIniFile = nullptr;

namespace {

const wchar_t kBlockComment1[] = L"//WICHTIG  : \u00C4ndern Sie NIE den nun folgenden Abschnitt mit Bin\u00E4rdaten!";
const wchar_t kBlockComment2[] = L"//IMPORTANT: Definitely do NOT change the following section of binary data!";

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

const wchar_t* TrueFalse(BOOL b) { return b ? L"TRUE" : L"FALSE"; }

// The comment lines every save writes.
const wchar_t* const kCommentLines[] = {
    L"//Um die Standardeinstellungen von pocket*Sorvane wiederherzustellen, k\u00F6nnen Sie diese Datei l\u00F6schen.",
    L"//\u00C4nderungen an dieser Datei sind unsicher und k\u00F6nnen zu unerw\u00FCnschten Ergebnissen f\u00FChren.",
    L"//It is safe to delete this file which will invoke all pocket*Sorvane defaults.",
    L"//It is NOT safe to edit this file which may yield unwanted results.",
    L"//------- Settings for pocket*Sorvane-Connect:",
    L"//------- Settings for pocket*Sorvane:",
    kBlockComment1,
    kBlockComment2,
};

// A line every save writes afresh: its comments, blank lines and the keys it writes for the
// recorder-link program (which this program does not read).
bool IsWrittenAfresh(const CString& line) {
  CString trimmed = line;
  trimmed.Trim();
  if (trimmed.IsEmpty()) return true;
  for (const wchar_t* comment : kCommentLines)
    if (line == comment) return true;
  const CString key = GetField(line, L"=", 0);
  return line.Find(L'=') > 0 &&
         (key == L"glider_type" || key == L"logger_name" || key == L"dist_unit" || key == L"pilot_name");
}

const wchar_t* LoggerName(int code) {
  if (code >= 1 && code <= 4) return L"Cambridge";
  if (code == 5) return L"Volkslogger";
  if ((code >= 6 && code <= 9) || code == 19 || code == 20) return L"Filser";
  return L"NONE";
}

CString ChecklistName(int index) {
  if (index >= 0 && index < int(gChecklistNames.size())) return gChecklistNames[size_t(index)];
  return CString();
}

int ChecklistIndex(const CString& name) {
  for (size_t i = 0; i < gChecklistNames.size(); ++i)
    if (gChecklistNames[i] == name) return int(i);
  return -2;
}

}  // namespace

SettingsLayout CIniFile::LayoutOfVersion(const CString& version, bool& spreadKeys) {
  spreadKeys = false;
  const CString five = version.Left(5);
  const CString six = version.Left(6);
  if (five == L"V2.80") return SettingsLayout::V280;
  if (five == L"V3.00" && six != L"V3.00e") return SettingsLayout::V300;
  if (six == L"V3.00e" || five == L"V3.01" || five == L"V3.10" || (five >= L"V3.50" && five <= L"V4.00")) {
    spreadKeys = version < L"V3.50k";
    return SettingsLayout::Current;
  }
  return SettingsLayout::None;
}

CString CIniFile::WriteBlock(int length) {
  MtGenerator scramble;
  scramble.Seed(kSettingsScrambleSeed);
  std::wstring text;
  text.reserve(size_t(length) * 2 + size_t(length / 32) * 5 + 200);
  uint32_t sum = 0;
  wchar_t digits[9];
  int i = 0;
  for (; i < length; ++i) {
    if (i % 32 == 0) {
      if (i == 0) {
        text += kBlockComment1;
        text += L"\r\n";
        text += kBlockComment2;
        text += L"\r\n>>>";
      } else {
        text += L"\r\n>>>";
      }
    }
    const BYTE plain = i < int(m_block.size()) ? m_block[size_t(i)] : 0xFF;
    swprintf(digits, 9, L"%02x", unsigned(plain ^ scramble.NextByte()));
    text += digits;
    sum += plain;
  }
  swprintf(digits, 9, L"%08x", sum);
  const int fit = (i % 32 == 0 && i > 0) ? 0 : 32 - i % 32;
  if (fit >= 4) {
    text += digits;
  } else {
    text.append(digits, size_t(2 * fit));
    text += L"\r\n>>>";
    text.append(digits + 2 * fit);
  }
  return CString(std::wstring_view(text));
}

BOOL CIniFile::DecodeBlock(const CString& hexText, std::vector<BYTE>& buffer) {
  const int digits = hexText.GetLength();
  if (digits < 8 || digits % 2 != 0) return FALSE;
  MtGenerator scramble;
  scramble.Seed(kSettingsScrambleSeed);
  std::vector<BYTE> decoded;
  decoded.reserve(buffer.size());
  uint32_t sum = 0;
  for (int i = 0; i + 8 < digits; i += 2) {
    const int hi = HexDigit(hexText.GetAt(i)), lo = HexDigit(hexText.GetAt(i + 1));
    if (hi < 0 || lo < 0) return FALSE;
    const BYTE plain = BYTE((hi * 16 + lo) ^ scramble.NextByte());
    sum += plain;
    if (decoded.size() < buffer.size()) decoded.push_back(plain);
  }
  uint32_t stored = 0;
  for (int i = digits - 8; i < digits; ++i) {
    const int d = HexDigit(hexText.GetAt(i));
    if (d < 0) return FALSE;
    stored = stored * 16 + uint32_t(d);
  }
  if (stored != sum) return FALSE;
  std::copy(decoded.begin(), decoded.end(), buffer.begin());
  return TRUE;
}

BOOL CIniFile::ReadBlock(int length, const CString& hexText) {
  if (int(m_block.size()) < length) m_block.resize(size_t(length), 0xFF);
  if (DecodeBlock(hexText, m_block)) return TRUE;
  WriteLogLine(L"E: Ini file section checksum error! Reverting to defaults.\r\n");
  return FALSE;
}

BOOL CIniFile::HandleKeyLine(const CString& line) {
  const CString key = GetField(line, L"=", 0);
  const CString value = GetField(line, L"=", 1);
  // A checklist of this name may be loaded again at another start: the pilot's choice stays.
  const auto keepUnlessLoaded = [&](int index) {
    if (index == -2) m_keptLines.push_back({key, line});
  };
  if (key == L"sVersion") {
    sVersion = value;
  } else if (key == L"bogLogNMEADefault") {
    bogLogNMEADefault = value == L"TRUE";
  } else if (key == L"bogAirspaceTest") {
    bogAirspaceTest = value == L"TRUE";
  } else if (key == L"lBestGlideAlt") {
    igBestGlideAlt = int(wcstol(value.GetString(), nullptr, 10));
  } else if (key == L"Polar") {
    sgPolarName = value;
    m_polarKeySeen = true;
  } else if (key == L"Checklist") {
    const int index = value == L"<SELECT>" ? -1 : ChecklistIndex(value);
    if (index != -2) igChecklistAuto = index;
    keepUnlessLoaded(index);
  } else if (key == L"ChecklistGearDown") {
    const int index = ChecklistIndex(value);
    if (index != -2) igChecklistGearDown = index;
    keepUnlessLoaded(index);
  } else if (key == L"igIntegrationIntervall") {
    igIntegrationIntervall = int(wcstol(value.GetString(), nullptr, 10));
  } else if (key == L"igApproxIntervall") {
    igApproxIntervall = int(wcstol(value.GetString(), nullptr, 10));
  } else if (key == L"bogPrevMainMenuButton") {
    bogPrevMainMenuButton = value == L"TRUE";
  } else if (key == L"sgProfile") {
    sgProfile = SanitizeFileName(value);
  } else if (key == L"sgSpecialPW") {
    sgSpecialPW = value;
  } else if (key == L"igLogLevel") {
    // Read, but no save writes it: the pilot's line stays as it is.
    igLogLevel = int(wcstol(value.GetString(), nullptr, 10));
    m_keptLines.push_back({key, line});
  } else {
    return FALSE;
  }
  return TRUE;
}

void CIniFile::TellWhatWasNotRead(const CString& path, bool rejected) const {
  if (rejected) {
    CString text;
    text.Format(L"pocket*Sorvane could not read the settings file\r\n\r\n'%s'\r\n\r\nWhat could not be read is "
                L"replaced by the default settings. Before the settings are saved, the file is kept as\r\n\r\n'%s'.",
                path.GetString(), (path + L".rejected").GetString());
    CoreMessageBox(text, kMbOk);
  } else if (m_linesNotRead > 0) {
    CoreMessageBox(LinesNotReadText(L"settings file", path, m_linesNotRead, m_firstNotReadNumber, m_firstNotRead,
                                    m_linesNotRead == 1
                                        ? L"It is no setting of this program; it stays in the file as it is."
                                        : L"They are no settings of this program; they stay in the file as they are."),
                   kMbOk);
  }
}

CString CIniFile::Load(int fromMenu) {
  CString file;
  const CString base = FindProgramFile(kSettingsBaseFileName, CString(), TRUE);
  if (!base.IsEmpty() && CoreMessageBox(L"Load base configuration?", kMbYesNo) == kIdYes) file = base;
  if (file.IsEmpty()) {
    if (fromMenu == 1) {
      if (base.IsEmpty()) {
        CString text;
        text.Format(L"Unable to load base configuration because file '%s' does not exist.", kSettingsBaseFileName);
        CoreMessageBox(text, kMbOk);
      }
      return CString();
    }
    file = FindProgramFile(kSettingsFileName, CString(), TRUE);
    if (file.IsEmpty()) return sgProgramFolder + kSettingsFileName;
  } else {
    const CString turnpointBase = FindDataFile(L"turnpointRESET.txt", CString(), TRUE);
    if (!turnpointBase.IsEmpty()) {
      if (fromMenu == 1) {
        CoreMessageBox(L"Base configuration is about to be loaded!\r\n\r\nREMARK: If you want to reset goals and tasks "
                       L"you will have to quit and restart the program.",
                       kMbOk);
      } else {
        CString target = FindDataFile(L"turnpoint.txt", CString(), TRUE);
        if (target.IsEmpty()) {
          CString folder, name, parent;
          SplitPath(turnpointBase, folder, name, parent);
          target = folder + L"turnpoint.txt";
        }
        CopyFile(turnpointBase, target, FALSE);
      }
    }
  }

  CLineFile in(file);
  if (!in.Open(kShareDenyWrite | kModeRead, TRUE)) {
    WriteLogLine(L"I: INI file %s is missing.\r\n", file.GetString());
    return file + L";missing";
  }
  WriteLogLine(L"I: INI file loaded from %s\r\n", file.GetString());
  CString result = file;
  CString hexText;
  // What the file does not set stays as the polar has it.
  CPolarSettingsLink& polar = PolarSettingsLink();
  polar.CopyFromPolar();
  m_polarKeySeen = false;
  m_keptLines.clear();
  m_linesNotRead = 0;
  // Lines of the file that are the program's own: settings, the block, what a save writes.
  int known = 0;
  int number = 0;
  do {
    const CString line = in.ReadLine();
    ++number;
    if (line.Left(3) == L">>>" && line.GetLength() >= 5) {
      hexText += line.Mid(3, 64);
      ++known;
    } else if (IsWrittenAfresh(line)) {
      // A blank line is no sign of a settings file: random bytes have them too.
      CString trimmed = line;
      if (!trimmed.Trim().IsEmpty()) ++known;
    } else if (HandleKeyLine(line)) {
      ++known;
    } else {
      // No setting of this program (another version's, a typing error): it stays.
      m_keptLines.push_back({GetField(line, L"=", 0), line});
      if (m_linesNotRead++ == 0) {
        m_firstNotReadNumber = number;
        m_firstNotRead = line;
      }
    }
  } while (in.GetState() == kLineReading);
  in.Close();

  bool spreadKeys = false;
  bool rejected = false;
  const SettingsLayout layout = LayoutOfVersion(sVersion, spreadKeys);
  // A block without a version line cannot be read: a damaged version line must not make
  // the next save replace the pilot's settings without a word.
  const bool unversionedBlock = layout == SettingsLayout::None && sVersion == L"V0.00" && !hexText.IsEmpty();
  if (layout != SettingsLayout::None) {
    // The stored glider first: loading it sets its reference mass and clears the bugs,
    // which the block then overrides with the pilot's values.
    if (m_polarKeySeen) polar.LoadPolar(sgPolarName);
    FillBlock(layout, m_block);
    if (ReadBlock(BlockLength(layout), hexText)) {
      ApplyBlock(layout, m_block, spreadKeys);
      // A damaged or foreign table must never lock the pilot out of the menu, the
      // assignment editor or QUIT.
      if (ApplyReachabilityRules())
        WriteLogLine(L"I: INI file %s left the main menu, Menus and keys or QUIT unreachable; their cells are set again.\r\n",
                     file.GetString());
    } else {
      rejected = true;
    }
    m_block.clear();
  } else if (sVersion != L"V0.00" || unversionedBlock) {
    // Refused: the defaults stay active, the polar too (the user is told it is reset).
    WriteLogLine(L"I: INI file %s is incompatible.\r\n", file.GetString());
    result += L";incompatible";
    rejected = true;
  } else if (m_polarKeySeen) {
    polar.LoadPolar(sgPolarName);
  }
  if (known == 0 && m_linesNotRead > 0) {
    // Not one line of it is a setting (random bytes, another program's file): it is not
    // a settings file the next save may replace without keeping it.
    WriteLogLine(L"W: INI file %s holds no setting; the defaults stay.\r\n", file.GetString());
    rejected = true;
  }
  if (rejected) {
    m_keepRejectedFile = true;
    m_rejectedPath = file;
    // The copy keeps the whole file.
    m_keptLines.clear();
    m_linesNotRead = 0;
  } else if (m_linesNotRead > 0) {
    WriteLogLine(L"W: INI file %s: %d line%s no setting; kept in the file.\r\n", file.GetString(), m_linesNotRead,
                 m_linesNotRead == 1 ? L" is" : L"s are");
  }
  // An unknown version is told by the caller, with the program's version.
  if (GetField(result, L";", 1) != L"incompatible") TellWhatWasNotRead(file, rejected);
  polar.CopyToPolar();
  if (igCurrentScreen > 3 || igCurrentScreen < 0) igCurrentScreen = 0;
  igThumbLayoutInUse = igThumbLayout[igCurrentScreen];
  return result;
}

CString CIniFile::BuildText() {
  CString text;
  auto line = [&](const CString& l) { text += l + L"\r\n"; };
  line(kCommentLines[0]);
  line(kCommentLines[1]);
  line(kCommentLines[2]);
  line(kCommentLines[3]);
  line(L" ");
  line(kCommentLines[4]);
  line(L"glider_type=" + sgPolarName);
  line(CString(L"logger_name=") + LoggerName(igGpsDevice));
  const int distUnit = (gUnitChoice[2] >= 0 && gUnitChoice[2] < kUnitCount) ? gUnitChoice[2] : 1;
  line(CString(L"dist_unit=") + UnitTable[distUnit].name);
  line(L"pilot_name=" + CString(gDeclaration.pilot));
  line(L" ");
  line(kCommentLines[5]);
  line(CString(L"sVersion=") + kSettingsVersion);
  line(CString(L"bogLogNMEADefault=") + TrueFalse(bogLogNMEADefault));
  line(CString(L"bogAirspaceTest=") + TrueFalse(bogAirspaceTest));
  CString number;
  number.Format(L"lBestGlideAlt=%d", igBestGlideAlt);
  line(number);
  line(L"Polar=" + sgPolarName);
  bool checklistWritten = true, gearDownWritten = true;
  if (igChecklistAuto == -1)
    line(L"Checklist=<SELECT>");
  else if (igChecklistAuto >= 0 && !ChecklistName(igChecklistAuto).IsEmpty())
    line(L"Checklist=" + ChecklistName(igChecklistAuto));
  else
    checklistWritten = false;
  if (igChecklistGearDown >= 0 && !ChecklistName(igChecklistGearDown).IsEmpty())
    line(L"ChecklistGearDown=" + ChecklistName(igChecklistGearDown));
  else
    gearDownWritten = false;
  number.Format(L"igIntegrationIntervall=%d", igIntegrationIntervall);
  line(number);
  number.Format(L"igApproxIntervall=%d", igApproxIntervall);
  line(number);
  line(CString(L"bogPrevMainMenuButton=") + TrueFalse(bogPrevMainMenuButton));
  line(L"sgProfile=" + sgProfile);
  if (!sgSpecialPW.IsEmpty()) line(L"sgSpecialPW=" + sgSpecialPW);
  // The loaded file's lines that no setting took, as they were; a checklist the pilot has
  // chosen since replaces the one kept.
  for (const KeptLine& kept : m_keptLines) {
    if ((kept.key == L"Checklist" && checklistWritten) || (kept.key == L"ChecklistGearDown" && gearDownWritten))
      continue;
    line(kept.text);
  }

  if (igThumbLayoutInUse > 3) igThumbLayoutInUse = 0;
  FillBlock(SettingsLayout::Current, m_block);
  text += WriteBlock(kBlockLength);
  m_block.clear();
  return text;
}

BOOL CIniFile::Save() {
  // The polar keeps the glider and the values the pilot flies with.
  PolarSettingsLink().CopyFromPolar();
  CString path = FindProgramFile(kSettingsFileName, CString(), TRUE);
  if (path.IsEmpty()) path = sgProgramFolder + kSettingsFileName;
  WriteLogLine(L"I: INI file saved to %s\r\n", path.GetString());

  const CString text = BuildText();
  std::string bytes;
  bytes.reserve(size_t(text.GetLength()));
  for (int i = 0; i < text.GetLength(); ++i) bytes.push_back(char(text.GetAt(i) & 0xFF));

  // A file that was rejected at load is kept beside the new one: the user may still want
  // what it held.
  if (m_keepRejectedFile && m_rejectedPath == path && PathExists(path, FALSE)) {
    const CString kept = path + L".rejected";
    SetReadOnlyAttr(kept, FALSE);
    if (CopyFile(path, kept, FALSE)) WriteLogLine(L"W: Rejected INI file kept as %s\r\n", kept.GetString());
  }

  // The new contents replace the old file only once they are completely on the storage,
  // so a reset or a full card during the save never loses the settings.
  SetReadOnlyAttr(path, FALSE);
  const auto host = platform::ToHostPath(path.Str());
  if (!host || !platform::WriteFileAtomically(*host, bytes)) {
    WriteLogLine(L"E: Unable to open ini file for writing!\r\n");
    return FALSE;
  }
  m_keepRejectedFile = false;
  return TRUE;
}
