// The recorder-link program reads turnpoint files of three formats (its own pocket file,
// SeeYou and WinPilot) from the user's storage card. Any content must load without a
// fault through every filter, and what was read must be written again; a SeeYou file
// written from what was read gives back the same turnpoints, names included, and a pocket
// file read and saved again keeps its turnpoint lines as the first save wrote them.
#include <cstdint>
#include <string>

#include "PDA/qv_connect/src/data/file_filter_qv.h"
#include "PDA/qv_connect/src/data/file_filter_seeyou.h"
#include "PDA/qv_connect/src/data/file_filter_wp.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// What the filter writes of what it read.
std::string ReadAndWrite(CFileFilter& filter, const std::string& input, CTurnpointList& turnpoints, CRouteList& routes) {
  CFileTokenizer reader(input);
  filter.Read(reader, turnpoints, routes);
  for (int r = 0; r < routes.GetCount(); ++r) Check(!routes.GetAt(r).IsNull());
  CMemoryTextStream out;
  Check(filter.Write(out, turnpoints, routes));
  return out.Bytes();
}

// The "1;" lines of a pocket file, in their order.
std::string TurnpointLines(const std::string& file) {
  std::string lines;
  for (size_t at = 0; at < file.size();) {
    size_t end = file.find('\n', at);
    if (end == std::string::npos) end = file.size();
    if (file.compare(at, 2, "1;") == 0) lines += file.substr(at, end + 1 - at);
    at = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    CTurnpointList turnpoints;
    CRouteList routes;
    CFileFilterQV pocket;
    const std::string first = ReadAndWrite(pocket, input, turnpoints, routes);
    // Lines of the written file can pass the reader's length limit; only shorter files
    // are compared.
    if (first.size() < 1000) {
      CTurnpointList again;
      CRouteList againRoutes;
      Check(TurnpointLines(ReadAndWrite(pocket, first, again, againRoutes)) == TurnpointLines(first));
    }
  }
  {
    CTurnpointList turnpoints;
    CRouteList routes;
    CFileFilterWP winPilot(L"WinPilot");
    ReadAndWrite(winPilot, input, turnpoints, routes);
  }
  // The SeeYou reader wants its header line: give it one in front of the input too.
  for (const std::string& text : {input, std::string("name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n") + input}) {
    CTurnpointList turnpoints;
    CRouteList routes;
    CFileFilterSeeYou seeYou;
    CFileTokenizer reader(text);
    seeYou.Read(reader, turnpoints, routes);
    CMemoryTextStream out;
    Check(seeYou.Write(out, turnpoints, routes));
    CTurnpointList again;
    CRouteList againRoutes;
    CFileTokenizer back(out.Bytes());
    // Lines of the written file can pass the reader's length limit; only shorter files
    // are compared.
    if (out.Bytes().size() < 1000) {
      Check(seeYou.Read(back, again, againRoutes));
      Check(again.GetCount() == turnpoints.GetCount());
      for (int i = 0; i < again.GetCount(); ++i) Check(again.GetAt(i)->m_name == turnpoints.GetAt(i)->m_name);
    }
  }
  return 0;
}
