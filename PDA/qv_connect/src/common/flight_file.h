// A flight file being downloaded: the bytes go to a temporary name beside the target and
// take the target's name only when the download is complete, so a broken-off download never
// leaves a partial flight under the final name and an existing file there stays intact.
#pragma once

#include "base/cstring.h"
#include "base/wintypes.h"

class CFlightFileWriter {
 public:
  CFlightFileWriter() = default;
  // Without Commit the temporary file is removed.
  ~CFlightFileWriter();
  CFlightFileWriter(const CFlightFileWriter&) = delete;
  CFlightFileWriter& operator=(const CFlightFileWriter&) = delete;

  // Creates the temporary file for `target`; false (with LastError) when it cannot be made.
  bool Create(const CString& target);
  bool Write(const void* data, DWORD count);
  // Closes the file and gives it the target's name, replacing a file there.
  bool Commit();
  // Closes and removes the temporary file.
  void Discard();

  bool IsOpen() const { return m_handle != nullptr; }
  const CString& Target() const { return m_target; }
  const CString& TempName() const { return m_temp; }
  DWORD LastError() const { return m_lastError; }

  // The temporary name of a target: the target with ".part" appended.
  static CString TempNameOf(const CString& target);

 private:
  HANDLE m_handle = nullptr;
  CString m_target;
  CString m_temp;
  DWORD m_lastError = 0;
};
