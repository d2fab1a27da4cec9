#include "pocket/dialogs/flarm_choices.h"

const wchar_t* const kFlarmLevelTexts[kFlarmLevels] = {L"always", L"from level 'low'", L"from level 'important'",
                                                        L"from level 'urgent'"};

CString FlarmBreakText(int milliseconds) {
  CString text;
  if (milliseconds > 60000)
    text.Format(L"%d minutes", milliseconds / 60 / 1000);
  else
    text.Format(L"%d seconds", milliseconds / 1000);
  return text;
}

int FlarmBreakIndex(int milliseconds) {
  for (int i = kFlarmBreaks - 1; i >= 0; --i)
    if (kFlarmBreakMs[i] <= milliseconds) return i;
  return 0;
}
