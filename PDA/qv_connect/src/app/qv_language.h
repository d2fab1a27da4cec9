// The language of the program's texts. The English build registers its texts as they stand;
// the French build (the same program under its second file name) registers French texts under
// the same ids first and shows its dialogs' and menu's texts in French.
#pragma once

#include "base/wintypes.h"

enum class QvLanguage { English, French };

void SetQvLanguage(QvLanguage language);
QvLanguage GetQvLanguage();
// A dialog or menu text in the program's language (the English text when it has no other).
LPCTSTR QvText(LPCTSTR english);
// Registers the string table's texts of the program's language, before the English ones fill
// whatever it does not have.
void RegisterLanguageStrings();
