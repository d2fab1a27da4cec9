/*
 * Holds settings in memory as sections of keys and values, read from and written to a UTF-16
 * little-endian text file. Load empties the store and lets Parse fill it through SetString; Save
 * writes the text that Serialize builds by following the section and key order lists. Changes stay
 * in memory until Save, Close or the destructor writes them. Settings items reach the process-wide
 * store through GetGlobalIni, which gives null before OpenGlobalIni and after CloseGlobalIni.
 */
#include "PDA/qv_connect/src/common/ini_store.h"

#include <cerrno>
#include <cstring>
#include <cwchar>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/units_locale.h"
#include "base/base.h"
#include "kernel/atomic_file.h"
#include "kernel/file_io.h"
#include "kernel/path_namespace.h"

namespace {

std::unique_ptr<CIniStore> gGlobalIni;

bool IsAsciiAlnum(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Decimal digits as natively read: leading blanks, a sign, then digits up to the first other
// character; nothing readable gives 0.
int ParseInt(const std::wstring& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    if (value > 0x7FFFFFFFLL) value = 0x80000000LL;  // saturate, never overflow
  }
  // The cap lies one above the largest int so that its negative is the smallest: "-9999999999"
  // gives -2147483648, while "9999999999" is lowered to 2147483647 below.
  if (negative) value = -value;
  if (value > 0x7FFFFFFFLL) value = 0x7FFFFFFFLL;
  return static_cast<int>(value);
}

}  // namespace

CIniStore::CIniStore(const CString& path) : m_path(path) {
  // A store made without a path reads nothing, and its destructor writes nothing unless Load or
  // Save has given it a path since.
  if (!path.IsEmpty()) Load();
}

CIniStore::~CIniStore() {
  if (!m_path.IsEmpty()) Save();
}

void CIniStore::Clear() {
  m_sectionOrder.clear();
  m_sections.clear();
}

int CIniStore::Load(const CString& path) {
  Clear();
  // Kept before the file is opened, so that a settings file that does not exist yet can still be
  // created by Save.
  if (!path.IsEmpty()) m_path = path;
  HANDLE file = CreateFile(m_path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD size = GetFileSize(file, nullptr);
  if (size == INVALID_FILE_SIZE) {
    CloseHandle(file);
    return 0;
  }
  std::wstring text(size / 2 + 1, L'\0');
  std::string bytes(size, '\0');
  DWORD read = 0;
  const BOOL ok = ReadFile(file, bytes.data(), size, &read, nullptr);
  CloseHandle(file);
  if (!ok) return 0;
  // Only text behind the bytes FF FE is parsed; with other content the store stays empty, though
  // Load still answers 1. An odd last byte is dropped, so 7 bytes are decoded as 6.
  if (read >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
    Parse(platform::DecodeUtf16Le(bytes.data(), read - read % 2));
  return 1;
}

void CIniStore::Parse(std::wstring_view text) {
  enum { kStart, kSection, kBetween, kKey, kAfterEquals, kValue } state = kStart;
  std::wstring section, key, value;
  for (wchar_t c : text) {
    switch (state) {
      // Before the first section only "[" has a meaning; afterwards an ASCII letter or digit also
      // begins a key. Other characters are passed over singly, so ";a=1" still sets the key "a".
      case kStart:
      case kBetween:
        if (c == L'[') {
          section.clear();
          state = kSection;
        } else if (state == kBetween && IsAsciiAlnum(c)) {
          key.assign(1, c);
          state = kKey;
        }
        break;
      case kSection:
        if (c == L']') {
          // Made here even if no key follows, so SetString finds the section and does not add its
          // name to the order list itself.
          if (!m_sections.count(section)) m_sections[section] = std::make_unique<CIniSection>();
          m_sectionOrder.push_back(section);
          state = kBetween;
        } else {
          section += c;
        }
        break;
      case kKey:
        // Blanks before the "=" belong to the key, whereas those after it are dropped by the next
        // state.
        if (c == L'=') state = kAfterEquals;
        else key += c;
        break;
      case kAfterEquals:
        if (c == L'\r' || c == L'\n') {
          // The line ended right after the "=", which stores an empty value instead of leaving the
          // key out.
          SetString(CString(section), CString(key), CString());
          state = kBetween;
        } else if (c != L' ' && c != L'\t') {
          value.assign(1, c);
          state = kValue;
        }
        break;
      case kValue:
        if (c == L'\r' || c == L'\n') {
          SetString(CString(section), CString(key), CString(value));
          state = kBetween;
        } else {
          value += c;
        }
        break;
    }
  }
  // A last line without a line break has its value stored here.
  if (state == kValue) SetString(CString(section), CString(key), CString(value));
}

std::string CIniStore::Serialize(bool* complete) const {
  // The byte-order mark, encoded as the FF FE that Load looks for.
  std::wstring text(1, static_cast<wchar_t>(0xFEFF));
  bool whole = true;
  for (const std::wstring& name : m_sectionOrder) {
    auto found = m_sections.find(name);
    if (found == m_sections.end()) {
      whole = false;
      break;
    }
    text += L"\r\n[" + name + L"]\r\n";
    for (const std::wstring& key : found->second->keyOrder) {
      auto value = found->second->values.find(key);
      text += key + L"=" + (value == found->second->values.end() ? std::wstring() : value->second) + L"\r\n";
    }
  }
  if (complete) *complete = whole;
  return platform::EncodeUtf16Le(text);
}

bool CIniStore::Save(const CString& path) {
  if (!path.IsEmpty()) m_path = path;
  if (m_path.IsEmpty()) return false;
  bool complete = true;
  const std::string bytes = Serialize(&complete);
  const std::optional<std::filesystem::path> host = platform::ToHostPath(m_path.Str());
  if (!host) return false;
  // The write comes first in the condition, so the file is written even if Serialize stopped
  // early; the answer is then false all the same.
  return platform::WriteFileAtomically(*host, bytes) && complete;
}

bool CIniStore::Close() {
  const bool saved = Save();
  // With the path gone, the destructor does not save a second time.
  m_path.Empty();
  return saved;
}

bool CIniStore::SetString(const CString& section, const CString& key, const CString& value) {
  // For an unknown section, operator[] inserts a null pointer, which the test below replaces with
  // a real section and a place in the order.
  auto& slot = m_sections[section.Str()];
  if (!slot) {
    slot = std::make_unique<CIniSection>();
    m_sectionOrder.push_back(section.Str());
  }
  auto found = slot->values.find(key.Str());
  if (found == slot->values.end()) {
    slot->keyOrder.push_back(key.Str());
    slot->values.emplace(key.Str(), value.Str());
  } else {
    // The key keeps its place in keyOrder, so a changed value stays where it was in the file.
    found->second = value.Str();
  }
  return true;
}

// The output is written only when the entry exists; callers rely on this by passing in their
// default.
bool CIniStore::GetString(const CString& section, const CString& key, CString& value) const {
  const CIniSection* found = FindSection(section);
  if (!found) return false;
  auto entry = found->values.find(key.Str());
  if (entry == found->values.end()) return false;
  value = CString(entry->second);
  return true;
}

bool CIniStore::GetInt(const CString& section, const CString& key, int& value) const {
  CString text;
  if (!GetString(section, key, text)) return false;
  // An entry without readable digits counts as found and gives 0, not the caller's default.
  value = ParseInt(text.Str());
  return true;
}

bool CIniStore::SetInt(const CString& section, const CString& key, int value) {
  wchar_t buffer[24];
  const wchar_t* digits = FormatDigits(value, buffer, 24, 1);
  return SetString(section, key, digits ? digits : L"0");
}

const CIniSection* CIniStore::FindSection(const CString& name) const {
  auto found = m_sections.find(name.Str());
  return found == m_sections.end() ? nullptr : found->second.get();
}

bool OpenGlobalIni(const CString& path) {
  // A store that is still open is destroyed by this assignment and saves itself if it has a path.
  // The new one remains even when Load fails, so settings can still be kept.
  gGlobalIni = std::make_unique<CIniStore>();
  return gGlobalIni->Load(path) == 1;
}

bool CloseGlobalIni() {
  if (!gGlobalIni) return true;
  // Copied first because Close empties the path, which the log line needs.
  const CString path = gGlobalIni->Path();
  const bool saved = gGlobalIni->Close();
  if (!saved) {
    // Taken before logging, which could change errno.
    const int error = errno;
    QV_LOG_ERROR(L"writing the settings file %s failed (%S)\n", path.GetString(), std::strerror(error));
  }
  gGlobalIni.reset();
  return saved;
}

// The store stays owned here; a pointer obtained earlier is invalid once the store is closed or
// replaced.
CIniStore* GetGlobalIni() { return gGlobalIni.get(); }
