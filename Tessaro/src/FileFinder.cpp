/*
 * Collects files in two steps: first the folders to search, then the names in them that match a
 * mask. SetRoot fills the folder list, walking down the tree if asked to, and FindFiles runs the
 * mask over each folder in that list. Both append, so a caller that reuses the object must clear
 * the lists in between. Sort reorders the found entries in place.
 */
#include "Tessaro/src/FileFinder.h"

#include <algorithm>
#include <strings.h>

#include "base/codepage.h"
#include "kernel/find_files.h"

namespace {

// Calls visit for each match and does nothing when there is none. The data record is reused for
// the next match, so visit must copy what it keeps.
template <typename Visit>
void ListFolder(const std::string& pattern, Visit&& visit) {
  WIN32_FIND_DATA data{};
  HANDLE find = FindFirstFile(platform::AnsiToWide(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    visit(data);
  } while (FindNextFile(find, &data));
  FindClose(find);
}

// Joins both halves into one number so that times compare correctly; the low half alone wraps
// about every seven minutes.
uint64_t Ticks(const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

}  // namespace

bool CFileFinder::SetRoot(const std::string& folder) {
  root = folder;
  // Searches add their own backslash, so "C:\" is kept as "C:". A lone "\" is left alone.
  if (root.size() >= 2 && root.back() == '\\') root.pop_back();
  if (recursive) CollectSubfolders(root);
  folders.push_back(root);
  return true;
}

void CFileFinder::CollectSubfolders(const std::string& folder) {
  // Names are gathered first and visited afterwards, so one search handle is open at a time and
  // not one per level.
  std::vector<std::string> found;
  ListFolder(folder + "\\*.*", [&](const WIN32_FIND_DATA& data) {
    std::string name = platform::WideToAnsi(data.cFileName);
    // Following "." or ".." would make the recursion endless.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
      found.push_back(folder + "\\" + name);
  });
  for (const auto& sub : found) {
    CollectSubfolders(sub);
    folders.push_back(sub);
  }
}

bool CFileFinder::FindFiles(const std::string& mask) {
  try {
    for (std::string folder : folders) {
      if (folder.empty()) continue;
      // For a folder of blanks only, npos + 1 is 0 and the trimmed text is empty.
      size_t keep = folder.find_last_not_of(' ');
      std::string trimmed = folder.substr(0, keep + 1);
      if (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/')) {
        trimmed.pop_back();
        folder = trimmed;
      }
      ListFolder(folder + "\\" + mask, [&](const WIN32_FIND_DATA& data) {
        FileFinderEntry entry;
        entry.path = folder + "\\" + platform::WideToAnsi(data.cFileName);
        entry.attributes = data.dwFileAttributes;
        entry.created = data.ftCreationTime;
        entry.modified = data.ftLastWriteTime;
        entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entries.push_back(std::move(entry));
      });
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool CFileFinder::Sort(int kind, bool descending) {
  auto by = [&](auto key) {
    std::sort(entries.begin(), entries.end(), [&](const FileFinderEntry& a, const FileFinderEntry& b) {
      // Descending swaps the arguments instead of negating the result, because std::sort needs
      // equal entries to compare false both ways. Equal entries may end up in any order.
      return descending ? key(b, a) : key(a, b);
    });
  };
  switch (kind) {
    case kSortName:
      by([](const FileFinderEntry& a, const FileFinderEntry& b) {
        // Compares the whole path, so files group by folder first.
        return strcasecmp(a.path.c_str(), b.path.c_str()) < 0;
      });
      break;
    case kSortTime:
      by([](const FileFinderEntry& a, const FileFinderEntry& b) { return Ticks(a.modified) < Ticks(b.modified); });
      break;
    case kSortSize:
      by([](const FileFinderEntry& a, const FileFinderEntry& b) { return a.size < b.size; });
      break;
    default: break;
  }
  return true;
}
