// The recorder-link program's settings file: sections of key=value lines in UTF-16LE with a
// byte-order mark, kept whole in memory in the order in which sections and keys first
// appeared, and written back when the program ends.
//
// File layout (16-bit little-endian code units, CR LF line ends):
//   FF FE                       byte-order mark
//   CR LF "[" section "]" CR LF  per section, so a blank line separates sections
//   key "=" value CR LF          per key of the section
// No comments, quoting or escapes; a value runs to the end of its line. Names are
// case-sensitive. A file without the byte-order mark holds no settings.
//
// Saving goes to a temporary file beside the settings file, which is then renamed over it:
// a failed write leaves the old file whole and is reported, never taken for success.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/cstring.h"

class CIniSection {
 public:
  virtual ~CIniSection() = default;
  std::vector<std::wstring> keyOrder;
  std::map<std::wstring, std::wstring> values;
};

class CIniStore {
 public:
  CIniStore() = default;
  explicit CIniStore(const CString& path);
  // Saves to the stored path unless Close already did.
  virtual ~CIniStore();
  CIniStore(const CIniStore&) = delete;
  CIniStore& operator=(const CIniStore&) = delete;

  // Empties the store, takes `path` when it is not empty, reads and parses the file. 1 when
  // the file was read (also without a byte-order mark), 0 when it cannot be opened or read.
  int Load(const CString& path = CString());
  // Takes `path` when it is not empty. False when the path is empty or any write fails.
  bool Save(const CString& path = CString());
  // The last save: writes the file and forgets the path, so the destructor writes nothing.
  bool Close();

  bool SetString(const CString& section, const CString& key, const CString& value);
  bool GetString(const CString& section, const CString& key, CString& value) const;
  bool GetInt(const CString& section, const CString& key, int& value) const;
  bool SetInt(const CString& section, const CString& key, int value);

  CString Path() const { return m_path; }
  const std::vector<std::wstring>& SectionOrder() const { return m_sectionOrder; }
  const CIniSection* FindSection(const CString& name) const;

  // The file's bytes as Save writes them.
  std::string Serialize(bool* complete = nullptr) const;
  // Parses UTF-16 text (the byte-order mark may lead) into the store.
  void Parse(std::wstring_view text);

 private:
  void Clear();

  CString m_path;
  std::vector<std::wstring> m_sectionOrder;
  std::map<std::wstring, std::unique_ptr<CIniSection>> m_sections;
};

// The process-wide store: created by OpenGlobalIni (true when the file was read) and written
// and deleted by CloseGlobalIni (true when the file was written; a failure is logged).
bool OpenGlobalIni(const CString& path);
bool CloseGlobalIni();
CIniStore* GetGlobalIni();
