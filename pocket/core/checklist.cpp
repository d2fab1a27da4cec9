#include "pocket/core/checklist.h"

#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/line_file.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_vars.h"

CChecklist* pgChecklist = nullptr;

namespace {

bool IsBlankOrTab(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// Calls `onLine` with the type and text of every line of two or more characters until it
// returns false. FALSE when the file cannot be opened.
template <class F>
BOOL ForEachChecklistLine(F onLine) {
  CLineFile in(ChecklistFilePath());
  if (!in.Open(kShareDenyWrite | kModeRead, TRUE)) return FALSE;
  do {
    const CString line = in.ReadLine();
    int type = -1;
    CString text;
    if (ParseChecklistLine(line, type, text) && !onLine(type, text)) break;
  } while (in.GetState() == kLineReading);
  in.Close();
  return TRUE;
}

}  // namespace

CString ChecklistFilePath() { return sgProgramFolder + L"Checklists.txt"; }

BOOL ParseChecklistLine(const CString& line, int& type, CString& text) {
  const int length = line.GetLength();
  if (length < 2) return FALSE;
  const wchar_t first = line[0];
  type = first >= L'0' && first <= L'9' ? first - L'0' : -1;
  int start = 1;
  while (start < length - 1 && (line[start] == L':' || line[start] == L' ')) ++start;
  int end = length;
  while (end > start + 1 && IsBlankOrTab(line[end - 1])) --end;
  text = line.Mid(start, end - start);
  return TRUE;
}

int ChecklistLinkEntry(const CString& text) {
  if (text == L"DlgAltitudes") return 0;
  if (text == L"DlgPolar") return 9;
  if (text == L"DlgDateAndTime") return 35;
  return -1;
}

CChecklist::CChecklist() {
  for (int& link : aiItemLinks) link = -1;
  const BOOL opened = ForEachChecklistLine([this](int type, const CString& text) {
    // Names beyond the store's twenty are dropped.
    if (type == 1 && iNameCount < kChecklistNames) asNames[iNameCount++] = text;
    return true;
  });
  // A file without a single name (empty, damaged, another text encoding) shows no checklist
  // at all; the log says which file it was.
  if (opened && iNameCount == 0) WriteLogLine(L"W: No checklist found in %s\r\n", ChecklistFilePath().GetString());
  gChecklistNames.assign(asNames, asNames + iNameCount);
}

CString CChecklist::Name(int index) const { return index >= 0 && index < iNameCount ? asNames[index] : CString(); }

void CChecklist::LoadForDialog() {
  iItemCount = 0;
  if (iPending < 0) return;
  const CString wanted = Name(iPending);
  bool inSection = false;
  ForEachChecklistLine([&](int type, const CString& text) {
    switch (type) {
      case 1:
        if (inSection) return false;  // the next checklist begins
        inSection = !wanted.IsEmpty() && text == wanted;
        return true;
      case 2:
        if (!inSection) return true;
        if (iItemCount >= kChecklistItems) {
          CString message;
          message.Format(L"Checklist\r\n\r\n'%s'\r\n\r\ncontains to many items!\r\n\r\npocket*Sorvane stores a maximum "
                         L"of %d items per checklist - all additional items will be ignored.",
                         (LPCTSTR)wanted, kChecklistItems);
          CoreMessageBox(message, kMbOk);
          return false;
        }
        asItems[iItemCount] = text;
        aiItemLinks[iItemCount] = -1;
        ++iItemCount;
        return true;
      case 3:
        if (inSection && iItemCount > 0) aiItemLinks[iItemCount - 1] = ChecklistLinkEntry(text);
        return true;
      default:
        return true;
    }
  });
}
