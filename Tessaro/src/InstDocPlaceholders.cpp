// The placeholders of install paths: PC folders, the chosen target folder, the install
// set's folder, and the device's shell folders.
#include "Desktop/src/tools/FilePathParts.h"
#include "Tessaro/src/InstDoc.h"
#include "base/wintypes.h"

namespace {

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

struct DeviceFolder {
  const char* placeholder;
  int csidl;
};
constexpr DeviceFolder kDeviceFolders[] = {
    {"@DESKTOPDIRECTORY@\\", CSIDL_DESKTOPDIRECTORY},
    {"@FAVORITES@\\", CSIDL_FAVORITES},
    {"@STARTMENU@\\", CSIDL_STARTMENU},
    {"@FONTS@\\", CSIDL_FONTS},
    {"@PERSONAL@\\", CSIDL_PERSONAL},
    {"@PROGRAMS@\\", CSIDL_PROGRAMS},
    {"@RECENT@\\", CSIDL_RECENT},
    {"@STARTUP@\\", CSIDL_STARTUP},
};
constexpr const char* kMemoryCard = "@MEMORYCARD@";

// The expansion; `unresolved` names the placeholder whose folder the device did not tell.
bool ExpandDevice(const std::string& path, PdaFolderSource& link, const std::string& cardFolder, std::string& out,
                  std::string& unresolved) {
  out = path;
  bool found = false;
  for (const auto& f : kDeviceFolders) {
    if (path.find(f.placeholder) == std::string::npos) continue;
    std::string folder;
    if (!link.GetSpecialFolder(f.csidl, folder) || folder.empty()) {
      unresolved = f.placeholder;
      out.clear();
      return false;
    }
    ReplaceAll(out, f.placeholder, folder);
    found = true;
    break;
  }
  if (!found && path.find(kMemoryCard) != std::string::npos) ReplaceAll(out, kMemoryCard, cardFolder);
  std::string single;
  single.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    single += out[i];
    if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] == '\\') ++i;
  }
  out = single;
  return true;
}

}  // namespace

std::string CInstDoc::ExpandPlaceholdersPC(const std::string& path) const {
  struct PcFolder {
    const char* placeholder;
    int kind;  // FileSpec folder kind, 0 for the chosen target folder
  };
  static constexpr PcFolder kPcFolders[] = {
      {"@FS_SYSDIR@\\", FileSpec::kSystem},          {"@FS_PERSONAL@\\", FileSpec::kPersonal},
      {"@FS_PRGFOLDER@\\", FileSpec::kProgramFiles}, {"@FS_WINDIR@\\", FileSpec::kWindows},
      {"@FS_DESKTOP@\\", FileSpec::kDesktop},        {"@FS_FAVOURITES@\\", FileSpec::kFavorites},
      {"@FS_APPDIR@\\", 0},                          {"@TMP_INST@\\", FileSpec::kProgramFolder},
  };
  std::string out = path;
  for (const auto& f : kPcFolders) {
    if (path.find(f.placeholder) == std::string::npos) continue;
    ReplaceAll(out, f.placeholder, f.kind ? FileSpec(f.kind).GetFullPath() : appDir);
    break;
  }
  return out;
}

bool CInstDoc::TryExpandPlaceholdersPDA(const std::string& path, PdaFolderSource& link, const std::string& cardFolder,
                                        std::string& out) {
  std::string unresolved;
  return ExpandDevice(path, link, cardFolder, out, unresolved);
}

std::string CInstDoc::ExpandPlaceholdersPDA(const std::string& path, PdaFolderSource& link,
                                            const std::string& cardFolder) {
  std::string out, unresolved;
  if (!ExpandDevice(path, link, cardFolder, out, unresolved))
    throw INST_ERROR{ERROR_PATH_NOT_FOUND, "The device folder " + unresolved + " of " + path + " is not known."};
  return out;
}
