// The device side of the installer's helper libraries, for the folder that plays the Pocket
// PC: free memory from the device's storage figures, running programs listed one name a
// line in "processes.txt" at the device's root, and the Today and custom-install entry
// points answering success.
#pragma once

#include <filesystem>

void RegisterDeviceSide(const std::filesystem::path& deviceFolder);
