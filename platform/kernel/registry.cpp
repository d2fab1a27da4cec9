#include "kernel/registry.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "kernel/atomic_file.h"
#include "kernel/desktop_folder.h"
#include "kernel/device_folder.h"
#include "kernel/handle.h"
#include "kernel/host_error.h"
#include "kernel/registry_tree.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* kFileName = "registry.txt";

// One namespace's registry: the tree as last saved, reloaded when the namespace's folder
// changes.
class Store {
 public:
  explicit Store(PathNamespace ns) : ns_(ns) {}
  std::mutex lock;
  RegistryTree tree;

  // With `lock` held: makes the tree the one of the current folder.
  DWORD Sync() {
    const fs::path& root = ns_ == PathNamespace::Pocket ? DeviceRoot() : DesktopRoot();
    if (root.empty()) {
      loaded_ = false;
      tree = RegistryTree{};
      return ERROR_PATH_NOT_FOUND;
    }
    fs::path wanted = root / kFileName;
    if (!loaded_ || wanted != file_) Load(wanted);
    return ERROR_SUCCESS;
  }

  // With `lock` held: writes the tree; on failure the tree goes back to the saved file.
  DWORD Save() {
    if (WriteFileAtomically(file_, SerializeRegistry(tree))) return ERROR_SUCCESS;
    int err = errno;
    Load(file_);
    return ErrorFromErrno(err, ErrorSubject::Folder);
  }

 private:
  void Load(const fs::path& file) {
    tree = RegistryTree{};
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ParseRegistry(text, tree, file.string());
    if (ns_ == PathNamespace::Desktop) SeedDesktop();
    file_ = file;
    loaded_ = true;
  }

  void SetTextIfMissing(int root, std::initializer_list<const wchar_t*> path, const wchar_t* name, std::wstring text) {
    RegistryKey* key = &tree.roots[root];
    for (const wchar_t* n : path) {
      auto& slot = key->subkeys[n];
      if (!slot) slot = std::make_unique<RegistryKey>();
      key = slot.get();
    }
    if (key->values.count(name)) return;
    while (text.size() > 3 && text.back() == L'\\') text.pop_back();
    RegistryValue v;
    v.type = REG_SZ;
    v.data.resize((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(v.data.data(), text.c_str(), v.data.size());
    key->values[name] = std::move(v);
  }

  // The values through which desktop programs find the special folders and the system's
  // kind (they are in every desktop's registry).
  void SeedDesktop() {
    const auto shell = {L"Software", L"Microsoft", L"Windows", L"CurrentVersion", L"Explorer", L"Shell Folders"};
    SetTextIfMissing(1, shell, L"Desktop", SpecialFolderPath(SpecialFolder::Desktop));
    SetTextIfMissing(1, shell, L"Favorites", SpecialFolderPath(SpecialFolder::Favorites));
    SetTextIfMissing(1, shell, L"Personal", SpecialFolderPath(SpecialFolder::Personal));
    SetTextIfMissing(1, shell, L"Start Menu", SpecialFolderPath(SpecialFolder::StartMenu));
    SetTextIfMissing(1, shell, L"Programs", SpecialFolderPath(SpecialFolder::Programs));
    // The folders of all users, under the machine's key.
    SetTextIfMissing(2, shell, L"Common Desktop", SpecialFolderPath(SpecialFolder::CommonDesktop));
    SetTextIfMissing(2, shell, L"Common Start Menu", SpecialFolderPath(SpecialFolder::CommonStartMenu));
    SetTextIfMissing(2, shell, L"Common Programs", SpecialFolderPath(SpecialFolder::CommonPrograms));
    SetTextIfMissing(2, {L"Software", L"Microsoft", L"Windows", L"CurrentVersion"}, L"ProgramFilesDir",
                     SpecialFolderPath(SpecialFolder::ProgramFiles));
    SetTextIfMissing(2, {L"SYSTEM", L"CurrentControlSet", L"Control", L"ProductOptions"}, L"ProductType", L"WinNT");
  }

  PathNamespace ns_;
  fs::path file_;
  bool loaded_ = false;
};

Store& StoreOf(PathNamespace ns) {
  static Store* pocket = new Store(PathNamespace::Pocket);
  static Store* desktop = new Store(PathNamespace::Desktop);
  return ns == PathNamespace::Pocket ? *pocket : *desktop;
}

class KeyObject : public KernelObject {
 public:
  PathNamespace ns;
  int root;
  std::vector<std::wstring> names;
};

struct KeyRef {
  PathNamespace ns;
  int root;
  std::vector<std::wstring> names;
};

int RootIndex(HKEY key) {
  uintptr_t v = reinterpret_cast<uintptr_t>(key);
  return (v >= 0x80000000u && v <= 0x80000003u) ? static_cast<int>(v - 0x80000000u) : -1;
}

bool Ref(HKEY key, KeyRef& out) {
  int root = RootIndex(key);
  if (root >= 0) {
    out = {ProcessNamespace(), root, {}};
    return true;
  }
  auto object = LookupHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key));
  if (!object) return false;
  out = {object->ns, object->root, object->names};
  return true;
}

// Appends the names of a subkey path; a leading backslash or an empty name inside is
// malformed. NULL and "" name the key itself.
bool AppendNames(LPCTSTR subKey, std::vector<std::wstring>& names) {
  if (subKey == nullptr || *subKey == 0) return true;
  std::wstring s = subKey;
  if (s[0] == L'\\') return false;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t end = s.find(L'\\', pos);
    if (end == std::wstring::npos) end = s.size();
    if (end == pos) return false;  // an empty name inside the path
    names.push_back(s.substr(pos, end - pos));
    pos = end + 1;
  }
  return true;
}

RegistryKey* Find(Store& store, int root, const std::vector<std::wstring>& names) {
  RegistryKey* key = &store.tree.roots[root];
  for (const auto& n : names) {
    auto it = key->subkeys.find(n);
    if (it == key->subkeys.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}

// Runs `action` on the key with the store locked and synchronised; `action` returns the
// result code. A key that vanished gives ERROR_KEY_DELETED.
template <typename Action>
LONG WithKey(HKEY key, Action action) {
  KeyRef ref;
  if (!Ref(key, ref)) return ERROR_INVALID_HANDLE;
  Store& store = StoreOf(ref.ns);
  std::lock_guard<std::mutex> guard(store.lock);
  if (DWORD err = store.Sync()) return static_cast<LONG>(err);
  RegistryKey* node = Find(store, ref.root, ref.names);
  if (!node) return ERROR_KEY_DELETED;
  return action(store, ref, *node);
}

HKEY NewKeyHandle(const KeyRef& ref) {
  auto object = std::make_shared<KeyObject>();
  object->ns = ref.ns;
  object->root = ref.root;
  object->names = ref.names;
  return reinterpret_cast<HKEY>(RegisterHandle(object));
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Copies value bytes to a caller's buffer with the size rules of the native call.
LONG CopyOut(const RegistryValue& v, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (type) *type = v.type;
  DWORD size = static_cast<DWORD>(v.data.size());
  if (data == nullptr) {
    if (dataSize) *dataSize = size;
    return ERROR_SUCCESS;
  }
  if (dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  DWORD room = *dataSize;
  *dataSize = size;
  if (room < size) return ERROR_MORE_DATA;
  if (size) std::memcpy(data, v.data.data(), size);
  return ERROR_SUCCESS;
}

LONG CopyName(const std::wstring& name, LPTSTR buffer, LPDWORD length) {
  if (buffer == nullptr || length == nullptr) return ERROR_INVALID_PARAMETER;
  if (*length <= name.size()) return ERROR_MORE_DATA;
  std::wmemcpy(buffer, name.c_str(), name.size() + 1);
  *length = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

HKEY RegistryRootOf(PathNamespace ns, HKEY root) {
  int index = RootIndex(root);
  if (index < 0) return nullptr;
  return NewKeyHandle({ns, index, {}});
}

}  // namespace platform

using namespace platform;

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return WithKey(key, [&](Store& store, KeyRef& ref, RegistryKey&) -> LONG {
    if (!AppendNames(subKey, ref.names)) return ERROR_BAD_PATHNAME;
    if (!Find(store, ref.root, ref.names)) return ERROR_FILE_NOT_FOUND;
    *result = NewKeyHandle(ref);
    return ERROR_SUCCESS;
  });
}

LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                    LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return WithKey(key, [&](Store& store, KeyRef& ref, RegistryKey& base) -> LONG {
    size_t first = ref.names.size();
    if (!AppendNames(subKey, ref.names)) return ERROR_BAD_PATHNAME;
    RegistryKey* node = &base;
    bool created = false;
    for (size_t i = first; i < ref.names.size(); ++i) {
      auto& slot = node->subkeys[ref.names[i]];
      if (!slot) {
        slot = std::make_unique<RegistryKey>();
        created = true;
      }
      node = slot.get();
    }
    if (created)
      if (DWORD err = store.Save()) return static_cast<LONG>(err);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewKeyHandle(ref);
    return ERROR_SUCCESS;
  });
}

LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return WithKey(key, [&](Store&, KeyRef&, RegistryKey& node) -> LONG {
    auto it = node.values.find(valueName ? valueName : L"");
    if (it == node.values.end()) return ERROR_FILE_NOT_FOUND;
    return CopyOut(it->second, type, data, dataSize);
  });
}

LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  if (data == nullptr && dataSize > 0) return ERROR_INVALID_PARAMETER;
  return WithKey(key, [&](Store& store, KeyRef&, RegistryKey& node) -> LONG {
    RegistryValue v;
    v.type = type;
    // Text is kept in whole characters; a stray odd byte count cannot be read back anyway.
    DWORD size = IsText(type) ? dataSize - dataSize % sizeof(wchar_t) : dataSize;
    if (size) v.data.assign(data, data + size);
    node.values[valueName ? valueName : L""] = std::move(v);
    return static_cast<LONG>(store.Save());
  });
}

LONG RegDeleteValue(HKEY key, LPCTSTR valueName) {
  return WithKey(key, [&](Store& store, KeyRef&, RegistryKey& node) -> LONG {
    auto it = node.values.find(valueName ? valueName : L"");
    if (it == node.values.end()) return ERROR_FILE_NOT_FOUND;
    node.values.erase(it);
    return static_cast<LONG>(store.Save());
  });
}

LONG RegDeleteKey(HKEY key, LPCTSTR subKey) {
  if (subKey == nullptr || *subKey == 0) return ERROR_INVALID_PARAMETER;
  return WithKey(key, [&](Store& store, KeyRef& ref, RegistryKey& base) -> LONG {
    std::vector<std::wstring> names;
    if (!AppendNames(subKey, names)) return ERROR_BAD_PATHNAME;
    std::wstring last = names.back();
    names.pop_back();
    RegistryKey* parent = &base;
    for (const auto& n : names) {
      auto it = parent->subkeys.find(n);
      if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
      parent = it->second.get();
    }
    auto it = parent->subkeys.find(last);
    if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    if (ref.ns == PathNamespace::Desktop && !it->second->subkeys.empty()) return ERROR_ACCESS_DENIED;
    parent->subkeys.erase(it);
    return static_cast<LONG>(store.Save());
  });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD, LPTSTR keyClass,
                  LPDWORD classLength, LPFILETIME lastWriteTime) {
  return WithKey(key, [&](Store&, KeyRef&, RegistryKey& node) -> LONG {
    if (index >= node.subkeys.size()) return ERROR_NO_MORE_ITEMS;
    auto it = std::next(node.subkeys.begin(), index);
    LONG rc = CopyName(it->first, name, nameLength);
    if (rc != ERROR_SUCCESS) return rc;
    if (keyClass && classLength && *classLength > 0) keyClass[0] = 0;
    if (classLength) *classLength = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
  });
}

LONG RegEnumValue(HKEY key, DWORD index, LPTSTR valueName, LPDWORD valueNameLength, LPDWORD, LPDWORD type,
                  LPBYTE data, LPDWORD dataSize) {
  return WithKey(key, [&](Store&, KeyRef&, RegistryKey& node) -> LONG {
    if (index >= node.values.size()) return ERROR_NO_MORE_ITEMS;
    auto it = std::next(node.values.begin(), index);
    LONG rc = CopyName(it->first, valueName, valueNameLength);
    if (rc != ERROR_SUCCESS) return rc;
    return CopyOut(it->second, type, data, dataSize);
  });
}

LONG RegCloseKey(HKEY key) {
  if (RootIndex(key) >= 0) return ERROR_SUCCESS;
  if (!LookupHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key))) return ERROR_INVALID_HANDLE;
  return CloseHandle(reinterpret_cast<HANDLE>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY key) {
  return WithKey(key, [](Store&, KeyRef&, RegistryKey&) -> LONG { return ERROR_SUCCESS; });
}
