// The strings of "us.lan". Tag 1031 holds the texts the desktop recorder drivers load for
// their file errors and the application title; tag 2057 the English texts of the desktop
// host. "[APPTITLE]" is replaced by string 57344 by the loader.
#include "lang/res/us_strings.h"

namespace {

constexpr uint16_t kUK = 2057;
constexpr uint16_t kDE = 1031;

// Ascending by id.
constexpr LanString kStrings[] = {
    {kUK, 102, "[APPTITLE] - flight planning"},
    {kUK, 103, "Ready"},
    {kDE, 128, "[APPTITLE]"},  // block 128 is shared: 128 under 1031, 129 to 133 under 2057
    {kUK, 129, "Turnpoints"},
    {kUK, 130, "Routes"},
    {kUK, 131, "Declaration"},
    {kUK, 132, "Flights"},
    {kUK, 133, "Airspace"},
    {kDE, 4292, "IO Error:"},
    {kDE, 4293, "End of file reached."},
    {kDE, 4294, "Syntax error."},
    {kDE, 4295, "Unknown file type."},
    {kDE, 4296, "File is damaged."},
    {kDE, 4297, "max. length of row exceeded."},
    {kDE, 4298,
     "This file version is not supported by the programversion in use. Please update to the newest version of "
     "[APPTITLE]."},
    {kDE, 4299, "Unknown file type."},
    {kDE, 4300, "Unknown error."},
    {kDE, 4301, "%s\n in row %d, reason %s"},
    {kUK, 20000, "Could not open the file."},
    {kUK, 20001, "Could not save the file."},
    {kDE, 57344, "Sorvane"},
    {kUK, 57345, "[APPTITLE] is ready."},
    {kUK, 57346, "Open a file in [APPTITLE]"},
    {kDE, 61440, "Unbenannt"},
    {kUK, 61445, "Untitled"},
};

}  // namespace

extern const LanResourceTable kUsResources;
const LanResourceTable kUsResources = {sizeof kStrings / sizeof kStrings[0], kStrings, 0, nullptr, 0, nullptr,
                                       &kUsInstaller};
