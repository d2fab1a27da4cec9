#include "airspace_manager.h"

#include <algorithm>

#include "base/last_error.h"
#include "data_log.h"
#include "kernel/file_io.h"
#include "kernel/file_ops.h"
#include "openair_converter.h"

namespace {

// The extension of an existing file without its dot; "" for a file that does not exist.
CString ExistingFileExtension(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return CString();
  const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
  const int dot = path.ReverseFind(L'.');
  return dot > slash ? path.Mid(dot + 1) : CString();
}

}  // namespace

void CAirspaceManager::AddFilter(CAirspaceFilter* filter) { m_filters.emplace_back(filter); }

bool CAirspaceManager::Import(const CString& path, CAirspaceSet& airspaces, IDriverProgress*) {
  qvdata::LogInfo(L"CAirspaceManager::Import: %s", path.GetString());
  airspaces.m_airspaces.clear();
  const CString extension = ExistingFileExtension(path);
  CAirspaceFilter* reader = nullptr;
  for (const auto& f : m_filters)
    if (!extension.IsEmpty() && f->GetExtension().CompareNoCase(extension) == 0) {
      reader = f.get();
      break;
    }
  if (!reader) {
    qvdata::LogError(L"Import %s, no filter found", path.GetString());
    return false;
  }
  qvdata::LogInfo(L"Import airspace, using filter %s", reader->GetName().GetString());
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    qvdata::LogError(L"Import %s, opening file ec=%d", path.GetString(), int(GetLastError()));
    return false;
  }
  DWORD sizeHigh = 0;
  const bool empty = GetFileSize(file, &sizeHigh) == 0 && sizeHigh == 0;
  CFileTokenizer lines(file);
  bool result = reader->Import(lines, airspaces);
  CloseHandle(file);
  if (!result) {
    qvdata::LogError(L"Import %s, invalid data", path.GetString());
  } else if (airspaces.m_airspaces.empty() && !empty) {
    // A file with text but not one airspace is not an airspace file (or not one this reader
    // understands): taking it as "no airspace" would let a recorder's airspace be replaced
    // by nothing.
    qvdata::LogError(L"Import %s, no airspace found", path.GetString());
    result = false;
  }
  return result;
}

bool ImportAirspaceFile(CAirspaceSet& airspaces, const CString& path, IDriverProgress* progress) {
  CAirspaceManager manager;
  manager.AddFilter(new COpenAirspaceConverter);
  return manager.Import(path, airspaces, progress);
}
