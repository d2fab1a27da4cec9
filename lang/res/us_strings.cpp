// The strings of "us.lan". Tag 1031 holds the texts the desktop recorder drivers load for
// their file errors and the application title; tag 2057 the English texts of the desktop
// host. "[APPTITLE]" is replaced by string 57344 by the loader.
//
// The host's table is laid out id range by id range as the host expects it (649 strings in
// 62 blocks of 16 ids under 2057, 716 in 72 blocks under 1031); the texts the system itself
// loads, and a few of the host's, are written out below; the others are the host's
// placeholders "String <id>", made when the library is compiled.
#include <array>
#include <cstddef>

#include "lang/res/placeholder.h"
#include "lang/res/us_strings.h"

namespace {

constexpr uint16_t kUK = 2057;
constexpr uint16_t kDE = 1031;

// Runs of consecutive ids, ascending. Three blocks of 16 ids exist under both tags, each
// tag holding other ids of the block: 128 / 129-133, 57344 / 57345-57346, 61440-61443 and
// 61446 / 61445.
struct Run {
  uint16_t tag;
  uint32_t first;
  uint32_t count;
};
constexpr Run kRuns[] = {
    {kUK, 102, 26},    {kDE, 128, 1},     {kUK, 129, 5},     {kDE, 4096, 570},  {kDE, 16384, 5},   {kDE, 16400, 5},
    {kDE, 16416, 5},   {kDE, 16432, 5},   {kDE, 16448, 5},   {kDE, 16464, 5},   {kDE, 16480, 5},   {kDE, 16496, 5},
    {kDE, 16512, 4},   {kDE, 16528, 4},   {kDE, 16544, 4},   {kDE, 16656, 2},   {kDE, 17000, 4},   {kDE, 17008, 4},
    {kDE, 17024, 4},   {kDE, 17040, 4},   {kDE, 17056, 4},   {kDE, 17072, 4},   {kDE, 17088, 4},   {kDE, 17104, 4},
    {kDE, 17120, 4},   {kDE, 17136, 4},   {kDE, 17152, 4},   {kDE, 17800, 4},   {kDE, 19000, 12},  {kUK, 20000, 37},
    {kUK, 32773, 11},  {kUK, 33072, 14},  {kDE, 57344, 1},   {kUK, 57345, 2},   {kUK, 57680, 2},   {kUK, 58000, 61},
    {kUK, 59136, 24},  {kUK, 59168, 8},   {kUK, 59184, 8},   {kUK, 59200, 8},   {kUK, 59216, 8},   {kUK, 59232, 7},
    {kUK, 59248, 7},   {kUK, 59264, 7},   {kUK, 59280, 7},   {kUK, 59296, 7},   {kUK, 59312, 7},   {kUK, 59328, 7},
    {kUK, 59344, 7},   {kUK, 59360, 7},   {kUK, 59376, 7},   {kUK, 59392, 7},   {kUK, 59408, 7},   {kUK, 59424, 7},
    {kUK, 59440, 7},   {kUK, 59456, 7},   {kUK, 59472, 7},   {kUK, 59488, 7},   {kUK, 59504, 7},   {kUK, 59520, 7},
    {kUK, 59536, 7},   {kUK, 59552, 7},   {kUK, 59568, 7},   {kUK, 59584, 7},   {kUK, 59600, 7},   {kUK, 59680, 10},
    {kUK, 61184, 256}, {kDE, 61440, 4},   {kUK, 61445, 1},   {kDE, 61446, 1},   {kDE, 61456, 4},   {kDE, 61472, 4},
    {kDE, 61488, 4},   {kDE, 61504, 4},   {kDE, 61520, 4},   {kDE, 61536, 4},   {kDE, 61888, 1},
};

struct Written {
  uint32_t id;
  const char* text;
};
constexpr Written kWritten[] = {
    {102, "[APPTITLE] - flight planning"},
    {103, "Ready"},
    {128, "[APPTITLE]"},
    {129, "Turnpoints"},
    {130, "Routes"},
    {131, "Declaration"},
    {132, "Flights"},
    {133, "Airspace"},
    {4292, "IO Error:"},
    {4293, "End of file reached."},
    {4294, "Syntax error."},
    {4295, "Unknown file type."},
    {4296, "File is damaged."},
    {4297, "max. length of row exceeded."},
    {4298,
     "This file version is not supported by the programversion in use. Please update to the newest version of "
     "[APPTITLE]."},
    {4299, "Unknown file type."},
    {4300, "Unknown error."},
    {4301, "%s\n in row %d, reason %s"},
    {20000, "Could not open the file."},
    {20001, "Could not save the file."},
    {57344, "Sorvane"},
    {57345, "[APPTITLE] is ready."},
    {57346, "Open a file in [APPTITLE]"},
    {61440, "Unbenannt"},
    {61445, "Untitled"},
};

constexpr std::size_t CountOf() {
  std::size_t n = 0;
  for (const Run& r : kRuns) n += r.count;
  return n;
}
constexpr std::size_t kCount = CountOf();

// "String <id>" for every id of the runs.
constexpr std::array<Placeholder, kCount> MakePlaceholders() {
  std::array<Placeholder, kCount> out{};
  std::size_t at = 0;
  for (const Run& r : kRuns)
    for (uint32_t id = r.first; id < r.first + r.count; ++id) out[at++] = PlaceholderOf("String ", id);
  return out;
}
constexpr auto kPlaceholders = MakePlaceholders();

constexpr std::array<LanString, kCount> MakeStrings() {
  std::array<LanString, kCount> out{};
  std::size_t at = 0;
  for (const Run& r : kRuns) {
    for (uint32_t id = r.first; id < r.first + r.count; ++id, ++at) {
      out[at] = {r.tag, id, kPlaceholders[at].text};
      for (const Written& w : kWritten)
        if (w.id == id) out[at].text = w.text;
    }
  }
  return out;
}
constexpr auto kStrings = MakeStrings();

}  // namespace

extern const LanResourceTable kUsResources;
const LanResourceTable kUsResources = {kCount,       kStrings.data(), kUsHostDialogCount, kUsHostDialogs,
                                       kUsHostDataCount, kUsHostData,  &kUsInstaller};
