#include "base/locale_info.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "base/codepage.h"
#include "base/last_error.h"

namespace {

platform::LocaleData EnglishUnitedStates() {
  platform::LocaleData d;
  d.id = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT);
  d.language = L"English (United States)";
  d.englishLanguage = L"English";
  d.nativeLanguage = L"English";
  d.country = L"United States";
  d.decimal = L".";
  d.thousand = L",";
  d.dateSeparator = L"/";
  d.timeSeparator = L":";
  d.shortDate = L"M/d/yyyy";
  d.longDate = L"dddd, MMMM d, yyyy";
  d.timeFormat = L"h:mm:ss tt";
  d.dateOrder = L"0";
  d.clock = L"0";
  d.am = L"AM";
  d.pm = L"PM";
  d.dayNames = {L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday", L"Sunday"};
  d.abbrevDayNames = {L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat", L"Sun"};
  d.monthNames = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                  L"July",    L"August",   L"September", L"October", L"November", L"December"};
  d.abbrevMonthNames = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                        L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
  return d;
}

platform::LocaleData GermanGermany() {
  platform::LocaleData d;
  d.id = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), SORT_DEFAULT);
  d.language = L"German (Germany)";
  d.englishLanguage = L"German";
  d.nativeLanguage = L"Deutsch";
  d.country = L"Germany";
  d.decimal = L",";
  d.thousand = L".";
  d.dateSeparator = L".";
  d.timeSeparator = L":";
  d.shortDate = L"dd.MM.yyyy";
  d.longDate = L"dddd, d. MMMM yyyy";
  d.timeFormat = L"HH:mm:ss";
  d.dateOrder = L"1";
  d.clock = L"1";
  d.dayNames = {L"Montag", L"Dienstag", L"Mittwoch", L"Donnerstag", L"Freitag", L"Samstag", L"Sonntag"};
  d.abbrevDayNames = {L"Mo", L"Di", L"Mi", L"Do", L"Fr", L"Sa", L"So"};
  d.monthNames = {L"Januar", L"Februar", L"M\u00e4rz",  L"April",   L"Mai",      L"Juni",
                  L"Juli",   L"August",  L"September", L"Oktober", L"November", L"Dezember"};
  d.abbrevMonthNames = {L"Jan", L"Feb", L"M\u00e4r", L"Apr", L"Mai", L"Jun",
                        L"Jul", L"Aug", L"Sep",      L"Okt", L"Nov", L"Dez"};
  return d;
}

platform::LocaleData FrenchFrance() {
  platform::LocaleData d;
  d.id = MAKELCID(MAKELANGID(LANG_FRENCH, SUBLANG_DEFAULT), SORT_DEFAULT);
  d.language = L"French (France)";
  d.englishLanguage = L"French";
  d.nativeLanguage = L"Fran\u00e7ais";
  d.country = L"France";
  d.decimal = L",";
  d.thousand = L"\u00a0";
  d.dateSeparator = L"/";
  d.timeSeparator = L":";
  d.shortDate = L"dd/MM/yyyy";
  d.longDate = L"dddd d MMMM yyyy";
  d.timeFormat = L"HH:mm:ss";
  d.dateOrder = L"1";
  d.clock = L"1";
  d.dayNames = {L"lundi", L"mardi", L"mercredi", L"jeudi", L"vendredi", L"samedi", L"dimanche"};
  d.abbrevDayNames = {L"lun.", L"mar.", L"mer.", L"jeu.", L"ven.", L"sam.", L"dim."};
  d.monthNames = {L"janvier", L"f\u00e9vrier", L"mars",      L"avril",   L"mai",      L"juin",
                  L"juillet", L"ao\u00fbt",    L"septembre", L"octobre", L"novembre", L"d\u00e9cembre"};
  d.abbrevMonthNames = {L"janv.", L"f\u00e9vr.", L"mars", L"avr.", L"mai",  L"juin",
                        L"juil.", L"ao\u00fbt",  L"sept.", L"oct.", L"nov.", L"d\u00e9c."};
  return d;
}

struct Registry {
  std::mutex lock;
  std::vector<platform::LocaleData> locales{EnglishUnitedStates(), GermanGermany(), FrenchFrance()};
  LCID user = 0x0409;
  LCID system = 0x0409;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Finds the locale an id stands for; the registry lock must be held.
const platform::LocaleData* Find(Registry& r, LCID id) {
  if (id == LOCALE_USER_DEFAULT || id == LOCALE_NEUTRAL) id = r.user;
  if (id == LOCALE_SYSTEM_DEFAULT) id = r.system;
  LANGID lang = LANGIDFROMLCID(id);
  for (const auto& d : r.locales) {
    if (LANGIDFROMLCID(d.id) == lang) return &d;
  }
  if (SUBLANGID(lang) == SUBLANG_NEUTRAL || SUBLANGID(lang) == SUBLANG_DEFAULT) {
    for (const auto& d : r.locales) {
      if (PRIMARYLANGID(d.id) == PRIMARYLANGID(lang)) return &d;
    }
  }
  return nullptr;
}

std::optional<std::wstring> Value(const platform::LocaleData& d, LCTYPE type) {
  if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7) return d.dayNames[type - LOCALE_SDAYNAME1];
  if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7) {
    return d.abbrevDayNames[type - LOCALE_SABBREVDAYNAME1];
  }
  if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12) return d.monthNames[type - LOCALE_SMONTHNAME1];
  if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12) {
    return d.abbrevMonthNames[type - LOCALE_SABBREVMONTHNAME1];
  }
  switch (type) {
    case LOCALE_SLANGUAGE: return d.language;
    case LOCALE_SENGLANGUAGE: return d.englishLanguage;
    case LOCALE_SNATIVELANGNAME: return d.nativeLanguage;
    case LOCALE_SCOUNTRY: return d.country;
    case LOCALE_SDECIMAL: return d.decimal;
    case LOCALE_STHOUSAND: return d.thousand;
    case LOCALE_SDATE: return d.dateSeparator;
    case LOCALE_STIME: return d.timeSeparator;
    case LOCALE_SSHORTDATE: return d.shortDate;
    case LOCALE_SLONGDATE: return d.longDate;
    case LOCALE_STIMEFORMAT: return d.timeFormat;
    case LOCALE_IDATE: return d.dateOrder;
    case LOCALE_ITIME: return d.clock;
    case LOCALE_S1159: return d.am;
    case LOCALE_S2359: return d.pm;
    case LOCALE_IDEFAULTANSICODEPAGE: return std::wstring(L"1252");
    default: return std::nullopt;
  }
}

// Looks the value up, or sets the last error and answers nothing.
std::optional<std::wstring> Lookup(LCID locale, LCTYPE type) {
  type &= ~static_cast<LCTYPE>(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP);
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  const platform::LocaleData* d = Find(r, locale);
  if (d == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  std::optional<std::wstring> v = Value(*d, type);
  if (!v) SetLastError(ERROR_INVALID_FLAGS);
  return v;
}

template <class Ch>
int CopyOut(const std::basic_string<Ch>& value, Ch* out, int size) {
  int needed = static_cast<int>(value.size()) + 1;
  if (size < 0 || (size > 0 && out == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (size == 0) return needed;
  if (needed > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, value.c_str(), static_cast<size_t>(needed) * sizeof(Ch));
  return needed;
}

}  // namespace

int GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
  std::optional<std::wstring> v = Lookup(Locale, LCType);
  return v ? CopyOut(*v, lpLCData, cchData) : 0;
}

int GetLocaleInfo(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
  return GetLocaleInfoW(Locale, LCType, lpLCData, cchData);
}

int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData) {
  std::optional<std::wstring> v = Lookup(Locale, LCType);
  return v ? CopyOut(platform::WideToAnsi(*v), lpLCData, cchData) : 0;
}

LCID GetUserDefaultLCID() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.user;
}

LCID GetSystemDefaultLCID() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.system;
}

LANGID GetUserDefaultLangID() { return LANGIDFROMLCID(GetUserDefaultLCID()); }
LANGID GetSystemDefaultLangID() { return LANGIDFROMLCID(GetSystemDefaultLCID()); }

namespace platform {

void RegisterLocale(const LocaleData& data) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  for (auto& d : r.locales) {
    if (d.id == data.id) {
      d = data;
      return;
    }
  }
  r.locales.push_back(data);
}

bool SetUserLocale(LCID id) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  const LocaleData* d = Find(r, id);
  if (d == nullptr) return false;
  r.user = d->id;
  return true;
}

bool SetSystemLocale(LCID id) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  const LocaleData* d = Find(r, id);
  if (d == nullptr) return false;
  r.system = d->id;
  return true;
}

}  // namespace platform
