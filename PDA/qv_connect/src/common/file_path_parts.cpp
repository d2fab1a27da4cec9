/*
 * Splits paths into parts that join up to the same path again, and tests paths through their file
 * attributes. A FileSpec made from a path asks FileExists first, so its parts depend on what is on
 * disk at that moment; one made for the running program is split without that test.
 */
#include "PDA/qv_connect/src/common/file_path_parts.h"

#include "kernel/dynamic_library.h"
#include "kernel/file_ops.h"
#include "kernel/file_types.h"

FileSpec::FileSpec(int kind) {
  if (kind != kProgramFile && kind != kProgramFolder) return;
  // The running program is a file even where the handheld's path of it has no host file
  // behind it (a program started from outside the device folder).
  Split(ProgramFilePath());
  if (kind == kProgramFolder) {
    m_name.Empty();
    m_extension.Empty();
  }
}

FileSpec::FileSpec(const CString& path) { SetFullPath(path); }

void FileSpec::SetFullPath(const CString& path) {
  if (!FileExists(path)) {
    m_folder = path;
    m_name.Empty();
    m_extension.Empty();
    return;
  }
  m_name.Empty();
  m_extension.Empty();
  if (path.ReverseFind(L'\\') < 0) return;  // the folder stays as it was
  Split(path);
}

void FileSpec::Split(const CString& path) {
  const int slash = path.ReverseFind(L'\\');
  m_name.Empty();
  m_extension.Empty();
  // Without a backslash, slash is -1: the folder becomes empty and rest is the whole text.
  // "\a\b.c.txt" gives folder "\a\", name "b.c" and extension ".txt".
  m_folder = path.Left(slash + 1);
  const CString rest = path.Mid(slash + 1);
  const int dot = rest.ReverseFind(L'.');
  if (dot < 0) {
    m_name = rest;
  } else {
    m_name = rest.Left(dot);
    m_extension = rest.Mid(dot);
  }
}

bool FileExists(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const CString& path) {
  CString folder = path;
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\') folder = folder.Left(folder.GetLength() - 1);
  // The root "\" has just lost its only character and is put back.
  if (folder.IsEmpty()) folder = L"\\";
  return GetFileAttributes(folder) != INVALID_FILE_ATTRIBUTES;
}

CString ProgramFilePath() {
  wchar_t path[MAX_PATH] = {};
  // A path that does not begin with a backslash, such as one with a drive letter, is not used.
  if (GetModuleFileName(nullptr, path, MAX_PATH) > 0 && path[0] == L'\\') return path;
  return L"\\qv_Prog\\qv_conn.exe";
}

bool IsSafeFileName(const CString& name) {
  const std::wstring& text = name.Str();
  if (text.empty() || text == L"." || text == L"..") return false;
  for (wchar_t c : text) {
    if (c < 0x20) return false;
    if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) return false;
  }
  return true;
}
