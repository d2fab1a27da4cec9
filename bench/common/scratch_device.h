// A scratch device folder for the benchmarks: a temporary folder with qv_Prog and qv_Data
// that plays the device's root for the run and is removed at exit.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "pocket/core/data_folders.h"

// Sets up the folder named after the benchmark (once per run) and returns it.
inline std::filesystem::path MakeScratchDevice(const std::string& name) {
  namespace fs = std::filesystem;
  static fs::path folder;
  folder = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()));
  std::atexit([] { fs::remove_all(folder); });
  fs::create_directories(folder / "qv_Prog");
  fs::create_directories(folder / "qv_Data");
  std::ofstream(folder / "device.conf") << "";
  platform::SetProcessNamespace(platform::PathNamespace::Pocket);
  platform::SetDeviceRoot(folder);
  InitDataFolders(L"\\qv_Prog");
  return folder;
}
