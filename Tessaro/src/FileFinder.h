// Lists the files matching a name mask in a folder, or in a folder and every folder below
// it, and sorts the list by name, modification time or size. Paths are program paths of the
// process's namespace ("C:\Data\x.lan").
//
// Callers: construct, set `recursive`, ClearFolders, SetRoot, ClearFiles, FindFiles,
// optionally Sort, then read `entries`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "kernel/file_types.h"

struct FileFinderEntry {
  std::string path;  // folder + "\" + name
  DWORD attributes = 0;
  FILETIME created{};
  FILETIME modified{};
  uint64_t size = 0;

  bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

class CFileFinder {
 public:
  enum SortKind { kSortNone = 0, kSortName = 1, kSortTime = 2, kSortSize = 3 };

  CFileFinder() = default;
  virtual ~CFileFinder() = default;

  void ClearFolders() { folders.clear(); }
  // Stores the root without a trailing backslash and lists the folders to search: with
  // `recursive`, every folder below the root, each after the folders below it, then the root.
  bool SetRoot(const std::string& folder);
  void ClearFiles() { entries.clear(); }
  // Appends every name in the listed folders that matches the mask, folders included.
  bool FindFiles(const std::string& mask);
  // Names compare without regard to case. Any other kind leaves the list as it is.
  bool Sort(int kind, bool descending);

  bool recursive = false;
  std::string root;
  std::vector<std::string> folders;
  std::vector<FileFinderEntry> entries;

 private:
  void CollectSubfolders(const std::string& folder);
};
