// A desktop path split into drive, folder, name and extension, and the special folders of
// the desktop. Texts are single-byte (Windows-1252); paths are program paths of the
// desktop namespace ("C:\Temp\flight.lxn").
#pragma once

#include <string>

class FileSpec {
 public:
  enum Folder {
    kProgramFile = 1,  // the running program's file
    kProgramFolder = 2,
    kWindows = 3,
    kSystem = 4,
    kTemp = 5,
    kDesktop = 6,
    kFavorites = 7,
    kPersonal = 8,
    kNewTempFile = 9,  // a new unique name "~..." in the temp folder
    kProgramFiles = 10,
  };

  FileSpec() = default;
  explicit FileSpec(int folderKind) { SetFolder(folderKind); }
  explicit FileSpec(const std::string& path) { SetFullPath(path); }

  // Sets the parts from a folder kind; an unknown kind leaves all parts empty.
  void SetFolder(int folderKind);
  void SetFullPath(const std::string& path);
  // Takes only name and extension from the path.
  void SetFileName(const std::string& path);

  std::string GetFullPath() const { return drive_ + folder_ + name_ + ext_; }
  std::string GetPathNoExt() const { return drive_ + folder_ + name_; }
  std::string GetFileName() const { return name_ + ext_; }
  // Without its dot; empty when there is none.
  std::string GetExtension() const;
  bool Exists() const;

  const std::string& Drive() const { return drive_; }
  const std::string& Dir() const { return folder_; }
  const std::string& Name() const { return name_; }
  const std::string& Ext() const { return ext_; }
  void SetDrive(const std::string& d) { drive_ = d; }
  void SetDir(const std::string& d) { folder_ = d; }
  void SetName(const std::string& n) { name_ = n; }
  void SetExt(const std::string& e) { ext_ = e; }

 private:
  void Clear() { drive_.clear(), folder_.clear(), name_.clear(), ext_.clear(); }
  std::string drive_;   // "C:" or empty
  std::string folder_;  // "\Temp\"
  std::string name_;
  std::string ext_;     // ".lxn"
};
