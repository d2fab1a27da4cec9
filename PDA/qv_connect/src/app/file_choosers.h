// The three choosers the pages use to pick a folder or a file. Each answers the chosen path,
// or an empty text when the pilot cancelled. The file and folder chooser dialog installs
// itself here; tests put scripted choosers in its place.
#pragma once

#include <functional>

#include "base/cstring.h"

class CFDRDatabase;

struct FileChoosers {
  // The flight folder.
  std::function<CString()> browseForFolder;
  // A turnpoint file of one of the database's formats; `filterIndex` is the type row the
  // chooser opens on and, after OK, the row the pilot ended on (0 = all files, r = filter r-1).
  std::function<CString(CFDRDatabase& database, int& filterIndex)> browseForFileOfTypes;
  // A file of one type ("Open Airspace", "txt").
  std::function<CString(const CString& filterName, const CString& extension)> browseForFile;
};

FileChoosers& GetFileChoosers();

CString BrowseForFolder();
CString BrowseForFileOfTypes(CFDRDatabase& database, int& filterIndex);
CString BrowseForFile(const CString& filterName, const CString& extension);
