// Paths of the recorder-link program: a path split into folder (with its trailing
// backslash), name and extension (with its dot), the two existence tests, and the check
// that keeps a file name sent by a recorder inside the folder it is meant for.
#pragma once

#include "base/cstring.h"

class FileSpec {
 public:
  static constexpr int kProgramFile = 1;
  static constexpr int kProgramFolder = 2;

  // kProgramFile: the running program's own file; kProgramFolder: only its folder; any
  // other kind: all three parts empty.
  explicit FileSpec(int kind);
  explicit FileSpec(const CString& path);

  // An existing file is split at its last backslash and the last dot after it; any other
  // path (a folder, a file not written yet) becomes the folder whole.
  void SetFullPath(const CString& path);

  CString GetFolder() const { return m_folder; }
  CString GetName() const { return m_name; }
  CString GetExtension() const { return m_extension; }
  CString GetFullPath() const { return m_folder + m_name + m_extension; }

 private:
  void Split(const CString& path);

  CString m_folder;
  CString m_name;
  CString m_extension;
};

// The path names a file (not a folder) whose status can be read.
bool FileExists(const CString& path);
// After one trailing backslash is removed, the path's status (file or folder) can be read.
bool FolderExists(const CString& path);

// The running program's path in the device namespace: its own path when it lies inside the
// device folder, else where the handheld keeps it.
CString ProgramFilePath();

// A flight file name as a recorder sent it may become a path only when it is one plain name:
// not empty, no folder separators, no drive letter, not "." or "..", none of the characters
// the file system reserves and no control characters.
bool IsSafeFileName(const CString& name);
