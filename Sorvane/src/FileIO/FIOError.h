// The desktop drivers' exception for file-format errors, thrown by value out of the FIO_
// exports, and the resource texts the drivers show.
#pragma once

#include <functional>
#include <string>

#include "base/cstring.h"

struct LVCOLUMN;

enum FIOErrorCode {
  FIO_ERR_EOF = -1,
  FIO_ERR_SYNTAX = -2,
  FIO_ERR_FILETYPE = -3,
  FIO_ERR_DAMAGED = -4,
  FIO_ERR_ROWLENGTH = -5,
  FIO_ERR_VERSION = -6,
  FIO_ERR_UNKNOWN_TYPE = -7,
};

class FIO_Error {
 public:
  FIO_Error(int code, const std::string& reason, int row = 0, int extra = 0)
      : reason(reason), row(row), code(code), extra(extra) {}
  // "IO Error:<code text>\n in row <row>, reason <reason>".
  std::string GetMessage() const;
  // Stop box: the context, " - ", the full message.
  void ShowMessage(const std::string& context) const;

  std::string reason;
  int row;
  int code;
  int extra;
};

// String ids of the texts.
constexpr int IDS_FIO_PREFIX = 4292;
constexpr int IDS_FIO_FRAME = 4301;
constexpr int IDS_APPTITLE = 57344;

// Where strings come from: the host's resources and its language library. Without a source
// (or for an id it lacks) the library's built-in English texts answer.
void SetResStringSource(std::function<bool(int id, std::string& text)> source);

std::string LoadResString(int id);
// With every "[APPTITLE]" replaced by string 57344.
std::string LoadResStringApp(int id);
bool LoadResStringTo(int id, std::string& text);
// The number of characters copied (cut to the buffer, always terminated).
int LoadResStringBuf(int id, char* buffer, int size);
// Loads a list-view column title into `text` and points the column record at it.
void LoadResColumnTitle(int id, CString& text, LVCOLUMN& column);
int ResMessageBox(int id, unsigned type);
int ResMessageBoxFmt(int id, int argument, unsigned type);
int ResMessageBoxFmt(int id, const std::string& argument, unsigned type);
// Error box (stop icon, OK) with the application's title; the box's answer.
int AppErrorBox(const std::string& text);
