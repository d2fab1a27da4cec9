#include "Tessaro/src/InstallAction.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "Tessaro/src/XmlDocument.h"
#include "base/codepage.h"
#include "kernel/file_attributes.h"
#include "kernel/path_namespace.h"

int32_t ParseDecimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;  // saturate, no overflow
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<int32_t>(value);
}

HKEY InstallAction::HiveFromText(const std::string& text) {
  if (text == "HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
  if (text == "HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
  if (text == "HKEY_USERS") return HKEY_USERS;
  return HKEY_LOCAL_MACHINE;
}

uint32_t InstallAction::TypeFromText(const std::string& text) {
  static const struct {
    const char* name;
    uint32_t type;
  } kTypes[] = {
      {"REG_NONE", REG_NONE},
      {"REG_SZ", REG_SZ},
      {"REG_EXPAND_SZ", REG_EXPAND_SZ},
      {"REG_BINARY", REG_BINARY},
      {"REG_DWORD", REG_DWORD},
      {"REG_DWORD_LITTLE_ENDIAN", REG_DWORD},
      {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN},
      {"REG_LINK", REG_LINK},
      {"REG_MULTI_SZ", REG_MULTI_SZ},
      {"REG_RESOURCE_LIST", REG_RESOURCE_LIST},
  };
  for (const auto& t : kTypes)
    if (text == t.name) return t.type;
  return REG_NONE;
}

namespace {

std::string FolderText(const std::string& path, const char* whenEmpty) {
  if (path.empty()) return whenEmpty;
  if (path.back() == '\\') return path;
  return path + '\\';
}

}  // namespace

void InstallAction::SetSrcPath(const std::string& path) { srcPath = FolderText(path, "@TMP_INST@\\"); }
void InstallAction::SetDestPath(const std::string& path) { destPath = FolderText(path, "@FS_APPDIR@\\"); }

void InstallAction::Read(XmlDocument& xml) {
  actionType = ParseDecimal(xml.GetChildAttribute("actionType"));
  destType = ParseDecimal(xml.GetChildAttribute("destType"));

  // Each value is looked up from the action's first child, so their order is free.
  auto read = [&xml](const char* name, auto&& store) {
    if (!xml.IntoElement()) return;
    if (xml.FindChildElement(name)) store(xml.GetChildData());
    xml.OutOfElement();
  };
  read("language", [&](const std::string& v) {
    int32_t id = ParseDecimal(v);
    if (id > 0) language = id;
  });
  read("targetDevice", [&](const std::string& v) { targetDevice = v; });
  read("targetArchitecture", [&](const std::string& v) { targetArchitecture = v; });
  read("srcPath", [&](const std::string& v) { SetSrcPath(v); });
  read("srcName", [&](const std::string& v) { srcName = v; });
  read("destPath", [&](const std::string& v) { SetDestPath(v); });
  read("destName", [&](const std::string& v) { destName = v; });
  read("sizeByte", [&](const std::string& v) { sizeByte = ParseDecimal(v); });
  read("override", [&](const std::string& v) { override = ParseDecimal(v); });
  read("forAllUsers", [&](const std::string& v) { forAllUsers = ParseDecimal(v) == 1; });
  read("section", [&](const std::string& v) { section = v; });
  read("key", [&](const std::string& v) { key = v; });
  read("value", [&](const std::string& v) { value = v; });
  read("hive", [&](const std::string& v) { hive = HiveFromText(v); });
  read("subKey", [&](const std::string& v) { subKey = v; });
  read("type", [&](const std::string& v) { type = TypeFromText(v); });
  read("todayName", [&](const std::string& v) { todayName = v; });
  read("processname", [&](const std::string& v) { processname = v; });
  read("functionname", [&](const std::string& v) { functionname = v; });
}

int64_t InstallAction::GetSize(const std::string& path) const {
  if (sizeByte != -1) return sizeByte;
  auto host = platform::ToHostPath(platform::AnsiToWide(path));
  if (!host) return 0;
  std::error_code ec;
  auto size = std::filesystem::file_size(*host, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}
