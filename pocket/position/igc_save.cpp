#include "igc_save.h"

#include "pocket/core/link_report.h"

#include "base/base.h"
#include "fix_index_users.h"
#include "fixes.h"
#include "flight_date.h"
#include "igc_file_name.h"
#include "igc_records.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/device_identity.h"
#include "pocket/core/file_helpers.h"
#include "pocket/core/log_file.h"
#include "pocket/core/shared_helpers.h"
#include "pocket/core/main_window.h"
#include "pocket/core/settings_vars.h"
#include "recorder_links.h"
#include "recovery_file.h"
#include "ui/message_box.h"

namespace {
const wchar_t kSaveQuestion[] = L"Airborne?\r\n\r\n(Do you wish to save the flight for a recovery?)";
constexpr UINT kMinFreeForIgc = 500000;

// A flight took place: some speed, some climb or descent, and some distance covered.
bool FlightFlown(const CFixes& fixes, int& spanBaro, int& spanGps, float& distance) {
  spanBaro = fixes.shAltBaroMax - fixes.shAltBaroMin;
  spanGps = fixes.shAltGpsMax - fixes.shAltGpsMin;
  distance = FixIndexUsers().FreeDistance();
  return fixes.fGsMax >= 20.0f && (spanBaro >= 150 || spanGps >= 150) && distance >= 4.0f;
}
}  // namespace

namespace {


CNullRecorderLinks gUnwiredRecorderLinks;
CRecorderLinks* gRecorderLinks = nullptr;

}  // namespace

CRecorderLinks& RecorderLinks() { return InstalledLink(gRecorderLinks, gUnwiredRecorderLinks, "CRecorderLinks"); }
void SetRecorderLinks(CRecorderLinks* links) { gRecorderLinks = links; }

namespace {

// A store that did not end leaves the flight in the recovery file as it was before: without
// its L and G records, so that a later recovery and QUIT complete it once.
void EndAtFlight(CRecoveryFile& file, long flightEnd) {
  CSingleLock lock(&file.FileLock(), TRUE);
  file.Close();
  if (file.Open(CRecoveryFile::kOpenMode, TRUE) && file.SetLength(flightEnd) == flightEnd) return;
  WriteLogLine(L"E: %s could not be cut back to the flight's records (error %d)\r\n", file.GetPath().GetString(),
               int(GetLastError()));
}

IgcSaveResult NotStored(CRecorderLinks& links, const CString& path, const CString& why, DWORD error) {
  WriteLogLine(L"E: IGC file %s not stored (%s; error %d); the flight stays in Rec.txt\r\n", path.GetString(),
               why.GetString(), int(error));
  CString text;
  text.Format(L"The IGC file\r\n%s\r\ncould not be stored: %s.\r\nThe flight stays in Rec.txt.", path.GetString(),
              why.GetString());
  links.ShowError(text);
  return IgcSaveResult::Failed;
}

CString RecordsMissing(size_t kept) {
  CString text;
  text.Format(L"Rec.txt cannot be written (storage full or taken out?), and the last %d records of the flight are "
              L"lost",
              int(kept));
  return text;
}

}  // namespace

IgcSaveResult SaveIgcFile(CRecoveryFile* file, CString* storedPath) {
  if (!file) file = pgRecoveryFile;
  if (!file) return IgcSaveResult::Nothing;
  CRecorderLinks& links = RecorderLinks();
  // The position thread appends B records; it is stopped before the file is tested,
  // emptied or completed, so nothing interleaves with that work. No lock is held while the
  // pilot is asked.
  links.StopWorkerThreads();
  const CFixes& fixes = *file->pFixes;
  if (bogIgcOnlyAfterFlight) {
    int spanBaro = 0, spanGps = 0;
    float distance = 0;
    if (!FlightFlown(fixes, spanBaro, spanGps, distance)) {
      WriteLogLine(L"I: IGC file not written! Max. GS=%.1f km/h, max. alt. diff=%d/%d m, OLC dist=%.1f km\r\n",
                   double(fixes.fGsMax), spanBaro, spanGps, double(distance));
      file->Empty();
    }
  }
  // The records the storage refused in flight get their last chance.
  file->WriteKeptLines();
  const size_t kept = file->KeptLines();
  if (file->GetLength() <= 0 && kept == 0) return IgcSaveResult::Nothing;
  if (links.AskYesNo(CString(kSaveQuestion)) != IDNO) {
    if (kept > 0) links.ShowError(RecordsMissing(kept) + L".\r\nThe flight stays in Rec.txt without them.");
    return IgcSaveResult::KeptForRecovery;
  }

  CString folder = sGetBestDataPath(kMinFreeForIgc, TRUE);
  if (folder.IsEmpty()) folder = sgProgramFolder;
  const CString code = FormatIgcDateCode(std::time_t(fixes.tFlightDate));
  const CString loggerId = GetIgcLoggerId();
  const CString path = IgcFilePath(folder, code, loggerId, IgcFlightNumber(folder, code, loggerId));
  // A file that misses records, or its L or G records, is never stored as if it were whole.
  if (kept > 0) return NotStored(links, path, RecordsMissing(kept), GetLastError());

  links.BeginSaveProgress();
  for (int percent = 0; percent <= 90; percent += 10) links.SetSaveProgress(percent);
  links.EndSaveProgress();

  SYSTEMTIME now;
  GetLocalTime(&now);
  long flightEnd = 0;
  BOOL completed = FALSE;
  {
    CSingleLock lock(&file->FileLock(), TRUE);
    flightEnd = file->SeekToEnd();
    completed = flightEnd >= 0 &&
                file->WriteLine(IgcRecordL(now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute, now.wSecond));
    file->Close();
  }
  if (!completed || !file->AppendGRecords()) {
    const DWORD error = GetLastError();
    if (flightEnd >= 0) EndAtFlight(*file, flightEnd);
    return NotStored(links, path, L"its L and G records cannot be written to Rec.txt (storage full or taken out?)",
                     error);
  }
  if (!file->Rename(path)) {
    const DWORD error = GetLastError();
    const bool taken = PathExists(path, FALSE);
    EndAtFlight(*file, flightEnd);
    return NotStored(links, path,
                     taken ? L"a file of that name exists (the nine flight numbers of the day are taken)"
                           : L"it cannot be moved there",
                     error);
  }
  if (storedPath) *storedPath = path;
  return IgcSaveResult::Stored;
}
