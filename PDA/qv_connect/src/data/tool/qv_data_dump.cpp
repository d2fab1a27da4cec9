// qv_data_dump: prints the records that the recorder-link program reads from a turnpoint
// file (through one of its file filters) or an airspace file (through its airspace import),
// so a file can be checked before it goes to a recorder.
//
//   qv_data_dump turnpoints FORMAT FILE
//   qv_data_dump airspace FILE
//
// Exit status 0 when the file was read, 1 when it was rejected, 2 for bad arguments.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "PDA/qv_connect/src/data/airspace_manager.h"
#include "PDA/qv_connect/src/data/data_log.h"
#include "PDA/qv_connect/src/data/data_texts.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "base/codepage.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"

namespace {

// Returns the status for bad arguments, so callers can return its result directly.
int Usage() {
  std::fprintf(stderr,
               "usage: qv_data_dump turnpoints FORMAT FILE\n"
               "       qv_data_dump airspace FILE\n"
               "FORMAT: pocketSorvane, WinPilot, Pocket-NAV, Glide Navigator or SeeYou\n");
  return 2;
}

// Each character outside ASCII becomes one '?', so the output does not depend on the console's
// code page: "Zürich" prints as "Z?rich".
std::string Narrow(const CString& text) {
  std::string out;
  for (wchar_t c : text.Str()) out += c < 128 ? char(c) : '?';
  return out;
}

// The program sees the file's folder as its device root, so the file is "\name".
bool OpenFolder(const char* file, CString& programPath) {
  namespace fs = std::filesystem;
  // The error_code overloads report failures through ec instead of throwing, so a bad path ends in
  // a message and a status.
  std::error_code ec;
  // Made absolute first so that a bare name also has a parent folder: "tp.cup" run from /data
  // gives the root /data and the program path "\tp.cup".
  const fs::path host = fs::absolute(file, ec);
  if (ec || !fs::is_regular_file(host, ec)) {
    std::fprintf(stderr, "qv_data_dump: %s: no such file\n", file);
    return false;
  }
  // The namespace and the root must be in place before a reader opens programPath, which has a
  // meaning only relative to that root.
  platform::SetProcessNamespace(platform::PathNamespace::Pocket);
  if (!platform::SetDeviceRoot(host.parent_path())) {
    std::fprintf(stderr, "qv_data_dump: %s: cannot read its folder\n", file);
    return false;
  }
  programPath = CString(L"\\") + CString(platform::AnsiToWide(host.filename().string()).c_str());
  return true;
}

// Any reference without a case of its own prints as "-", so an unexpected value still leaves the
// line with the same number of columns.
const char* Ref(int ref) {
  switch (ref) {
    case AS_REF_GND: return "GND";
    case AS_REF_FL: return "FL";
    case AS_REF_MSL: return "MSL";
    case AS_REF_UNLIMITED: return "UNL";
    default: return "-";
  }
}

// Unlike the turnpoint dump, a failed import returns before anything is printed, so a rejected
// airspace file gives no records on standard output.
int DumpAirspace(const char* file) {
  CString path;
  if (!OpenFolder(file, path)) return 1;
  CAirspaceSet set;
  if (!ImportAirspaceFile(set, path, nullptr)) return 1;
  for (const AirspaceRecord& a : set.m_airspaces) {
    std::printf("airspace \"%s\" class %d floor %s %.1f ceiling %s %.1f box S %.6f N %.6f W %.6f E %.6f\n",
                Narrow(a.m_name).c_str(), a.m_class, Ref(a.m_floorRef), a.m_floor, Ref(a.m_ceilingRef), a.m_ceiling,
                a.m_south, a.m_north, a.m_west, a.m_east);
    // Elements follow their airspace, indented, in stored order. A circle prints m_radius1 alone,
    // while the last branch takes every kind that is neither point nor circle and prints both
    // radii and both end points.
    for (const AirspaceElement& e : a.m_elements) {
      if (e.m_kind == AS_ELEMENT_POINT)
        std::printf("  point %.6f %.6f\n", e.m_latitude, e.m_longitude);
      else if (e.m_kind == AS_ELEMENT_CIRCLE)
        std::printf("  circle centre %.6f %.6f radius %.1f m\n", e.m_latitude, e.m_longitude, e.m_radius1);
      else
        std::printf("  arc %s centre %.6f %.6f radius %.1f/%.1f m from %.6f %.6f to %.6f %.6f\n",
                    e.m_clockwise ? "clockwise" : "counter-clockwise", e.m_latitude, e.m_longitude, e.m_radius1,
                    e.m_radius2, e.m_startLat, e.m_startLon, e.m_endLat, e.m_endLon);
    }
  }
  std::printf("%zu airspaces\n", set.m_airspaces.size());
  return 0;
}

// Looks up the format before touching the file, so an unknown format gives status 2 even when the
// file does not exist.
int DumpTurnpoints(const char* format, const char* file) {
  CFDRDatabase db;
  const FileFilterPtr filter = db.FindFilterByName(CString(format));
  if (filter.IsNull()) {
    std::fprintf(stderr, "qv_data_dump: unknown format %s\n", format);
    return Usage();
  }
  // The filter has to be chosen before Load, which is given only the path.
  db.SetFilter(filter);
  CString path;
  if (!OpenFolder(file, path)) return 1;
  // The result is kept for the exit status and not acted on here: whatever the database holds
  // after a failed Load is still listed, which helps to find where reading stopped.
  const bool read = db.Load(path);
  for (int i = 0; i < db.GetTurnpointCount(); ++i) {
    const CTurnpoint& t = *db.GetTurnpoint(i);
    std::printf("turnpoint %d \"%s\" code \"%s\" %.6f %.6f elev %.1f m type %d (%s) freq \"%s\" runway %d deg %.0f m "
                "surface %d \"%s\"\n",
                t.m_id, Narrow(t.m_name).c_str(), Narrow(t.m_shortName).c_str(), t.m_latitude, t.m_longitude,
                t.m_elevation, t.m_type, Narrow(qvdata::TurnpointTypeName(t.m_type)).c_str(),
                Narrow(t.m_frequency).c_str(), t.m_runwayDirection, t.m_runwayLength, t.m_runwaySurface,
                Narrow(t.m_description).c_str());
  }
  for (int r = 0; r < db.GetRouteCount(); ++r) {
    const CRoute& route = *db.GetRoute(r);
    // The length is divided by 1000 to print kilometres; the route's points follow by name on the
    // same line.
    std::printf("route %d \"%s\" %.1f km:", route.GetId(), Narrow(route.GetName()).c_str(), route.GetLength() / 1000);
    for (int j = 0; j < route.GetPointCount(); ++j) std::printf(" \"%s\"", Narrow(route.GetPoint(j)->m_name).c_str());
    std::printf("\n");
  }
  std::printf("%d turnpoints, %d routes\n", db.GetTurnpointCount(), db.GetRouteCount());
  return read ? 0 : 1;
}

}  // namespace

// Installs the log sink before any reader runs, then picks the dump by the first argument. Records
// go to standard output and messages to standard error, so the listing can be redirected alone.
int main(int argc, char** argv) {
  // The readers' rejections and syntax errors go to standard error.
  qvdata::SetLogSink([](qvdata::LogLevel level, const std::wstring& line) {
    // Lines below or beside the Error level are dropped.
    if (level == qvdata::LogLevel::Error) std::fprintf(stderr, "%s\n", Narrow(CString(std::wstring_view(line))).c_str());
  });
  // argc includes the program name, so 3 means the word and one file. A known word with the wrong
  // number of arguments falls through to Usage.
  if (argc == 3 && std::strcmp(argv[1], "airspace") == 0) return DumpAirspace(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "turnpoints") == 0) return DumpTurnpoints(argv[2], argv[3]);
  return Usage();
}
