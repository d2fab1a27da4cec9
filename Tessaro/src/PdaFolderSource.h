// Where device paths learn the device's shell folders: the remote-API link implements it,
// tests give a table.
#pragma once

#include <string>

class PdaFolderSource {
 public:
  virtual ~PdaFolderSource() = default;
  // The device's folder for a shell folder id (CSIDL_*), as the device writes it; false when
  // the device cannot tell (no connection, unknown folder).
  virtual bool GetSpecialFolder(int csidl, std::string& folder) = 0;
};
