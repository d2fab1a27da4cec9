/*
 * Keeps the turnpoint database, the recorder drivers and the stored settings in step from program
 * start to end. Construction registers the drivers, takes over the glide computer's texts, finds
 * the data folders and fills the declaration. Loads and changes of file go through
 * ReadTurnpointFile, which remembers files that were not read whole, and SaveDatabase asks that
 * memory before it settles on a path. The folder list has to be built before a default turnpoint
 * path is worked out, because DefaultTurnpointFile falls back on its last entry.
 */
#include "PDA/qv_connect/src/app/fdr_document.h"

#include <algorithm>

#include "PDA/qv_connect/src/app/database_guard.h"
#include "PDA/qv_connect/src/cam/cam_interface.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/file_path_parts.h"
#include "PDA/qv_connect/src/common/units_locale.h"
#include "PDA/qv_connect/src/flarm/flarm_interface.h"
#include "PDA/qv_connect/src/lx/lx_interface.h"
#include "PDA/qv_connect/src/vl/vl_interface.h"
#include "PDA/qv_connect/src/zan/zan_interface.h"
#include "PDA/qv_connect/src/zan/zs1_interface.h"
#include "kernel/find_files.h"
#include "kernel/flash_card.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace {

constexpr const wchar_t* kCommon = L"common";
// The reader and writer of the glide computer's own turnpoint file.
constexpr const wchar_t* kGlideComputerFormat = L"pocketSorvane";

// The zeroed buffer makes an id without text come back as an empty string; longer texts are cut at
// 511 characters.
CString LoadText(UINT id) {
  wchar_t buffer[512] = {};
  LoadString(nullptr, id, buffer, 512);
  return buffer;
}

// A message to the pilot, also written to the log.
void Tell(HWND owner, const CString& text, UINT icon) {
  // The text goes in as an argument and not as the format, so a percent sign in a file name is
  // printed as it stands.
  QV_LOG_ERROR(L"%s", text.GetString());
  ::MessageBox(owner, text, LoadText(32781), MB_OK | icon);
}

}  // namespace

CFDRDocument::CFDRDocument(bool startMonitorThread)
    : m_interface(std::make_unique<CFDRInterface>(startMonitorThread)),
      m_notifyLongOperations(kCommon, L"notifyLongOperations", 1),
      m_flightFolder(kCommon, L"path_igc_files", L"\\qv_data\\"),
      m_tpFileName(kCommon, L"tp_file_name", L""),
      m_autoSave(kCommon, L"auto_save", 0),
      m_firmwareFileName(kCommon, L"firmware_file_name", L""),
      m_airspaceFileName(kCommon, L"airspace_file_name", L""),
      m_declPilot(kCommon, L"fdr_name", L""),
      m_declGliderId(kCommon, L"fdr_id_glider", L""),
      m_declGliderType(kCommon, L"fdr_type_glider", L""),
      m_declCompClass(kCommon, L"fdr_ccl", L""),
      m_declCompId(kCommon, L"fdr_cid", L""),
      m_tpFilter(kCommon, L"tp_filter", L""),
      m_distUnit(L"", L"dist_unit", L"km"),
      m_gliderType(L"", L"glider_type", L""),
      m_pilotName(L"", L"pilot_name", L""),
      m_loggerName(L"", L"logger_name", L"") {
  CFDRInterface& fdr = *m_interface;
  // The interface owns these objects and deletes them in its destructor. The order gives the
  // indices, and the first one is what GetCurrentDriver falls back on when no stored name matched.
  fdr.RegisterDriver(new CVLInterface);
  fdr.RegisterDriver(new CCAMInterface);
  fdr.RegisterDriver(new CLXInterface(2));
  fdr.RegisterDriver(new CLXInterface(0));
  fdr.RegisterDriver(new CLXInterface(1));
  fdr.RegisterDriver(new CZANInterface);
  fdr.RegisterDriver(new CFLARMInterface);
  fdr.RegisterDriver(new CZS1Interface);

  SetDefaultDistanceUnit(DistanceUnitCode(m_distUnit.Get()));

  // Trim works on a copy, so the test leaves the setting alone. A stored type of blanks is
  // replaced by the glide computer's, while "ASW 20" stays; the pilot name below has no such test
  // and is replaced whenever the glide computer has one.
  CString storedType = m_declGliderType.Get();
  if (!m_gliderType.Get().IsEmpty() && storedType.Trim().IsEmpty()) m_declGliderType.Set(m_gliderType.Get());
  if (!m_pilotName.Get().IsEmpty()) m_declPilot.Set(m_pilotName.Get());
  if (!m_loggerName.Get().IsEmpty()) {
    // This comes after the registrations because the name is looked up among them. SelectDriver
    // also stores the choice, so the glide computer's recorder wins over the one stored before; a
    // name not found gives -1, which changes nothing.
    const CString driverName = DriverNameForLogger(m_loggerName.Get());
    if (!driverName.IsEmpty()) fdr.SelectDriver(fdr.FindDriver(driverName));
  }

  BuildDataFolders();
  if (!FolderExists(m_flightFolder.Get())) {
    // The loop does not stop at a hit, so the last folder that exists wins, which is the internal
    // one when it is there. The added backslash is needed because the download joins folder and
    // file name without one.
    for (const CString& folder : m_dataFolders)
      if (FolderExists(folder)) m_flightFolder.Set(folder + L"\\");
  }
  QV_LOG_INFO(L"flight track path: %s", m_flightFolder.Get().GetString());

  CDeclaration& declaration = m_database.GetDeclaration();
  // From here on the declaration holds the working values; the settings see them again only in the
  // destructor.
  declaration.SetPilot(m_declPilot.Get());
  declaration.SetGliderId(m_declGliderId.Get());
  declaration.SetGliderType(m_declGliderType.Get());
  declaration.SetCompClass(m_declCompClass.Get());
  declaration.SetCompId(m_declCompId.Get());
  SetTpFilter(m_tpFilter.Get());
}

// The save comes first, while the folder list and the settings it uses are still there. The
// declaration's texts are stored afterwards whatever the save or the question led to.
CFDRDocument::~CFDRDocument() {
  if (IsAutoSave()) {
    SaveDatabase(nullptr);
  } else {
    AskToSaveChangedDatabase(*this, nullptr);
  }
  const CDeclaration& declaration = m_database.GetDeclaration();
  m_declPilot.Set(declaration.GetPilot());
  m_declGliderId.Set(declaration.GetGliderId());
  m_declGliderType.Set(declaration.GetGliderType());
  m_declCompClass.Set(declaration.GetCompClass());
  m_declCompId.Set(declaration.GetCompId());
  // The recorder interface goes before the database: its thread and drivers stop first.
  m_interface.reset();
}

// The comparison is exact, so "nm" counts as kilometres, just like an empty text.
int CFDRDocument::DistanceUnitCode(const CString& unit) {
  if (unit == L"NM") return kUnitNm;
  if (unit == L"SM") return kUnitSm;
  return kUnitKm;
}

// Searches a lower-case copy for a part of the name, so "Filser LX5000" is found through "filser".
// FindDriver compares the answer exactly, so these texts must match the drivers' own names letter
// for letter.
CString CFDRDocument::DriverNameForLogger(const CString& loggerName) {
  CString lower = loggerName;
  lower.MakeLower();
  if (lower.Find(L"volkslogger") >= 0) return L"Volkslogger";
  if (lower.Find(L"cambridge") >= 0) return L"Cambridge (Universal)";
  if (lower.Find(L"filser") >= 0 || lower.Find(L"feniko") >= 0 || lower.Find(L"larivex") >= 0)
    return L"LX20, TR8800, LX7000, LX7007";
  return CString();
}

// Lists the cards first and the internal folder last, without checking that the folders exist. A
// card named "Storage Card" gives "\Storage Card\qv_Data". Other methods rely on this order and on
// the list never being empty afterwards.
void CFDRDocument::BuildDataFolders() {
  m_dataFolders.clear();
  WIN32_FIND_DATA card{};
  HANDLE find = FindFirstFlashCard(&card);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const CString folder = CString(L"\\") + card.cFileName + L"\\qv_Data";
      m_dataFolders.push_back(folder);
      QV_LOG_INFO(L"dataPath: %s", folder.GetString());
    } while (FindNextFlashCard(find, &card));
    FindClose(find);
  }
  m_dataFolders.push_back(L"\\qv_Data");
  QV_LOG_INFO(L"dataPath: %s", m_dataFolders.back().GetString());
}

// The first folder holding the file wins, so a card goes before internal memory. Otherwise the
// path returned names a file that is not there yet.
CString CFDRDocument::DefaultTurnpointFile(const CString& extension) const {
  const CString name = L"\\turnpoint." + extension;
  for (const CString& folder : m_dataFolders)
    if (FileExists(folder + name)) return folder + name;
  return m_dataFolders.back() + name;
}

// Also writes the setting: when the stored file is gone, for instance with its card, the default
// path replaces it.
CString CFDRDocument::GetTurnpointFile() {
  const CString stored = m_tpFileName.Get();
  if (!stored.IsEmpty() && FileExists(stored)) return stored;
  const CString found = DefaultTurnpointFile(L"txt");
  m_tpFileName.Set(found);
  return found;
}

bool CFDRDocument::SaveDatabase(HWND owner) {
  CString path = m_database.GetFileName();
  // Nothing was loaded and nothing changed: there is nothing to keep.
  if (path.IsEmpty() && !m_database.IsModified()) return true;
  if (path.IsEmpty()) {
    const FileFilterPtr filter = m_database.GetCurrentFilter();
    path = DefaultTurnpointFile(filter ? filter->GetExtension() : CString(L"txt"));
    QV_LOG_INFO(L"the turnpoints come from no file: saving them as %s", path.GetString());
  }
  // The glide computer reads its file in its own format only.
  if (IsGlideComputerFile(path)) {
    // The format is chosen before the path may move to a free name, so a copy saved beside the
    // unread file is in this format too.
    if (const FileFilterPtr own = m_database.FindFilterByName(kGlideComputerFormat)) m_database.SetFilter(own);
  }
  // What the reader could not read of that file would be lost: the file stays as it is.
  const CString unread = DidNotLoadWhole(path) ? path : CString();
  if (!unread.IsEmpty()) path = FreeNameBeside(unread);
  // A failure returns before the setting is touched, so the next start still looks for the earlier
  // file.
  if (!m_database.Save(path)) {
    CString text;
    text.Format(LoadText(IDS_DATABASE_SAVE_FAILED), path.GetString());
    Tell(owner, text, MB_ICONSTOP);
    return false;
  }
  // The file just written is the one to load at the next start.
  m_tpFileName.Set(path);
  if (!unread.IsEmpty()) {
    CString text;
    text.Format(LoadText(IDS_SAVED_BESIDE_UNREAD_FILE), unread.GetString(), path.GetString());
    Tell(owner, text, MB_ICONEXCLAMATION);
  }
  if (!m_database.GetSaveWarning().IsEmpty()) Tell(owner, m_database.GetSaveWarning(), MB_ICONEXCLAMATION);
  return true;
}

// Names are compared without regard to case, and a file is listed once at most. A null reader
// counts as a failed read; a file that does not exist is not listed, since there is nothing to
// protect.
bool CFDRDocument::ReadTurnpointFile(const CString& path, const FileFilterPtr& reader) {
  const auto known = std::find_if(m_unreadFiles.begin(), m_unreadFiles.end(),
                                  [&](const CString& file) { return file.CompareNoCase(path) == 0; });
  if (reader && m_database.LoadWith(path, reader)) {
    if (known != m_unreadFiles.end()) m_unreadFiles.erase(known);
    return true;
  }
  if (FileExists(path) && known == m_unreadFiles.end()) m_unreadFiles.push_back(path);
  return false;
}

bool CFDRDocument::DidNotLoadWhole(const CString& path) const {
  return std::any_of(m_unreadFiles.begin(), m_unreadFiles.end(),
                     [&](const CString& file) { return file.CompareNoCase(path) == 0; });
}

void CFDRDocument::ReportFileNotReadWhole(const CString& path, HWND owner) const {
  if (!DidNotLoadWhole(path)) return;
  CString text;
  text.Format(LoadText(IDS_TP_FILE_NOT_READ_WHOLE), path.GetString());
  Tell(owner, text, MB_ICONEXCLAMATION);
}

bool CFDRDocument::IsGlideComputerFile(const CString& path) const {
  return std::any_of(m_dataFolders.begin(), m_dataFolders.end(), [&](const CString& folder) {
    return (folder + L"\\turnpoint.txt").CompareNoCase(path) == 0;
  });
}

// The dot counts only after the last backslash: "\a.b\file" has its dot at 2 and its backslash at
// 4, so it becomes "\a.b\file-1". "\qv_Data\turnpoint.txt" becomes "\qv_Data\turnpoint-1.txt", or
// "-2" when that is taken.
CString CFDRDocument::FreeNameBeside(const CString& path) {
  const int slash = path.ReverseFind(L'\\');
  const int dot = path.ReverseFind(L'.');
  const CString stem = dot > slash ? path.Left(dot) : path;
  const CString extension = dot > slash ? path.Mid(dot) : CString();
  CString beside;
  for (int n = 1;; ++n) {
    beside.Format(L"%s-%d%s", stem.GetString(), n, extension.GetString());
    if (!FileExists(beside)) return beside;
  }
}

bool CFDRDocument::LoadDatabase(const CString& fileName, bool force) {
  // GetTurnpointFile never returns an empty text, so an empty fileName does not match here and
  // goes on to a read.
  if (fileName == GetTurnpointFile() && !force && m_database.GetTurnpointCount() > 0) return true;
  const CString path = fileName.IsEmpty() ? GetTurnpointFile() : fileName;
  const FileFilterPtr reader =
      IsGlideComputerFile(path) ? m_database.FindFilterByName(kGlideComputerFormat) : m_database.GetCurrentFilter();
  if (!ReadTurnpointFile(path, reader)) return false;
  if (!fileName.IsEmpty()) m_tpFileName.Set(fileName);
  return true;
}

// An unknown filter name gives a null filter, which ReadTurnpointFile refuses. Both settings are
// written only after the read, so they keep naming a pair that worked.
bool CFDRDocument::ChangeTurnpointFile(const CString& fileName, const CString& filterName) {
  const FileFilterPtr filter = m_database.FindFilterByName(filterName);
  if (!ReadTurnpointFile(fileName, filter)) {
    QV_LOG_ERROR(L"%s is not a %s file: the turnpoints of %s stay", fileName.GetString(), filterName.GetString(),
                 m_database.GetFileName().GetString());
    return false;
  }
  m_tpFilter.Set(filterName);
  m_tpFileName.Set(fileName);
  return true;
}

// The name is stored even when no filter bears it; the database then keeps the filter it has.
void CFDRDocument::SetTpFilter(const CString& name) {
  m_tpFilter.Set(name);
  FileFilterPtr filter = m_database.FindFilterByName(name);
  if (filter) m_database.SetFilter(filter);
}
