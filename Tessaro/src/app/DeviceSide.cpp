#include "Tessaro/src/app/DeviceSide.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "kernel/file_ops.h"
#include "kernel/path_namespace.h"
#include "rapi/rapi.h"

namespace {

std::wstring TextOf(const std::vector<BYTE>& input) {
  std::wstring s;
  for (size_t i = 0; i + 1 < input.size(); i += 2) {
    const auto c = static_cast<wchar_t>(input[i] | (input[i + 1] << 8));
    if (!c) break;
    s += c;
  }
  return s;
}

std::string NameOnly(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void RegisterDeviceSide(const std::filesystem::path& deviceFolder) {
  using platform::rapi::SetInvokeHandler;
  SetInvokeHandler(L"installHelper.dll", L"GetFreeMemory", [](const std::vector<BYTE>& in, std::vector<BYTE>& out) {
    platform::NamespaceScope pocket(platform::PathNamespace::Pocket);
    ULARGE_INTEGER free{};
    GetDiskFreeSpaceEx(TextOf(in).c_str(), &free, nullptr, nullptr);
    DWORD values[2] = {static_cast<DWORD>(std::min<ULONGLONG>(free.QuadPart, 0xFFFFFFFFu)), 0};
    out.assign(reinterpret_cast<BYTE*>(values), reinterpret_cast<BYTE*>(values) + sizeof values);
    return S_OK;
  });
  SetInvokeHandler(L"installHelper.dll", L"IsProcessRunning", [deviceFolder](const std::vector<BYTE>& in, std::vector<BYTE>&) {
    const std::string wanted = NameOnly(platform::WideToAnsi(TextOf(in)));
    std::ifstream list(deviceFolder / "processes.txt");
    for (std::string line; std::getline(list, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (NameOnly(line) == wanted) return HRESULT(1);
    }
    return HRESULT(0);
  });
  // The Today item as the sample set installs it, and under its own name.
  for (const wchar_t* today : {L"SorvaneToday.dll", L"sorvane_today.dll"})
    SetInvokeHandler(today, L"SetupPDAChanged", [](const std::vector<BYTE>&, std::vector<BYTE>&) { return S_OK; });
  SetInvokeHandler(L"setup_pda.dll", L"Install", [](const std::vector<BYTE>&, std::vector<BYTE>&) { return S_OK; });
}
