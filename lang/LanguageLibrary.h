// What a language library (a shared object named "*.lan") offers its loaders: two plain
// exports that name its language, and its resource table. Loaders look the exports up by
// name after LoadLibrary; the library has no other entry points and keeps no state.
#pragma once

#include <cstdint>

// One string resource. `tag` is the language tag it is filed under (2057 English, United
// Kingdom; 1031 German); ids are unique across tags, so a loader finds every id whatever
// its tag. Texts are Windows-1252 and zero-terminated.
struct LanString {
  uint16_t tag;
  uint32_t id;
  const char* text;
};

struct LanResourceTable {
  uint32_t stringCount;
  const LanString* strings;  // ascending by id
};

extern "C" {
// The library's language identifier (primary language in the low 10 bits).
typedef int (*GetLanguageFn)();
// Copies the language's display name and its terminating zero into `buffer` and returns 1.
// There is no length parameter: the caller provides at least 8 bytes for "English"; loaders
// pass 100.
typedef int (*GetLanguageNameFn)(char* buffer);
// The library's resources.
typedef const LanResourceTable* (*GetLanResourcesFn)();
}

constexpr const char* kGetLanguageExport = "GetLanguage";
constexpr const char* kGetLanguageNameExport = "GetLanguageName";
constexpr const char* kGetLanResourcesExport = "GetLanResources";
// The buffer every loader passes to GetLanguageName.
constexpr int kLanguageNameBuffer = 100;
