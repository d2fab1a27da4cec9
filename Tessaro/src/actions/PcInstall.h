// The PC side of an install run: deletes, copies with the five copy modes, shortcuts and
// INI values of the document's PC lists, in that order, reporting to an InstallProgress and
// the debug log. The same copy routine writes device files onto a card in a card reader.
#pragma once

#include <string>
#include <vector>

#include "Tessaro/src/InstDoc.h"
#include "Tessaro/src/actions/InstallProgress.h"

class PcInstall {
 public:
  explicit PcInstall(CInstDoc& document) : doc_(document) {}

  // Builds the lists and runs them; false after an error was caught and shown. The lists
  // after a failing one are not run; what was done before stays done.
  bool InstallPC(InstallProgress& progress);

  void DeleteFilesPC(const std::vector<InstallAction>& list, InstallProgress& progress);
  // Throws CInstDoc::INST_ERROR when a copy fails or the user cancels.
  void CopyFilesPC(const std::vector<InstallAction>& list, InstallProgress& progress);
  void CreateShortcutsPC(const std::vector<InstallAction>& list, InstallProgress& progress);
  void SetIniValuesPC(const std::vector<InstallAction>& list, InstallProgress& progress);
  // Registry actions have no effect on the PC.
  void SetRegistryPC(const std::vector<InstallAction>&, InstallProgress&) {}

  // Creates the folders of a PC folder path below its drive.
  bool enshurePath(const std::string& folder);
  // 0 on success, else the error of the step that failed.
  DWORD CreateShortcutPC(const InstallAction& action);
  DWORD WriteShortcut(const std::string& target, const std::string& linkFile, const std::string& description);

 private:
  CInstDoc& doc_;
};

// The modification time and size of a PC file; `known` false when it cannot be read.
struct PcFileStatus {
  bool known = false;
  FILETIME modified{};
  DWORD size = 0;
};
PcFileStatus ReadPcFileStatus(const std::string& path);
// "name: dd/mm/yyyy hh:mm:ss" in local time, or the name alone when the time is not known.
std::string DescribeFile(const std::string& name, bool known, const FILETIME& modified);
// Whether an existing target is replaced by `source`, as the action's override rule says
// (asking the user when it says so). A target whose time is not known counts as older. A file
// left as it is moves the bar on by its size.
bool ReplaceExisting(const InstallAction& action, const std::string& source, const std::string& target,
                     const PcFileStatus& src, bool targetTimeKnown, const FILETIME& targetModified,
                     InstallProgress& progress);
