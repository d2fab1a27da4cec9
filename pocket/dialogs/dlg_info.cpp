#include "pocket/dialogs/dlg_info.h"

#include <ctime>

#include "base/ticks_time.h"
#include "pocket/core/device_identity.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/sun_time.h"
#include "pocket/core/text_format.h"
#include "pocket/map/projections.h"
#include "pocket/position/fixes.h"

namespace {

const DialogTemplate kInfoTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Info",
    {
        {WC_EDIT, L"", IDC_INFO_TEXT, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_VISIBLE,
         0, 0, 86, 93},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 1, 95, 85, 14},
    }};

// The display is 240 x 320 pixels; its centre lies 120 right of and 160 below the origin.
constexpr double kHalfWidth = 120;
constexpr double kHalfHeight = 160;

}  // namespace

CDlgInfo::CDlgInfo(CWnd* parent) : CFieldDialog(&kInfoTemplate, parent) {}

InfoInputs CDlgInfo::CurrentInputs() {
  InfoInputs in;
  const int last = gFixes.iLastFix;
  if (last >= 0) {
    in.hasFix = true;
    in.fixLat = gFixes.dLat[last];
    in.fixLon = gFixes.dLon[last];
  }
  SYSTEMTIME now{};
  GetLocalTime(&now);
  in.year = now.wYear;
  in.month = now.wMonth;
  in.day = now.wDay;
  in.german = gLanguageName == L"German";
  const int screen = igCurrentScreen == 1 ? 1 : 0;
  const int level = igZoomLevel[screen] >= 0 && igZoomLevel[screen] < kZoomLevels ? igZoomLevel[screen] : 0;
  const double factor = GetZoomFactor(screen, level);
  if (factor > 0) {
    const double x = (gMapOriginX[screen] + kHalfWidth) / factor;
    const double y = (gMapOriginY[screen] - kHalfHeight) / factor;
    gProjections.PixelToLatLon(level < 3 ? level : 3, float(x), float(y), in.centreLat, in.centreLon);
  }
  // The day of the device's clock, which the pilot may have set apart from the host's.
  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  const time_t when = time_t(platform::DaysFromCivil(utc.wYear, utc.wMonth, utc.wDay)) * 86400 +
                      utc.wHour * 3600 + utc.wMinute * 60 + utc.wSecond;
  in.sunrise = FormatSunTime(1, when, in.centreLat, in.centreLon);
  in.sunset = FormatSunTime(0, when, in.centreLat, in.centreLon);
  in.deviceId = gDeviceId;
  return in;
}

BOOL CDlgInfo::OnInitDialog() {
  CFieldDialog::OnInitDialog();
  GetDlgItem(IDC_INFO_TEXT)->SetFont(&gInfoFont);
  SetDlgItemText(IDC_INFO_TEXT, BuildInfoText(CurrentInputs()));
  return TRUE;
}

void CDlgInfo::OnPaint() {
  CFieldDialog::OnPaint();
  // No selection and the caret in view.
  SendDlgItemMessage(IDC_INFO_TEXT, EM_SETSEL, WPARAM(-1), 0);
  SendDlgItemMessage(IDC_INFO_TEXT, EM_SCROLLCARET, 0, 0);
}
