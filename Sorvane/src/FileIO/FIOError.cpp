/*
 * Turns text ids and error codes into messages and shows them. A lookup asks the installed source
 * first, then the built-in table, and yields an empty text when neither knows the id. FIO_Error
 * joins a prefix, the text for its code, the row and the reason through a frame text. The box
 * functions convert the finished text to wide characters and show it under the application's
 * title.
 */
#include "Sorvane/src/FileIO/FIOError.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "base/codepage.h"
#include "ui/list_view.h"
#include "ui/message_box.h"

namespace {

const std::map<int, std::string>& BuiltIn() {
  static const std::map<int, std::string> table = {
      {4292, "IO Error:"},
      {4293, "End of file reached."},
      {4294, "Syntax error."},
      {4295, "Unknown file type."},
      {4296, "File is damaged."},
      {4297, "max. length of row exceeded."},
      {4298, "This file version is not supported by the programversion in use. Please update to the newest "
             "version of [APPTITLE]."},
      {4299, "Unknown file type."},
      {4300, "Unknown error."},
      {4301, "%s\n in row %d, reason %s"},
      {57344, "Sorvane"},
  };
  return table;
}

// Shared by the whole process; while it is empty, only the built-in table answers.
std::function<bool(int, std::string&)> gSource;

std::string ReplaceAppTitle(std::string text) {
  const std::string key = "[APPTITLE]";
  std::string title = LoadResString(IDS_APPTITLE);
  // The search resumes behind the inserted title, so a title that itself contains the key cannot
  // cause an endless loop.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + title.size()))
    text.replace(at, key.size(), title);
  return text;
}

// Codes -1 to -7 map to 4293 to 4299, so -3 gives 4292 + 3 = 4295; 0 and other codes give the
// unknown-error text.
int CodeTextId(int code) { return code >= -7 && code <= -1 ? 4292 - code : 4300; }

int Box(const std::string& text, unsigned type) {
  std::wstring caption = platform::AnsiToWide(LoadResString(IDS_APPTITLE));
  return MessageBox(nullptr, platform::AnsiToWide(text).c_str(), caption.c_str(), type);
}

}  // namespace

void SetResStringSource(std::function<bool(int, std::string&)> source) { gSource = std::move(source); }

bool LoadResStringTo(int id, std::string& text) {
  if (gSource && gSource(id, text)) return true;
  auto it = BuiltIn().find(id);
  if (it == BuiltIn().end()) {
    // Drops whatever a source that returned false may have written.
    text.clear();
    return false;
  }
  text = it->second;
  return true;
}

std::string LoadResString(int id) {
  std::string text;
  LoadResStringTo(id, text);
  return text;
}

std::string LoadResStringApp(int id) { return ReplaceAppTitle(LoadResString(id)); }

int LoadResStringBuf(int id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string text = LoadResString(id);
  // One byte is kept for the terminator: a size of 5 cuts "Sorvane" to "Sorv" and returns 4.
  int n = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

void LoadResColumnTitle(int id, CString& text, LVCOLUMN& column) {
  text = CString(platform::AnsiToWide(LoadResString(id)));
  // The column points into the buffer of text, so text must stay alive and unchanged until the
  // column has been used.
  column.pszText = const_cast<LPTSTR>(text.GetString());
  column.cchTextMax = text.GetLength();
}

std::string FIO_Error::GetMessage() const {
  std::string codeText = LoadResString(CodeTextId(code));
  if (code == FIO_ERR_VERSION) codeText = ReplaceAppTitle(codeText);
  std::string head = LoadResString(IDS_FIO_PREFIX) + codeText;
  std::string frame = LoadResString(IDS_FIO_FRAME);
  // The frame takes the text, the row and the reason; it comes from our own resources.
  int n = std::snprintf(nullptr, 0, frame.c_str(), head.c_str(), row, reason.c_str());
  // One byte more than the measured length, for the terminator that snprintf writes; the resize
  // below removes it. A failed measurement gives an empty message.
  std::string out(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::snprintf(out.data(), out.size(), frame.c_str(), head.c_str(), row, reason.c_str());
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

void FIO_Error::ShowMessage(const std::string& context) const {
  Box(context + " - " + GetMessage(), MB_OK | MB_ICONSTOP);
}

int ResMessageBox(int id, unsigned type) { return Box(LoadResStringApp(id), type); }

int ResMessageBoxFmt(int id, int argument, unsigned type) {
  char buf[1024];
  // The text must hold one integer directive; a result longer than 1023 characters is cut.
  std::snprintf(buf, sizeof buf, LoadResStringApp(id).c_str(), argument);
  return Box(buf, type);
}

int ResMessageBoxFmt(int id, const std::string& argument, unsigned type) {
  char buf[1024];
  // Here the directive in the text must be %s, with the same limit on length.
  std::snprintf(buf, sizeof buf, LoadResStringApp(id).c_str(), argument.c_str());
  return Box(buf, type);
}

int AppErrorBox(const std::string& text) { return Box(text, MB_OK | MB_ICONSTOP); }
