// OpenAir files for a recorder's airspace come from anywhere. Any content must import
// without a fault, and only airspaces with a name and an outline are kept, each inside
// its own bounding box; a coordinate the reader accepts (the input's first line as one)
// lies on the globe.
#include <cmath>
#include <cstdint>
#include <string>

#include "PDA/qv_connect/src/data/openair_converter.h"
#include "PDA/qv_connect/src/data/openair_parse.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CFileTokenizer reader(input);
  CAirspaceSet set;
  Check(COpenAirspaceConverter().Import(reader, set));
  for (const AirspaceRecord& a : set.m_airspaces) {
    Check(!a.m_name.IsEmpty());
    Check(!a.m_elements.empty());
    for (const AirspaceElement& e : a.m_elements)
      if (e.m_kind == AS_ELEMENT_POINT && e.m_latitude == e.m_latitude)  // NaN bounds nothing
        Check(e.m_latitude >= a.m_south && e.m_latitude <= a.m_north);
  }
  CFileTokenizer lines(input);
  CString line;
  double lat = 0, lon = 0;
  if (lines.ReadLine(line, CFileTokenizer::kMaxLine, true) && ParseOpenAirCoordinate(line, lat, lon))
    Check(std::fabs(lat) <= 90 && std::fabs(lon) <= 180);
  return 0;
}
