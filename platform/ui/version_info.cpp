#include "ui/version_info.h"

#include <cstring>
#include <cwctype>
#include <string>

#include "base/last_error.h"
#include "base/little_endian.h"
#include "kernel/dynamic_library.h"

namespace platform::ui {
namespace {

size_t Align4(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

WORD Get16(const BYTE* p) { return GetLE16(p); }
void Put16(std::vector<BYTE>& out, WORD v) { PutLE16(out, v); }
void Pad4(std::vector<BYTE>& out) { out.resize(Align4(out.size()), 0); }

// Texts of the block are 16-bit characters; ours are whatever wchar_t is.
void PutText(std::vector<BYTE>& out, const std::wstring& text) {
  for (wchar_t c : text) Put16(out, static_cast<WORD>(c));
  Put16(out, 0);
}

// Starts a node (length patched by End): length, value length, type (1 text, 0 binary), key.
size_t Begin(std::vector<BYTE>& out, const std::wstring& key, WORD valueLength, WORD type) {
  Pad4(out);
  const size_t start = out.size();
  Put16(out, 0);
  Put16(out, valueLength);
  Put16(out, type);
  PutText(out, key);
  Pad4(out);
  return start;
}
void End(std::vector<BYTE>& out, size_t start) {
  const size_t length = out.size() - start;
  out[start] = static_cast<BYTE>(length);
  out[start + 1] = static_cast<BYTE>(length >> 8);
}

// One node of a block, read back.
struct Node {
  const BYTE* at = nullptr;
  WORD length = 0;
  WORD valueLength = 0;
  WORD type = 0;
  std::wstring key;
  const BYTE* value = nullptr;
  size_t valueBytes = 0;
  const BYTE* children = nullptr;
  const BYTE* end = nullptr;
};

bool Read(const BYTE* at, const BYTE* limit, Node& n) {
  if (at + 6 > limit) return false;
  n.at = at;
  n.length = Get16(at);
  n.valueLength = Get16(at + 2);
  n.type = Get16(at + 4);
  n.end = at + n.length;
  if (n.length < 6 || n.end > limit) return false;
  const BYTE* p = at + 6;
  n.key.clear();
  for (; p + 2 <= n.end && Get16(p) != 0; p += 2) n.key += static_cast<wchar_t>(Get16(p));
  p += 2;
  n.value = at + Align4(static_cast<size_t>(p - at));
  n.valueBytes = n.type == 1 ? static_cast<size_t>(n.valueLength) * 2 : n.valueLength;
  if (n.value + n.valueBytes > n.end) return false;
  n.children = at + Align4(static_cast<size_t>(n.value + n.valueBytes - at));
  return true;
}

// Calls `visit` for the node and every node below it, in order; stops when it answers true.
template <class Visit>
bool Walk(const Node& node, Visit&& visit) {
  if (visit(node)) return true;
  for (const BYTE* p = node.children; p + 6 <= node.end;) {
    Node child;
    if (!Read(p, node.end, child)) return false;
    if (Walk(child, visit)) return true;
    p = node.at + Align4(static_cast<size_t>(child.end - node.at));
  }
  return false;
}

bool IsText(const Node& n) { return n.type == 1 && n.valueLength > 0; }

bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

std::wstring LastPart(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// The module's block as it carries it.
bool ModuleBlock(LPCTSTR fileName, std::vector<BYTE>& block) {
  if (!fileName || !*fileName || IsRunningProgram(fileName)) {
    HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(1), RT_VERSION);
    if (!found) return false;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    block.assign(bytes, bytes + SizeofResource(nullptr, found));
    return !block.empty();
  }
  HMODULE module = LoadLibrary(fileName);
  if (!module) return false;
  auto exported = reinterpret_cast<const void* (*)(DWORD*)>(GetProcAddress(module, "SorvaneVersionResource"));
  DWORD size = 0;
  const void* bytes = exported ? exported(&size) : nullptr;
  if (bytes) block.assign(static_cast<const BYTE*>(bytes), static_cast<const BYTE*>(bytes) + size);
  FreeLibrary(module);
  if (!bytes || block.empty()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return false;
  }
  return true;
}

// Bytes of the texts' second copies, in our character width.
size_t TextCopiesSize(const Node& root) {
  size_t bytes = 0;
  Walk(root, [&](const Node& n) {
    if (IsText(n)) bytes += n.valueLength * sizeof(wchar_t);
    return false;
  });
  return bytes;
}

}  // namespace

bool IsRunningProgram(LPCTSTR fileName) {
  wchar_t own[MAX_PATH] = {};
  GetModuleFileName(nullptr, own, MAX_PATH);
  return fileName && SameName(LastPart(fileName), LastPart(own));
}

std::vector<BYTE> BuildVersionBlock(const VersionResource& r) {
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = VS_FFI_SIGNATURE;
  fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  fixed.dwFileVersionMS = static_cast<DWORD>(r.fileVersion[0]) << 16 | r.fileVersion[1];
  fixed.dwFileVersionLS = static_cast<DWORD>(r.fileVersion[2]) << 16 | r.fileVersion[3];
  fixed.dwProductVersionMS = static_cast<DWORD>(r.productVersion[0]) << 16 | r.productVersion[1];
  fixed.dwProductVersionLS = static_cast<DWORD>(r.productVersion[2]) << 16 | r.productVersion[3];
  fixed.dwFileFlagsMask = 0x3F;
  fixed.dwFileOS = VOS_NT_WINDOWS32;
  fixed.dwFileType = r.fileType;
  static_assert(sizeof fixed == 52, "the fixed information is 52 bytes");

  std::vector<BYTE> out;
  const size_t root = Begin(out, L"VS_VERSION_INFO", sizeof fixed, 0);
  const auto* f = reinterpret_cast<const BYTE*>(&fixed);
  out.insert(out.end(), f, f + sizeof fixed);  // little-endian, as the hosts we run on
  const size_t strings = Begin(out, L"StringFileInfo", 0, 1);
  wchar_t tableKey[16];
  std::swprintf(tableKey, 16, L"%04X%04X", r.language, r.codePage);
  const size_t table = Begin(out, tableKey, 0, 1);
  for (const auto& [name, text] : r.strings) {
    const size_t entry = Begin(out, name, static_cast<WORD>(text.size() + 1), 1);
    PutText(out, text);
    End(out, entry);
  }
  End(out, table);
  End(out, strings);
  const size_t vars = Begin(out, L"VarFileInfo", 0, 1);
  const size_t translation = Begin(out, L"Translation", 4, 0);
  Put16(out, r.language);
  Put16(out, r.codePage);
  End(out, translation);
  End(out, vars);
  End(out, root);
  return out;
}

void RegisterVersionResource(const VersionResource& resource) {
  const std::vector<BYTE> block = BuildVersionBlock(resource);
  RegisterResource(1, RT_VERSION, block.data(), block.size());
}

}  // namespace platform::ui

using platform::ui::Node;

DWORD GetFileVersionInfoSize(LPCTSTR fileName, LPDWORD handle) {
  if (handle) *handle = 0;
  std::vector<BYTE> block;
  Node root;
  if (!platform::ui::ModuleBlock(fileName, block)) return 0;
  if (!platform::ui::Read(block.data(), block.data() + block.size(), root)) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  return static_cast<DWORD>(platform::ui::Align4(root.length) + platform::ui::TextCopiesSize(root));
}

BOOL GetFileVersionInfo(LPCTSTR fileName, DWORD, DWORD length, LPVOID data) {
  std::vector<BYTE> block;
  Node root;
  if (!data || !platform::ui::ModuleBlock(fileName, block)) return FALSE;
  if (!platform::ui::Read(block.data(), block.data() + block.size(), root)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  const size_t copies = platform::ui::Align4(root.length);
  if (length < copies + platform::ui::TextCopiesSize(root)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* out = static_cast<BYTE*>(data);
  std::memcpy(out, block.data(), root.length);
  std::memset(out + root.length, 0, copies - root.length);
  // The texts again, in the program's width, in the order they stand in the block.
  BYTE* next = out + copies;
  platform::ui::Walk(root, [&](const Node& n) {
    if (!platform::ui::IsText(n)) return false;
    for (WORD i = 0; i < n.valueLength; ++i) {
      const wchar_t c = static_cast<wchar_t>(platform::ui::Get16(n.value + 2 * i));
      std::memcpy(next, &c, sizeof c);
      next += sizeof c;
    }
    return false;
  });
  return TRUE;
}

BOOL VerQueryValue(LPCVOID block, LPCTSTR subBlock, LPVOID* buffer, UINT* length) {
  if (!block || !subBlock || !buffer) return FALSE;
  const auto* bytes = static_cast<const BYTE*>(block);
  Node node;
  if (!platform::ui::Read(bytes, bytes + platform::ui::Get16(bytes), node)) return FALSE;
  const Node root = node;
  std::wstring path(subBlock);
  size_t at = 0;
  while (at < path.size()) {
    while (at < path.size() && path[at] == L'\\') ++at;
    if (at == path.size()) break;
    const size_t cut = path.find(L'\\', at);
    const std::wstring part = path.substr(at, cut == std::wstring::npos ? std::wstring::npos : cut - at);
    at = cut == std::wstring::npos ? path.size() : cut;
    bool found = false;
    Node child;
    for (const BYTE* p = node.children; p + 6 <= node.end; p += platform::ui::Align4(child.length)) {
      if (!platform::ui::Read(p, node.end, child)) return FALSE;
      if (platform::ui::SameName(child.key, part)) {
        found = true;
        break;
      }
    }
    if (!found) return FALSE;
    node = child;
  }
  if (!platform::ui::IsText(node)) {
    if (node.valueBytes == 0) return FALSE;
    *buffer = const_cast<BYTE*>(node.value);
    if (length) *length = static_cast<UINT>(node.valueBytes);
    return TRUE;
  }
  // A text: its copy in the program's width, found by counting the texts before it.
  size_t offset = 0;
  platform::ui::Walk(root, [&](const Node& n) {
    if (n.at == node.at) return true;
    if (platform::ui::IsText(n)) offset += n.valueLength * sizeof(wchar_t);
    return false;
  });
  *buffer = const_cast<BYTE*>(bytes) + platform::ui::Align4(root.length) + offset;
  if (length) *length = node.valueLength;
  return TRUE;
}
