/*
 * Connects single settings to their sources. The string and integer items start from their
 * default, let the process-wide store replace it, and pass later changes back to that store. An
 * item made while no store is open keeps its default, and a change made then lives only in the
 * object. CSharedIniItem reads a separate text file through FindSharedValue instead and has no way
 * to write.
 */
#include "PDA/qv_connect/src/common/ini_items.h"

#include <fstream>
#include <sstream>

#include "PDA/qv_connect/src/common/file_path_parts.h"
#include "PDA/qv_connect/src/common/ini_store.h"
#include "base/base.h"
#include "kernel/path_namespace.h"

namespace {

CString gSharedPathOverride;
constexpr size_t kLongestLine = 1024;

}  // namespace

CIniStringItem::CIniStringItem(const CString& section, const CString& key, const CString& defaultValue)
    : m_section(section), m_key(key), m_value(defaultValue) {
  // GetString leaves m_value alone when the entry is missing, so the default survives.
  if (CIniStore* store = GetGlobalIni()) store->GetString(m_section, m_key, m_value);
}

bool CIniStringItem::Set(const CString& value) {
  // An unchanged value is not stored, so a setting left at its default adds no entry.
  if (value == m_value) return false;
  m_value = value;
  if (CIniStore* store = GetGlobalIni()) store->SetString(m_section, m_key, m_value);
  return true;
}

CIniIntItem::CIniIntItem(const CString& section, const CString& key, int defaultValue)
    : m_section(section), m_key(key), m_value(defaultValue) {
  if (CIniStore* store = GetGlobalIni()) store->GetInt(m_section, m_key, m_value);
}

bool CIniIntItem::Set(int value) {
  if (value == m_value) return false;
  m_value = value;
  if (CIniStore* store = GetGlobalIni()) store->SetInt(m_section, m_key, m_value);
  return true;
}

bool FindSharedValue(const std::string& text, const std::string& key, std::string* value) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find_first_of("\r\n", pos);
    const std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // Only one character is stepped over; the second of a "\r\n" pair yields an empty line, which
    // is skipped.
    pos = end == std::string::npos ? text.size() : end + 1;
    if (line.empty()) continue;
    // A line of 1024 characters or more ends the whole search, not just this line.
    if (line.size() >= kLongestLine) return false;
    if (line.size() < 2 || line.compare(0, 2, "//") == 0) continue;
    if (line.compare(0, 2, ">>") == 0) return false;
    // Only the beginning is compared: looking for "Alt" also accepts "AltMax=5" and gives "5", if
    // that line comes first.
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    *value = line.substr(equals + 1);
    return true;
  }
  return false;
}

CSharedIniItem::CSharedIniItem(const CString& section, const CString& key, const CString& defaultValue)
    : m_section(section), m_key(key), m_value(defaultValue) {
  const std::optional<std::filesystem::path> host = platform::ToHostPath(SharedFilePath().Str());
  // A path without a host counterpart or a file that cannot be opened leaves the default in place.
  if (!host) return;
  std::ifstream in(*host, std::ios::binary);
  if (!in) return;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string found;
  if (FindSharedValue(bytes.str(), platform::WideToAnsi(key.Str()), &found)) m_value = CString(found.c_str());
}

CString CSharedIniItem::SharedFilePath() {
  if (!gSharedPathOverride.IsEmpty()) return gSharedPathOverride;
  return FileSpec(FileSpec::kProgramFolder).GetFolder() + L"pSorvane.ini.txt";
}

void CSharedIniItem::SetSharedFilePathForTests(const CString& path) { gSharedPathOverride = path; }
