// The IGC file list without a window: the flight files of every storage root's data
// folder, each name once (the first root in order wins), with the root and the file name
// kept beside the shown text so that the path never has to be read back from the text.
#pragma once
#include <vector>

#include "base/cstring.h"

struct IgcListEntry {
  CString text;      // "name (root)", as shown
  CString fileName;  // as found in the folder
  int root = -1;     // index in the roots
};

// The "*.igc" files of root + "\qv_Data" for each of the first `count` roots, in root order.
std::vector<IgcListEntry> CollectIgcFiles(const CString* roots, int count);
// root + "\qv_Data\" + file name.
CString IgcEntryPath(const CString* roots, int count, const IgcListEntry& entry);
