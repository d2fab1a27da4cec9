// Settings items: each setting is one object that names its section, key and default, reads
// its value from the process-wide store once when it is made, and writes through to the store
// when its value changes. The store reaches the file when the program ends.
//
// CSharedIniItem reads one value, once, from the glide computer's own settings file
// ("pSorvane.ini.txt" in the program folder, 8-bit text lines "key=value") and is never
// written: lines shorter than 2 characters or beginning "//" are skipped, a line beginning
// ">>" ends the search, and the first line that begins with the key and holds "=" gives
// everything after the first "=".
#pragma once

#include "base/cstring.h"

class CIniStringItem {
 public:
  CIniStringItem(const CString& section, const CString& key, const CString& defaultValue);
  virtual ~CIniStringItem() = default;
  // True when the value changed (and so went to the store).
  bool Set(const CString& value);
  CString Get() const { return m_value; }

 private:
  CString m_section;
  CString m_key;
  CString m_value;
};

class CIniIntItem {
 public:
  CIniIntItem(const CString& section, const CString& key, int defaultValue);
  virtual ~CIniIntItem() = default;
  bool Set(int value);
  int Get() const { return m_value; }

 private:
  CString m_section;
  CString m_key;
  int m_value;
};

class CSharedIniItem {
 public:
  CSharedIniItem(const CString& section, const CString& key, const CString& defaultValue);
  virtual ~CSharedIniItem() = default;
  CString Get() const { return m_value; }

  // The glide computer's settings file; tests point it elsewhere.
  static CString SharedFilePath();
  static void SetSharedFilePathForTests(const CString& path);

 private:
  CString m_section;
  CString m_key;
  CString m_value;
};

// The value of `key` in 8-bit settings text laid out as above; false when it is not there.
bool FindSharedValue(const std::string& text, const std::string& key, std::string* value);
