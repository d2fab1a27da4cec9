// The settings file is read at every start from a storage the user can write to. Any
// content must load without a fault, keep the settings in their ranges where the loader
// promises it, and never change the file it read.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../common/pocket_device.h"
#include "pocket/core/ini_file.h"
#include "pocket/core/settings_vars.h"

namespace fs = std::filesystem;
using fuzzing::Check;

const fs::path& Device() { return fuzzing::PocketDevice("settings_fuzz"); }

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path file = Device() / "qv_Prog" / "pSorvane.ini.txt";
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << input;

  ResetSettingsDefaults();
  CIniFile ini;
  const CString result = ini.Load(0);
  Check(result.Left(25) == L"\\qv_Prog\\pSorvane.ini.txt");
  Check(igCurrentScreen >= 0 && igCurrentScreen <= 3);
  for (const auto& row : gActionSlots)
    for (const ActionSlot& cell : row) Check(cell.action <= 59);
  for (const auto& text : {gDeclaration.pilot, gDeclaration.gliderType, gDeclaration.callSign}) Check(text[39] == 0);

  std::ifstream back(file, std::ios::binary);
  Check(std::string((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>()) == input);

  // What a save writes (the lines no setting took among them) reads back to the same file:
  // once the first start has put the values in their form (the profile's name loses its
  // "*"), no start loses or adds a line.
  Check(ini.Save());
  std::string saved;
  for (int start = 0; start < 2; ++start) {
    saved = Contents(file);
    ResetSettingsDefaults();
    CIniFile again;
    again.Load(0);
    Check(again.Save());
  }
  Check(Contents(file) == saved);
  return 0;
}
