#include "pocket/dialogs/igc_file_list.h"

#include "kernel/find_files.h"

std::vector<IgcListEntry> CollectIgcFiles(const CString* roots, int count) {
  std::vector<IgcListEntry> entries;
  for (int root = 0; root < count; ++root) {
    WIN32_FIND_DATA found{};
    HANDLE find = FindFirstFile(roots[root] + L"\\qv_Data\\*.igc", &found);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      const CString name(found.cFileName);
      bool listed = false;
      for (const IgcListEntry& entry : entries) listed = listed || entry.fileName.CompareNoCase(name) == 0;
      if (listed) continue;
      IgcListEntry entry;
      entry.fileName = name;
      entry.root = root;
      entry.text.Format(L"%s (%s)", name.GetString(), roots[root].GetString());
      entries.push_back(entry);
    } while (FindNextFile(find, &found));
    FindClose(find);
  }
  return entries;
}

CString IgcEntryPath(const CString* roots, int count, const IgcListEntry& entry) {
  if (entry.root < 0 || entry.root >= count || entry.fileName.IsEmpty()) return CString();
  return roots[entry.root] + L"\\qv_Data\\" + entry.fileName;
}
