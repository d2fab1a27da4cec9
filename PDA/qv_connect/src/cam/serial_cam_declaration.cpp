// Turnpoints and flight declarations of both Cambridge families.
#include <cmath>
#include <cwctype>

#include "PDA/qv_connect/src/cam/serial_cam.h"
#include "PDA/qv_connect/src/common/text_helpers.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/geo.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/route.h"

namespace {

int Get16(const BYTE* at) { return (at[0] << 8) | at[1]; }
uint32_t Get32(const BYTE* at) {
  return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | at[3];
}

CString Text(const BYTE* at, int count) {
  std::wstring s = CStringFromNarrow(std::string_view(reinterpret_cast<const char*>(at), static_cast<size_t>(count))).Str();
  while (!s.empty() && s.back() == L' ') s.pop_back();
  return CString(std::wstring_view(s));
}

CString Upper(const CString& text) {
  std::wstring s = text.Str();
  while (!s.empty() && std::iswspace(s.back())) s.pop_back();
  size_t first = 0;
  while (first < s.size() && std::iswspace(s[first])) ++first;
  s = s.substr(first);
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return CString(std::wstring_view(s));
}

// "%02d%02d.%04d%c" style parts of one axis: degrees, minutes, 1/10000 minute, letter.
struct Axis {
  int degrees, minutes, fraction;
  wchar_t letter;
};
Axis AxisOf(double value, bool longitude) {
  const CGeoCoord c(value, longitude, 10000);
  return {c.Degrees(), c.Minutes(), c.Fraction(), static_cast<wchar_t>(c.HemisphereChar())};
}

}  // namespace

bool CSerialCAM::GetTPCount(int& count) {
  if (!Query(L"c", 0, m_model == kModel302 ? 3 : 4)) return false;
  count = Get16(Payload());
  m_recordSize = m_model == kModel302 ? Payload()[2] : 36;
  return true;
}

bool CSerialCAM::ReadTP(int i, TurnpointPtr& turnpoint) {
  const int size = m_model == kModel302 ? m_recordSize : 36;
  if (size < (m_model == kModel302 ? 38 : 36) || !Query(L"c %d", m_model == kModel302 ? i - 1 : i, size)) return false;
  const BYTE* p = Payload();
  TurnpointPtr tp(new CTurnpoint);
  int attributes = 0;
  if (m_model == kModel302) {
    tp->m_latitude = CamRawToLatitude(Get32(p));
    tp->m_longitude = CamRawToLongitude(Get32(p + 4));
    tp->m_elevation = static_cast<int16_t>(Get16(p + 8));
    tp->m_id = Get16(p + 10);
    attributes = Get16(p + 12);
    tp->m_name = Text(p + 14, 12);
    tp->m_description = Text(p + 26, 12);
  } else {
    auto axis = [&](const BYTE* at, int limit) {
      const double v = at[0] + ((at[1] & 0x7F) + at[2] / 100.0) / 60.0;
      return std::min<double>(v, limit) * ((at[1] & 0x80) ? -1 : 1);
    };
    tp->m_latitude = axis(p, 90);
    tp->m_longitude = axis(p + 3, 180);
    tp->m_elevation = static_cast<int16_t>(Get16(p + 6));
    tp->m_id = Get16(p + 8);
    attributes = Get16(p + 10);
    tp->m_name = Text(p + 12, 12);
    tp->m_description = Text(p + 24, 12);
  }
  tp->m_shortName = tp->m_name;
  tp->m_type = (attributes & 2) ? TP_TYPE_AIRFIELD : TP_TYPE_TURNPOINT;
  tp->m_start = (attributes & 8) ? 1 : 0;
  tp->m_finish = (attributes & 64) ? 1 : 0;
  turnpoint = tp;
  return true;
}

SerErrorCode CSerialCAM::DownloadTPs(IDriverProgress* progress, std::vector<TurnpointPtr>& list) {
  if (progress) {
    progress->Show();
    progress->SetStep(1);
    progress->EnableCancel(true);
  }
  m_port.PurgeRx();
  QV_LOG_INFO(L"DownloadTPs - START");
  int count = 0;
  if (!GetTPCount(count)) count = 0;
  QV_LOG_INFO(L"found %d tp's", count);
  if (progress) {
    progress->SetRange(0, count + 1);
    progress->SetPos(0);
  }
  for (int i = 1; i <= count; ++i) {
    TurnpointPtr tp;
    if (ReadTP(i, tp)) list.push_back(tp);
    if (progress) {
      progress->StepIt();
      if (progress->IsCancelled()) return SER_ERR_Cancelled;
    }
  }
  QV_LOG_INFO(L"DownloadTPs - END");
  return SER_ERR_Ok;
}

int CSerialCAM::FindTP(const std::vector<TurnpointPtr>& list, const CTurnpoint& point) const {
  const CString name = Upper(point.m_shortName.IsEmpty() ? point.m_name : point.m_shortName);
  for (size_t i = 0; i < list.size(); ++i) {
    const CTurnpoint& tp = *list[i];
    if (Upper(tp.m_name).CompareNoCase(name) == 0 && std::fabs(tp.m_latitude - point.m_latitude) < 0.001 &&
        std::fabs(tp.m_longitude - point.m_longitude) < 0.001)
      return static_cast<int>(i);
  }
  return -1;
}

bool CSerialCAM::UploadTP(const CTurnpoint& t, int number) {
  int attributes = 1;
  if (IsLandingSite(t.m_type)) attributes += 2;
  if (t.m_start) attributes += 8;
  if (t.m_finish) attributes += 64;
  const Axis lat = AxisOf(t.m_latitude, false);
  const Axis lon = AxisOf(t.m_longitude, true);
  CString line;
  if (m_model == kModel302) {
    line.Format(L"c,%d,%02d%02d.%04d%c,%03d%02d.%04d%c,%d,%d,%d,%-12.12s,%-12.12s\r", number - 1, lat.degrees,
                lat.minutes, lat.fraction, lat.letter, lon.degrees, lon.minutes, lon.fraction, lon.letter,
                static_cast<int>(t.m_elevation), number, attributes, CamLineText(t.m_shortName).GetString(),
                CamLineText(t.m_description).GetString());
  } else {
    QV_LOG_INFO(L"uploadTP_25 %X", attributes);
    line.Format(L"C,%d,%02d%02d.%04d%c,%03d%02d.%04d%c,%d,%d,%d,%-12.12s%-12.12s\r", number, lat.degrees, lat.minutes,
                lat.fraction, lat.letter, lon.degrees, lon.minutes, lon.fraction, lon.letter,
                static_cast<int>(t.m_elevation), number, attributes, CamLineText(t.m_shortName).GetString(),
                CamLineText(t.m_description).GetString());
  }
  return SendLine(line);
}

SerErrorCode CSerialCAM::UploadDeclaration(IDriverProgress* progress, CDeclaration& declaration) {
  if (!declaration.GetRoute()) {
    QV_LOG_ERROR(L"internal error null pointer in rte");
    return SER_ERR_NotSupported;
  }
  return m_model == kModel302 ? UploadDeclaration302(progress, declaration) : UploadDeclaration25(progress, declaration);
}

SerErrorCode CSerialCAM::UploadDeclaration25(IDriverProgress* progress, CDeclaration& declaration) {
  std::vector<TurnpointPtr> list;
  DownloadTPs(progress, list);
  const RoutePtr route = declaration.GetRoute();
  const int points = route->GetPointCount();
  if (progress) {
    progress->Show();
    progress->EnableCancel(false);
    progress->SetRange(0, points + 2);
    progress->SetPos(0);
  }
  m_port.PurgeRx();
  QV_LOG_INFO(L"upload decl with %d tp's", points);
  CString numbers;
  for (int i = 1; i + 1 < points; ++i) {
    const CTurnpoint& point = *route->GetPoint(i);
    QV_LOG_INFO(L"checking tp idx=%d na=%s", i, point.m_name.GetString());
    int number = FindTP(list, point) + 1;
    if (number > 0) {
      QV_LOG_INFO(L"found tp idx=%d", number);
    } else {
      TurnpointPtr copy(new CTurnpoint(point));
      number = static_cast<int>(list.size()) + 1;
      list.push_back(copy);
      QV_LOG_INFO(L"new tp, upload tp %d", number);
      // A turnpoint the recorder did not take would make the declaration name a wrong one.
      if (!UploadTP(*copy, number)) return SER_ERR_Write;
      QV_LOG_INFO(L"new tp, upload tp END");
    }
    numbers.AppendFormat(L",%d", number);
    if (progress) progress->StepIt();
  }
  CString line;
  line.Format(L"T,%d%s\n", 9, numbers.GetString());
  QV_LOG_INFO(L"decl rte: %s", line.GetString());
  // Each line must be acknowledged, or the recorder holds another declaration than the one
  // reported as uploaded.
  if (!SendLine(line)) return SER_ERR_Write;
  if (progress) progress->StepIt();
  line.Format(L"D,%d\n", 9);
  QV_LOG_INFO(L"decl rte id: %s", line.GetString());
  if (!SendLine(line)) return SER_ERR_Write;
  if (progress) progress->StepIt();
  if (!ReadLoggerInfo()) return SER_ERR_NotSupported;
  line.Format(L"X,%d,%-24.24s,%-9.9s%-3.3s\n", m_xNumber, CamLineText(declaration.GetPilot()).GetString(),
              CamLineText(declaration.GetGliderType()).GetString(), CamLineText(declaration.GetCompId()).GetString());
  QV_LOG_INFO(L"decl data: %s", line.GetString());
  if (!SendLine(line)) return SER_ERR_Write;
  if (progress) progress->StepIt();
  return SER_ERR_Ok;
}

bool CSerialCAM::ReadGlider() {
  if (!Query(L"G", 0, 1)) return false;
  const int size = Payload()[0];
  if (size < 38 || !Query(L"G 0", 0, size)) return false;
  m_gliderRecord.assign(Payload(), Payload() + size);
  return true;
}

bool CSerialCAM::ReadPilots(std::vector<std::vector<BYTE>>& pilots, int& current) {
  if (!Query(L"O A", 0, 3)) return false;
  const int count = Payload()[0];
  const int size = Payload()[1];
  current = Payload()[2];
  for (int i = 0; i < count; ++i) {
    if (size < 50 || !Query(L"O %d", 128 + i, size)) return false;
    pilots.emplace_back(Payload(), Payload() + size);
  }
  return true;
}

SerErrorCode CSerialCAM::UploadDeclaration302(IDriverProgress* progress, CDeclaration& declaration) {
  const RoutePtr route = declaration.GetRoute();
  const int points = route->GetPointCount();
  if (progress) {
    progress->Show();
    progress->SetRange(0, points + 5);
    progress->SetPos(0);
  }
  QV_LOG_INFO(L"decl rte:");
  for (int i = 1; i + 1 < points; ++i) {
    const CTurnpoint& t = *route->GetPoint(i);
    const Axis lat = AxisOf(t.m_latitude, false);
    const Axis lon = AxisOf(t.m_longitude, true);
    CString line;
    line.Format(L"D,%d,%02d%02d.%04d%c,%03d%02d.%04d%c,%-12.12s,%d\r", i + 127, lat.degrees, lat.minutes,
                lat.fraction, lat.letter, lon.degrees, lon.minutes, lon.fraction, lon.letter,
                CamLineText(t.m_shortName).GetString(), static_cast<int>(t.m_elevation));
    QV_LOG_INFO(L"%s", line.GetString());
    if (!SendLine(line)) return SER_ERR_NotSupported;
    if (progress) {
      progress->StepIt();
      if (progress->IsCancelled()) return SER_ERR_Cancelled;
    }
  }
  if (!SendLine(L"D,255\r")) return SER_ERR_NotSupported;
  if (progress) progress->StepIt();
  if (!ReadGlider()) return SER_ERR_NotSupported;
  const BYTE* g = m_gliderRecord.data();
  CString line;
  line.Format(L"G,%-12.12s,%-9.9s%-3.3s,%d,%d,%d,%d,%d,%d,%d,%d\r", CamLineText(declaration.GetGliderType()).GetString(),
              CamLineText(declaration.GetGliderId()).GetString(), CamLineText(declaration.GetCompId()).GetString(),
              g[24], g[25], g[26], Get16(g + 28), Get16(g + 30), 0, Get16(g + 34), Get16(g + 36));
  QV_LOG_INFO(L"decl data 1:%s", line.GetString());
  if (!SendLine(line)) return SER_ERR_NotSupported;
  if (progress) progress->StepIt();
  std::vector<std::vector<BYTE>> pilots;
  int current = 0;
  if (!ReadPilots(pilots, current)) return SER_ERR_NotSupported;
  if (pilots.empty()) {
    QV_LOG_INFO(L"no pilots on device, aborting...");
    return SER_ERR_Ok;
  }
  int chosen = current < static_cast<int>(pilots.size()) ? current : 0;
  const CString wanted = Upper(declaration.GetPilot());
  for (size_t i = 0; i < pilots.size(); ++i)
    if (Upper(Text(pilots[i].data(), 24)).CompareNoCase(wanted) == 0) chosen = static_cast<int>(i);
  const BYTE* p = pilots[static_cast<size_t>(chosen)].data();
  line.Format(L"o,%-24.24s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\r",
              CamLineText(declaration.GetPilot()).GetString(), p[24], p[25], p[26], p[27], p[28], p[29], Get16(p + 30),
              Get16(p + 32), Get16(p + 34), Get16(p + 36), Get16(p + 38), Get16(p + 40), p[42], p[43], Get16(p + 44),
              Get16(p + 48));
  QV_LOG_INFO(L"decl data 2:%s", line.GetString());
  if (!SendLine(line)) return SER_ERR_NotSupported;
  if (progress) progress->StepIt();
  return SER_ERR_Ok;
}

SerErrorCode CSerialCAM::DownloadDeclaration(IDriverProgress* progress, CFDRDatabase& database) {
  CDeclaration declaration;
  CString routeName;
  routeName.Format(m_model == kModel302 ? L"Declared rte (Series 300 - ID: C%s)"
                                        : L"Declared rte (Model 10, 20 & 25 - ID: C%s)",
                   m_deviceId.GetString());
  RoutePtr route(new CRoute);
  route->SetName(routeName);
  if (m_model == kModel302) {
    if (!QueryLarge(L"D", 0, 310)) return SER_ERR_NotSupported;
    const std::vector<BYTE> block(LargePayload(), LargePayload() + 310);
    const int count = std::min<int>(block[6], 15);
    for (int i = 0; i < count; ++i) {
      const BYTE* e = block.data() + 8 + 20 * i;
      if (Get32(e) == 0 && Get32(e + 4) == 0) continue;
      const CString name = Text(e + 8, 12);
      TurnpointPtr tp = database.FindTurnpointByName(name);
      if (!tp) {
        tp = TurnpointPtr(new CTurnpoint);
        tp->m_name = name;
        tp->m_shortName = name;
        tp->m_latitude = CamRawToLatitude(Get32(e));
        tp->m_longitude = CamRawToLongitude(Get32(e + 4));
        database.AddTurnpoint(tp, true);
      }
      route->AddPoint(tp);
    }
    std::vector<std::vector<BYTE>> pilots;
    int current = 0;
    if (ReadPilots(pilots, current) && current >= 0 && current < static_cast<int>(pilots.size()))
      declaration.SetPilot(Text(pilots[static_cast<size_t>(current)].data(), 24));
    if (!ReadGlider()) return SER_ERR_NotSupported;
    const BYTE* g = m_gliderRecord.data();
    const CString id = Text(g + 12, 9);
    const CString comp = Text(g + 21, 3);
    declaration.SetGliderId(id);
    declaration.SetCompId(comp.IsEmpty() ? id : comp);
    declaration.SetGliderType(Text(g, 12));
  } else {
    std::vector<TurnpointPtr> list;
    DownloadTPs(progress, list);
    m_port.PurgeRx();
    if (!ReadLoggerInfo()) return SER_ERR_NotSupported;
    declaration.SetPilot(m_pilot);
    declaration.SetGliderType(m_glider);
    if (!Query(L"D", 0, 69)) return SER_ERR_NotSupported;
    for (int k = 0; k < 9; ++k) {
      const int number = Payload()[6 + 7 * k];
      if (number > 0 && number <= static_cast<int>(list.size())) route->AddPoint(list[static_cast<size_t>(number - 1)]);
    }
  }
  declaration.SetRoute(route);
  database.GetDeclaration() = declaration;
  return SER_ERR_Ok;
}
