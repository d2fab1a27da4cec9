// CFDRDocument: the program's one model object. It owns the turnpoint and route database, the
// recorder interface with its eight drivers, the flight list of the flight page, the data
// folders and the program's settings items. At construction it takes the pilot, glider type,
// distance unit and recorder type from the glide computer's settings file; at destruction it
// saves the database (or asks) and stores the declaration's texts in the settings.
#pragma once

#include <memory>
#include <vector>

#include "PDA/qv_connect/src/app/fdr_interface.h"
#include "PDA/qv_connect/src/common/ini_items.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"

enum : UINT {
  IDS_DATABASE_CHANGED_SAVE = 65056,
  IDS_DATABASE_SAVE_FAILED = 65070,
  IDS_TP_FILE_NOT_READ_WHOLE = 65071,
  IDS_SAVED_BESIDE_UNREAD_FILE = 65072,
};

class CFDRDocument {
 public:
  // With `startMonitorThread` false the recorder interface runs no thread (tests).
  explicit CFDRDocument(bool startMonitorThread = true);
  virtual ~CFDRDocument();
  CFDRDocument(const CFDRDocument&) = delete;
  CFDRDocument& operator=(const CFDRDocument&) = delete;

  CFDRInterface& GetInterface() { return *m_interface; }
  CFDRDatabase& GetDatabase() { return m_database; }
  CDeclaration& GetDeclaration() { return m_database.GetDeclaration(); }
  CFlightDirList& GetFlightList() { return m_flightList; }
  const std::vector<CString>& GetDataFolders() const { return m_dataFolders; }

  // With an empty name the turnpoint file of GetTurnpointFile. The same file is not loaded
  // again unless forced or the database is empty. The file is read into fresh lists that
  // replace the database's turnpoints and routes only when the whole file was read: a file
  // that fails or stops part way changes nothing (and is remembered, see DidNotLoadWhole).
  // The glide computer's own file is read in its own format whatever the chosen reader.
  bool LoadDatabase(const CString& fileName, bool force);
  CString GetTurnpointFile();
  // Saves the database under its file name; a database that was never loaded from or saved
  // to a file goes to the current format's turnpoint file in the data folder, so that a
  // Yes to "save changes" never saves nothing. A file that did not load whole is never
  // written over: the database goes to the first free "<name>-<n>.<extension>" beside it, and
  // the pilot is told. The glide computer's own file is written in its own format. A failed
  // save and what the format had to leave out are shown to the pilot (owner: the window in
  // front, or none).
  bool SaveDatabase(HWND owner);
  // Whether the last read of `path` failed or stopped part way while the file was there.
  bool DidNotLoadWhole(const CString& path) const;
  // Tells the pilot (message and log) that `path` could not be read whole and will not be
  // written over; nothing when it loaded whole or is not there.
  void ReportFileNotReadWhole(const CString& path, HWND owner) const;
  // "turnpoint.txt" in one of the data folders: the glide computer's own turnpoint file.
  bool IsGlideComputerFile(const CString& path) const;
  // "turnpoint.<extension of the current format>" in the data folder that holds it, else in
  // the internal data folder.
  CString DefaultTurnpointFile(const CString& extension) const;
  void SetTpFilter(const CString& name);
  // Makes `fileName`, read by the filter named `filterName`, the turnpoint file: only when
  // the filter reads it whole are the database, the reader and both settings changed; a
  // file the reader refuses leaves the working file, its reader and the settings as they were.
  bool ChangeTurnpointFile(const CString& fileName, const CString& filterName);

  CString GetFlightFolder() const { return m_flightFolder.Get(); }
  bool SetFlightFolder(const CString& folder) { return m_flightFolder.Set(folder); }
  CString GetTpFileName() const { return m_tpFileName.Get(); }
  void SetTpFileName(const CString& name) { m_tpFileName.Set(name); }
  CString GetFirmwareFileName() const { return m_firmwareFileName.Get(); }
  void SetFirmwareFileName(const CString& name) { m_firmwareFileName.Set(name); }
  CString GetAirspaceFileName() const { return m_airspaceFileName.Get(); }
  void SetAirspaceFileName(const CString& name) { m_airspaceFileName.Set(name); }
  bool IsNotifyLongOperations() const { return m_notifyLongOperations.Get() != 0; }
  void SetNotifyLongOperations(bool on) { m_notifyLongOperations.Set(on ? 1 : 0); }
  bool IsAutoSave() const { return m_autoSave.Get() != 0; }
  void SetAutoSave(bool on) { m_autoSave.Set(on ? 1 : 0); }
  int GetRouteId() const { return m_routeId; }
  void SetRouteId(int id) { m_routeId = id; }

  // The distance-unit code of a glide-computer unit text: "km" 1, "NM" 3, "SM" 4, else 1.
  static int DistanceUnitCode(const CString& unit);
  // The driver name a glide-computer recorder text stands for ("" when none).
  static CString DriverNameForLogger(const CString& loggerName);

 private:
  void BuildDataFolders();
  // Reads `path` with `reader`, keeping the result only when the whole file was read; a file
  // there that could not be read whole joins m_unreadFiles, one that was leaves it.
  bool ReadTurnpointFile(const CString& path, const FileFilterPtr& reader);
  // The first "<name>-<n>.<extension>" beside `path` that is not there.
  static CString FreeNameBeside(const CString& path);

  CFDRDatabase m_database;
  std::unique_ptr<CFDRInterface> m_interface;
  CFlightDirList m_flightList;
  std::vector<CString> m_dataFolders;
  int m_routeId = 0;
  std::vector<CString> m_unreadFiles;
  CIniIntItem m_notifyLongOperations;
  CIniStringItem m_flightFolder;
  CIniStringItem m_tpFileName;
  CIniIntItem m_autoSave;
  CIniStringItem m_firmwareFileName;
  CIniStringItem m_airspaceFileName;
  CIniStringItem m_declPilot;
  CIniStringItem m_declGliderId;
  CIniStringItem m_declGliderType;
  CIniStringItem m_declCompClass;
  CIniStringItem m_declCompId;
  CIniStringItem m_tpFilter;
  CSharedIniItem m_distUnit;
  CSharedIniItem m_gliderType;
  CSharedIniItem m_pilotName;
  CSharedIniItem m_loggerName;
};
