// What a language library (a shared object named "*.lan") offers its loaders: two plain
// exports that name its language, and its resource table. Loaders look the exports up by
// name after LoadLibrary; the library has no other entry points and keeps no state.
#pragma once

#include <cstdint>

// One string resource. `tag` is the language tag it is filed under (2057 English, United
// Kingdom; 1031 German); ids are unique across the tags of one table, so a loader finds
// every id whatever its tag. Texts are Windows-1252 and zero-terminated.
struct LanString {
  uint16_t tag;
  uint32_t id;
  const char* text;
};

// The texts of one dialog: its caption and the texts of its controls by control id. The
// layout is the loader's own; a library carries what a translation changes.
struct LanDialogItem {
  int32_t id;
  const char* text;
};
struct LanDialog {
  uint16_t tag;
  uint32_t id;
  const char* caption;
  uint32_t itemCount;
  const LanDialogItem* items;
};

// Resource types of LanData, numbered as the desktop's resource types; named types
// ("RTF", "AVI") have type 0 and their name in `typeName`.
enum LanDataType : uint16_t {
  kLanNamed = 0,
  kLanCursor = 1,
  kLanBitmap = 2,
  kLanIcon = 3,
  kLanMenu = 4,
  kLanAccelerator = 9,
  kLanCursorGroup = 12,
  kLanIconGroup = 14,
  kLanVersion = 16,
  kLanDialogInit = 240,
  kLanToolbar = 241,
};

// Any other resource, as bytes: bitmaps and cursors in their file formats, a version block
// as "Name=value" lines, a menu as one item a line (a tab indents a level), RTF as it stands.
struct LanData {
  uint16_t tag;
  uint16_t type;
  const char* typeName;  // for kLanNamed, else nullptr
  uint32_t id;
  const unsigned char* bytes;
  uint32_t size;
};

struct LanResourceTable {
  uint32_t stringCount;
  const LanString* strings;  // ascending by id
  uint32_t dialogCount;
  const LanDialog* dialogs;  // ascending by id
  uint32_t dataCount;
  const LanData* data;
  // The installer's own texts, dialogs and licence in the library's language (the language
  // GetLanguage names), kept apart from the resources above, whose ids are another
  // program's; nullptr when the library has none.
  const LanResourceTable* installer;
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
