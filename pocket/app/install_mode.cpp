/*
 * Copies the program and its companion files from the storage card into \qv_Prog and then asks the
 * program to exit. CopyProgramFromCard hands back an error text, and an empty one means success.
 * RunMemoryCardInstallation turns that result into a log line and a message, and requests the exit
 * in either case.
 */
#include <vector>

#include "base/ticks_time.h"
#include "kernel/file_ops.h"
#include "pocket/app/veltar_app.h"
#include "pocket/core/app_commands.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/file_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/log_file.h"

namespace {

// What goes from the card into \qv_Prog\ besides the program file, in copy order.
std::vector<CString> InstalledFiles() {
  std::vector<CString> files = {L"pSorvane.ini.txt", L"pSorvaneRESET.ini.txt", L"Checklists.txt", L"qv_conn.exe",
                                L"qv_conn.ini.txt",  L"green.wav",             L"yellow.wav",     L"red.wav",
                                L"violation.wav",    L"geardown.wav",          L"fl_traffic.wav"};
  // The two-digit format yields fl_clock01.wav to fl_clock12.wav.
  for (int hour = 1; hour <= 12; ++hour) {
    CString name;
    name.Format(L"fl_clock%02d.wav", hour);
    files.push_back(name);
  }
  for (const wchar_t* name : {L"fl_above.wav", L"fl_below.wav", L"fl_same_level.wav", L"gong.wav"}) files.push_back(name);
  return files;
}

// The first error text of the installation, or the empty text when all went well.
CString CopyProgramFromCard() {
  CString folder, file, parent;
  if (!SplitPath(sgProgramFilePath, folder, file, parent))
    return L"E: Installation from memory card: Unable to split " + sgProgramFilePath + L"\r\n";
  Sleep(100);
  const CString target = L"\\qv_Prog";
  // A folder that exists already is reused, so a repeated installation goes to the same place.
  if (!PathExists(target, TRUE) && !CreateDirectory(target, nullptr))
    return L"E: Installation from memory card: Unable to create directory " + target + L"\r\n";
  if (folder.Right(1) != L"\\") folder += L"\\";
  // The program file goes first; if it fails, neither a shortcut nor a companion file is made.
  CString error = InstallCopyFile(folder + file, target + L"\\" + file);
  if (!error.IsEmpty()) return error;
  error = CreateStartMenuShortcut(target + L"\\" + file);
  // A missing shortcut does not fail the installation: it is logged, and copying goes on.
  if (!error.IsEmpty()) WriteLogLine(L"%s\r\n", (LPCTSTR)error);
  for (const CString& name : InstalledFiles()) {
    error = InstallCopyFile(folder + name, target + L"\\" + name);
    // The first failed copy ends the run, and files copied before it stay in the target folder.
    if (!error.IsEmpty()) return error;
  }
  return CString();
}

}  // namespace

void RunMemoryCardInstallation(CWnd* mainWindow) {
  CoreMessageBox(L"pocket*Sorvane is now installed from the memory card into the main memory.", kMbOk);
  const CString error = CopyProgramFromCard();
  if (!error.IsEmpty()) {
    WriteLogLine(L"%s", (LPCTSTR)error);
    CoreMessageBox(L"The installation from the memory card failed. Please read the log file " + sgProgramFolder +
                       L"Log.txt.",
                   kMbOk);
  } else {
    CoreMessageBox(L"pocket*Sorvane has been installed from the memory card. Please start it again from the start "
                   L"menu.",
                   kMbOk);
  }
  // Posted, not sent, so this function returns before the exit command is handled.
  if (mainWindow != nullptr) mainWindow->PostMessage(WM_COMMAND, kCommandAppExit, 0);
}
