// Switches the user locale for one test and forgets the cached decimal separator and date
// format around it.
#pragma once

#include "Sorvane/src/FileIO/GeoMath.h"
#include "Sorvane/src/FileIO/ValueFormat.h"
#include "base/locale_info.h"

class LocaleScope {
 public:
  explicit LocaleScope(LCID id) {
    platform::SetUserLocale(id);
    Forget();
  }
  ~LocaleScope() {
    platform::SetUserLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT));
    Forget();
  }
  static LCID German() { return MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), SORT_DEFAULT); }

 private:
  static void Forget() {
    ResetDecimalSeparatorCache();
    SetDateFormat("");
    SetTimeFormat("");
  }
};
