#include "igc_file_name.h"

#include "pocket/core/file_helpers.h"

CString IgcFilePath(const CString& folder, const CString& dateCode, const CString& loggerId, int flightNumber) {
  CString base = folder;
  while (!base.IsEmpty() && base.Right(1) == L"\\") base = base.Left(base.GetLength() - 1);
  CString name;
  name.Format(L"\\%sx%s%d.igc", dateCode.GetString(), loggerId.GetString(), flightNumber);
  return base + name;
}

int IgcFlightNumber(const CString& folder, const CString& dateCode, const CString& loggerId) {
  for (int number = 1; number <= 9; ++number)
    if (!PathExists(IgcFilePath(folder, dateCode, loggerId, number), FALSE)) return number;
  return 9;
}
