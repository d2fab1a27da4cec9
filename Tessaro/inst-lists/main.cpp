// inst-lists [--language ID] [--device TEXT] [--arch NUMBER] [--appdir DIR] FILE
//
// Reads the install document FILE as the installer does, with the document's folder as the
// installer's own folder (so wildcard source names expand against the install set lying
// beside it), and prints the document's values and the twelve action lists that an install
// run builds for the given language, target device and processor architecture.
// Exit status: 0 printed, 1 the document cannot be read, 2 bad arguments.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Tessaro/src/InstDoc.h"
#include "kernel/desktop_folder.h"
#include "kernel/path_namespace.h"

namespace {

void PrintUsage() {
  std::fprintf(stderr,
               "usage: inst-lists [--language ID] [--device TEXT] [--arch NUMBER] [--appdir DIR] FILE\n"
               "  --language ID   install language (primary language id, e.g. 9 English, 7 German)\n"
               "  --device TEXT   chosen target device (the device's OS major version)\n"
               "  --arch NUMBER   device processor architecture (0 INTEL, 1 MIPS, 5 ARM, ...)\n"
               "  --appdir DIR    PC target folder (default: the document's defPath)\n");
}

// Accepts a text only when strtol used all of it: "abc" and "" leave end at the start, and "12x"
// leaves it at the "x". The output is written even on failure, so callers must look at the result
// first.
bool ParseNumber(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0';
}

// Any handle not tested here is printed as HKEY_LOCAL_MACHINE.
const char* HiveName(HKEY hive) {
  if (hive == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (hive == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (hive == HKEY_USERS) return "HKEY_USERS";
  return "HKEY_LOCAL_MACHINE";
}

// Prints one action on one line. The type decides which fields are shown, since an INI entry, a
// shortcut and a registry value use different ones; a type without a case prints only the
// conditions that follow.
void PrintAction(const InstallAction& a) {
  std::printf("    ");
  switch (a.actionType) {
    case kActionCopy:
      std::printf("%s%s -> %s%s (override %d, size %d)", a.srcPath.c_str(), a.srcName.c_str(), a.destPath.c_str(),
                  a.destName.c_str(), a.override, a.sizeByte);
      break;
    case kActionDelete: std::printf("%s%s", a.srcPath.c_str(), a.srcName.c_str()); break;
    case kActionIni:
      std::printf("%s%s [%s] %s=%s", a.destPath.c_str(), a.destName.c_str(), a.section.c_str(), a.key.c_str(),
                  a.value.c_str());
      break;
    case kActionShortcut:
      std::printf("%s%s -> %s%s%s", a.srcPath.c_str(), a.srcName.c_str(), a.destPath.c_str(), a.destName.c_str(),
                  a.forAllUsers ? " (all users)" : "");
      break;
    case kActionRegistry:
      std::printf("%s\\%s %s = %s (type %u)", HiveName(a.hive), a.key.c_str(), a.subKey.c_str(), a.value.c_str(),
                  a.type);
      break;
    case kActionCustomInstall: std::printf("%s!%s", a.processname.c_str(), a.functionname.c_str()); break;
    case kActionTodayItem:
      std::printf("\"%s\" %s%s -> %s%s", a.todayName.c_str(), a.srcPath.c_str(), a.srcName.c_str(),
                  a.destPath.c_str(), a.destName.c_str());
      break;
    default: break;
  }
  // A zero language or an empty device or architecture means the action is not limited by it, so
  // no tag is printed.
  if (a.language) std::printf(" [language %d]", a.language);
  if (!a.targetDevice.empty()) std::printf(" [device %s]", a.targetDevice.c_str());
  if (!a.targetArchitecture.empty()) std::printf(" [%s]", a.targetArchitecture.c_str());
  std::printf("\n");
}

}  // namespace

// Parses the arguments, maps the document's folder to a drive, loads the document, sets the values
// of the run and only then builds and prints the lists. The order matters because loading already
// expands wildcards and building already filters.
int main(int argc, char** argv) {
  long language = 0, arch = 0;
  std::string device, appDir, file;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    // A missing or unusable value makes the condition false, and the option then falls through to
    // the usage branch because it starts with "-". Zero is refused because it later means that no
    // language was given.
    if (arg == "--language" && hasValue && ParseNumber(argv[i + 1], language) && language > 0) {
      ++i;
    } else if (arg == "--device" && hasValue) {
      // The next argument is taken whatever it looks like, so "--device --arch" makes "--arch" the
      // device text.
      device = argv[++i];
    } else if (arg == "--arch" && hasValue && ParseNumber(argv[i + 1], arch) && arch >= 0 && arch <= 0xFFFF) {
      ++i;
    } else if (arg == "--appdir" && hasValue) {
      appDir = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      PrintUsage();
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
      // Only the first plain argument is the document; a second one ends in the usage text and
      // status 2.
      file = arg;
    } else {
      PrintUsage();
      return 2;
    }
  }
  if (file.empty()) {
    PrintUsage();
    return 2;
  }

  // The document's folder is drive C: and the installer's folder.
  std::error_code ec;
  // The error_code overloads report a bad path through ec instead of throwing.
  std::filesystem::path host = std::filesystem::absolute(file, ec);
  if (ec || !std::filesystem::is_regular_file(host, ec)) {
    std::fprintf(stderr, "inst-lists: cannot read %s\n", file.c_str());
    return 1;
  }
  // These mappings must stand before Load, which opens the document and searches for source files
  // through program paths.
  platform::SetDriveFolder(L'C', host.parent_path());
  platform::SetSpecialFolder(platform::SpecialFolder::Program, L"C:\\");
  platform::SetProcessNamespace(platform::PathNamespace::Desktop);

  CInstDoc doc;
  // Only the file name is kept, since its folder is now the drive's root: /sets/a/installer.xml is
  // loaded as C:\installer.xml.
  if (!doc.Load("C:\\" + host.filename().string())) {
    std::fprintf(stderr, "inst-lists: %s is not an install document\n", file.c_str());
    return 1;
  }
  // Load may have set the language from the document, so the argument has to be applied after it
  // to win.
  if (language > 0) doc.language = static_cast<uint16_t>(language);
  // An empty device turns the device filter off.
  doc.SetTargetDevice(device);
  SYSTEM_INFO info{};
  // There is no such "off" value for the architecture. Without --arch it is 0, INTEL, and actions
  // bound to another architecture drop out.
  info.wProcessorArchitecture = static_cast<WORD>(arch);
  doc.SetDeviceInfo(info);
  doc.SetAppDir(appDir.empty() ? doc.GetDefPath(true) : appDir);

  std::printf("product        %s %s (build %s)\n", doc.productName.c_str(), doc.version.c_str(), doc.buildNr.c_str());
  std::printf("PC folder      %s -> %s\n", doc.defPath.c_str(), doc.GetAppDir().c_str());
  std::printf("device program %s\n", doc.GetKeyFilePDA().c_str());
  std::printf("language       %d; actions for", doc.language);
  for (int id : doc.actionLanguages) std::printf(" %d", id);
  std::printf("\ntarget devices");
  for (const auto& [key, value] : doc.targetDevices) std::printf(" %s", key.c_str());
  // These answers cover all actions of the document, before the filters of the run, so they can
  // say "yes" while the matching lists below are empty.
  std::printf("\nactions        %zu after wildcard expansion; PC %s, device page %s, memory card %s\n",
              doc.actions.size(), doc.HasPCActions() ? "yes" : "no", doc.HasPDAActions() ? "yes" : "no",
              doc.UsesMemoryCard() ? "yes" : "no");
  std::printf("run            language %d, device \"%s\", architecture %s\n\n", doc.language, device.c_str(),
              doc.ArchitectureName().c_str());

  // Reads the language, device and architecture set above, so it must come after them and before
  // the first call of List.
  doc.BuildActionLists();
  // The enum values run from 0 without gaps, so the counter can be cast to a list.
  for (int i = 0; i < kActionListCount; ++i) {
    const auto list = static_cast<ActionList>(i);
    std::printf("%s (%zu)\n", ActionListName(list), doc.List(list).size());
    for (const auto& a : doc.List(list)) PrintAction(a);
  }
  return 0;
}
