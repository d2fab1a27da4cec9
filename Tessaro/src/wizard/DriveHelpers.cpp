#include "Tessaro/src/wizard/DriveHelpers.h"

#include <cctype>

#include "base/codepage.h"
#include "kernel/desktop_folder.h"

namespace {

std::string RootOf(char letter) { return std::string(1, letter) + ":\\"; }

bool IsOfType(char letter, UINT driveType) {
  return ::GetDriveType(platform::AnsiToWide(RootOf(letter)).c_str()) == driveType;
}

char Lower(char letter) { return static_cast<char>(std::tolower(static_cast<unsigned char>(letter))); }

// The first drive of the kind from `from` up to z, lower case.
std::string FirstFrom(char from, UINT driveType) {
  for (char letter = from; letter >= 'a' && letter <= 'z'; ++letter)
    if (IsOfType(letter, driveType)) return RootOf(letter);
  return "";
}

}  // namespace

std::string FirstDriveOfType(UINT driveType) { return FirstFrom('a', driveType); }

std::string NextDriveOfType(const std::string& root, UINT driveType) {
  if (root.empty()) return "";
  const char letter = Lower(root[0]);
  if (letter < 'a' || letter >= 'z') return "";
  return FirstFrom(static_cast<char>(letter + 1), driveType);
}

void ListFixedDrives(std::vector<std::string>& roots) {
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (IsOfType(letter, DRIVE_FIXED)) roots.push_back(RootOf(letter));
}

std::string FirstFixedDrive(char startLetter) { return FirstFrom(Lower(startLetter), DRIVE_FIXED); }

bool IsCdRomDrive(char letter) { return IsOfType(letter, DRIVE_CDROM); }
