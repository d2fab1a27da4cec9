#include "ui/string_table.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace platform::ui {
namespace {

std::mutex gLock;
using StringMap = std::map<UINT, std::wstring>;
// Entries are never replaced in place, so pointers handed out stay valid.
StringMap& Table() {
  static auto* t = new StringMap;
  return *t;
}
// Forgotten entries keep their nodes (and so their texts' places) here.
std::vector<StringMap::node_type>& Retired() {
  static auto* r = new std::vector<StringMap::node_type>;
  return *r;
}

}  // namespace

void RegisterStrings(std::initializer_list<std::pair<UINT, LPCTSTR>> strings) {
  for (const auto& [id, text] : strings) RegisterString(id, text ? text : L"");
}

void RegisterString(UINT id, std::wstring text) {
  std::lock_guard<std::mutex> lock(gLock);
  Table().try_emplace(id, std::move(text));
}

const std::wstring* FindString(UINT id) {
  std::lock_guard<std::mutex> lock(gLock);
  auto it = Table().find(id);
  return it == Table().end() ? nullptr : &it->second;
}

void ForgetString(UINT id) {
  std::lock_guard<std::mutex> lock(gLock);
  if (auto node = Table().extract(id)) Retired().push_back(std::move(node));
}

}  // namespace platform::ui

int LoadString(HINSTANCE, UINT id, LPTSTR buffer, int bufferMax) {
  const std::wstring* text = platform::ui::FindString(id);
  if (!buffer) return 0;
  if (bufferMax == 0) {
    *reinterpret_cast<LPCTSTR*>(buffer) = text ? text->c_str() : nullptr;
    return text ? static_cast<int>(text->size()) : 0;
  }
  if (bufferMax < 0) return 0;
  if (!text) {
    buffer[0] = 0;
    return 0;
  }
  int n = std::min<int>(static_cast<int>(text->size()), bufferMax - 1);
  std::copy_n(text->c_str(), n, buffer);
  buffer[n] = 0;
  return n;
}
