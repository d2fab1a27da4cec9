// A picture for looking at an icon as users see it: normal and greyed, over a light and a
// dark ground, at its own size and doubled.
#pragma once

#include <filesystem>

#include "ui/icons.h"

namespace platform::host {

// Writes the sheet as a PNG file; false when the icon is none or the file cannot be written.
bool WriteIconSheet(HICON icon, const std::filesystem::path& file);

}  // namespace platform::host
