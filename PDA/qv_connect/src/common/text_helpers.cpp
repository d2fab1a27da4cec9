#include "PDA/qv_connect/src/common/text_helpers.h"

#include "base/codepage.h"
#include "kernel/file_io.h"

CString GetDelimitedField(const CString& text, wchar_t separator, int index) {
  if (index < 0) return CString();
  int start = 0;
  for (int field = 0; field < index; ++field) {
    const int next = text.Find(separator, start);
    if (next < 0) return CString();
    start = next + 1;
  }
  const int end = text.Find(separator, start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

int WideToMultiByte(char* buffer, int size, const CString& text) {
  if (buffer == nullptr || size <= 0) return 0;
  return ::WideCharToMultiByte(CP_ACP, 0, text.GetString(), -1, buffer, size, nullptr, nullptr);
}

CString CStringFromNarrow(std::string_view bytes) {
  const size_t end = bytes.find('\0');
  return CString(platform::AnsiToWide(bytes.substr(0, end)).c_str());
}

std::string NarrowFromCString(const CString& text) { return platform::WideToAnsi(text.Str()); }

bool CUtf16FileWriter::WriteString(const CString& text) {
  const std::string bytes = platform::EncodeUtf16Le(text.Str());
  if (bytes.empty()) return true;
  DWORD written = 0;
  return ::WriteFile(m_file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}
