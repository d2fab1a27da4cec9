// One action of the install document, read from an "Action" element: copy, delete, INI
// value, shortcut, registry value, custom install or Today item, for the PC (destType 1) or
// the device (any other destType). Records are copied by value into the action lists.
#pragma once

#include <cstdint>
#include <string>

#include "base/wintypes.h"
#include "kernel/registry.h"

class XmlDocument;

enum InstallActionType : int32_t {
  kActionCopy = 1,
  kActionDelete = 2,
  kActionIni = 3,
  kActionShortcut = 4,
  kActionRegistry = 5,
  kActionCustomInstall = 6,
  kActionTodayItem = 7,
};

enum InstallDestType : int32_t { kDestPC = 1, kDestPDA = 2 };

// Copy modes of `override`.
enum InstallOverride : int32_t {
  kOverrideAlways = 0,
  kOverrideAsk = 1,
  kOverrideVersion = 2,  // not supported
  kOverrideNewer = 3,
  kOverrideKeep = 4,
};

struct InstallAction {
  int32_t actionType = 1;
  int32_t destType = 1;
  int32_t override = 0;
  int32_t language = 0;  // 0: every language
  std::string targetDevice;
  std::string targetArchitecture;
  std::string srcPath;   // ends with "\" unless empty
  std::string srcName;
  std::string destPath;  // ends with "\" unless empty
  std::string destName;
  std::string section;
  std::string key;
  std::string value;
  std::string subKey;
  std::string processname;
  std::string functionname;
  std::string todayName;
  bool forAllUsers = false;
  int32_t sizeByte = -1;  // -1: the size of the source file
  // A registry action without `hive` writes under HKEY_LOCAL_MACHINE (the table's fallback
  // for unknown texts), one without `type` as REG_NONE.
  HKEY hive = HKEY_LOCAL_MACHINE;
  uint32_t type = REG_NONE;

  // Reads the attributes and child values of the reader's current child, an "Action"
  // element; the reader's position is the same afterwards.
  void Read(XmlDocument& xml);

  // Empty text gives the default folder; any other gets a trailing backslash.
  void SetSrcPath(const std::string& path);
  void SetDestPath(const std::string& path);

  bool IsPC() const { return destType == kDestPC; }
  // `sizeByte`, or when it is -1 the size of the file at `path` (0 when it cannot be read).
  int64_t GetSize(const std::string& path) const;
  bool UsesMemoryCard() const { return destPath.find("@MEMORYCARD@") != std::string::npos; }

  static HKEY HiveFromText(const std::string& text);
  static uint32_t TypeFromText(const std::string& text);
};

// Decimal number as the install document writes it: optional leading blanks and sign, then
// digits up to the first other character; no digits give 0.
int32_t ParseDecimal(const std::string& text);
