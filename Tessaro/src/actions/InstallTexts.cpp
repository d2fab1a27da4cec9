#include "Tessaro/src/actions/InstallTexts.h"

#include "base/codepage.h"
#include "Tessaro/src/LanguageManager.h"

namespace {

const char* BuiltIn(InstallTextId id) {
  switch (id) {
    case kTextDeleteFile: return "L\xf6sche Datei %s";
    case kTextCopyFile: return "Kopiere Datei %s";
    case kTextShortcut: return "Lege Shortcut f\xfcr %s an.";
    case kTextCopyFilePda: return "Kopiere Datei %s auf PDA";
    case kTextReplaceFile:
      return "Die Datei\n\t%s existiert bereits, wollen Sie diese durch\n\t%s ersetzten?";
    case kTextAppRunningPda:
      return "Die zu installierende Anwendung (%s) l\xe4uft auf Ihrem PDA. Bitte beenden Sie diese und starten Sie "
             "die Installation erneut.";
  }
  return "";
}

}  // namespace

// Arguments are inserted as they stand (no printf), so a "%" in a file name is harmless.
std::string InstallText(InstallTextId id, const std::string& first, const std::string& second) {
  const std::wstring loaded = InstallerText(id);
  const std::string format = !loaded.empty() ? platform::WideToAnsi(loaded) : BuiltIn(id);
  std::string out;
  int argument = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += argument == 0 ? first : second;
      ++argument;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}
