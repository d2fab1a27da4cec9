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
      CSingleLock lock(&file->FileLock(), TRUE);
      file->SetLength(0);
    }
  }
  if (file->GetLength() <= 0) return IgcSaveResult::Nothing;
  if (links.AskYesNo(CString(kSaveQuestion)) != IDNO) return IgcSaveResult::KeptForRecovery;

  CString folder = sGetBestDataPath(kMinFreeForIgc, TRUE);
  if (folder.IsEmpty()) folder = sgProgramFolder;
  const CString code = FormatIgcDateCode(std::time_t(fixes.tFlightDate));
  const CString loggerId = GetIgcLoggerId();
  const CString path = IgcFilePath(folder, code, loggerId, IgcFlightNumber(folder, code, loggerId));

  links.BeginSaveProgress();
  for (int percent = 0; percent <= 90; percent += 10) links.SetSaveProgress(percent);
  links.EndSaveProgress();

  SYSTEMTIME now;
  GetLocalTime(&now);
  {
    CSingleLock lock(&file->FileLock(), TRUE);
    file->SeekToEnd();
    file->WriteLine(IgcRecordL(now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute, now.wSecond));
    file->Close();
  }
  if (!file->AppendGRecords()) WriteLogLine(L"W: IGC file without G records: %s\r\n", path.GetString());
  if (!file->Rename(path)) {
    WriteLogLine(L"E: IGC file %s not stored (error %d); the flight stays in Rec.txt\r\n", path.GetString(),
                 int(GetLastError()));
    CString text;
    text.Format(L"The IGC file\r\n%s\r\ncould not be stored.\r\nThe flight stays in Rec.txt.", path.GetString());
    links.ShowError(text);
    return IgcSaveResult::Failed;
  }
  if (storedPath) *storedPath = path;
  return IgcSaveResult::Stored;
}
