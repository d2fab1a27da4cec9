// The English language library "us.lan": it names its language through two exports and
// carries the resource table; it has no program logic and no state.
#include <cstring>

#include "lang/LanguageLibrary.h"
#include "lang/res/us_strings.h"

#define LAN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr int kEnglishUnitedStates = 1033;  // primary language 9, sublanguage 1
constexpr char kName[] = "English";
}  // namespace

LAN_EXPORT int GetLanguage() { return kEnglishUnitedStates; }

// Writes exactly sizeof "English" = 8 bytes; the caller's buffer must hold at least that.
LAN_EXPORT int GetLanguageName(char* buffer) {
  std::memcpy(buffer, kName, sizeof kName);
  return 1;
}

LAN_EXPORT const LanResourceTable* GetLanResources() { return &kUsResources; }
