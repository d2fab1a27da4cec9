#include "pocket/dialogs/info_text.h"

#include "pocket/core/text_format.h"

CString BuildInfoText(const InfoInputs& in) {
  CString text, line;
  if (in.hasFix) {
    text += L"Position\r\n  " + FormatLatitude(in.fixLat) + L"/" + FormatLongitude(in.fixLon) + L"\r\n  " +
            FormatCoordinate(TRUE, in.fixLat, FALSE) + L"   /" + FormatCoordinate(FALSE, in.fixLon, FALSE) + L"\r\n";
  }
  if (in.german)
    line.Format(L"%02d.%02d.%d", in.day, in.month, in.year);
  else
    line.Format(L"%02d-%02d-%d", in.month, in.day, in.year);
  text += L"Date\r\n  " + line + L"\r\n";
  text += L"Centre of screen\r\n  " + FormatLatitude(in.centreLat) + L"/" + FormatLongitude(in.centreLon) + L"\r\n";
  text += L"UTC times\r\n  " + in.sunrise + L" Sunrise\r\n  " + in.sunset + L" Sunset\r\n";
  text += L"CPU-ID\r\n  " + in.deviceId;
  return text;
}
