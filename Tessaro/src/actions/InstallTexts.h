// The installer's texts that the install steps show, by string-table id. The language
// library may replace them; without one the installer's own (German) texts stand.
#pragma once

#include <string>

enum InstallTextId : unsigned {
  kTextDeleteFile = 104,     // "Lösche Datei %s"
  kTextCopyFile = 105,       // "Kopiere Datei %s"
  kTextShortcut = 107,       // "Lege Shortcut für %s an."
  kTextCopyFilePda = 110,    // "Kopiere Datei %s auf PDA"
  kTextReplaceFile = 114,    // the replace question: target first, source second
  kTextAppRunningPda = 118,  // the device program runs
};

// The text (Windows-1252) with every "%s" replaced by the arguments in turn.
std::string InstallText(InstallTextId id, const std::string& first = {}, const std::string& second = {});
