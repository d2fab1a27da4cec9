// The PC's drives by kind: removable drives for data targets, fixed drives for the search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tessaro/src/wizard/DriveHelpers.h"
#include "kernel/desktop_folder.h"
#include "kernel/path_namespace.h"

namespace {

// A desktop whose drives are only those a test names: letter and kind.
class DriveKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetProcessNamespace(platform::PathNamespace::Desktop);
    ForgetDrives();
  }
  void TearDown() override {
    ForgetDrives();
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
  }
  static void ForgetDrives() {
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
      platform::SetDriveFolder(letter, {});
      platform::SetDriveKind(letter, std::nullopt);
    }
  }
  // `kinds` holds one character per drive letter from A: '.' none, 'f' a mapped drive
  // without a kind (fixed), 'r' removable, 'c' CD-ROM, 'n' network.
  static void Drives(const std::string& kinds) {
    ForgetDrives();
    for (size_t i = 0; i < kinds.size(); ++i) {
      const wchar_t letter = static_cast<wchar_t>(L'A' + i);
      switch (kinds[i]) {
        case 'f': platform::SetDriveFolder(letter, "/nonexistent"); break;
        case 'r': platform::SetDriveKind(letter, DRIVE_REMOVABLE); break;
        case 'c': platform::SetDriveKind(letter, DRIVE_CDROM); break;
        case 'n': platform::SetDriveKind(letter, DRIVE_REMOTE); break;
        default: break;
      }
    }
  }
  static std::vector<std::string> RemovableWalk() {
    std::vector<std::string> roots;
    for (std::string root = FirstDriveOfType(DRIVE_REMOVABLE); !root.empty();
         root = NextDriveOfType(root, DRIVE_REMOVABLE))
      roots.push_back(root);
    return roots;
  }
};

TEST_F(DriveKinds, RemovableDrivesAreWalkedFromAToZInLowerCase) {
  Drives("r.fcrn");
  EXPECT_EQ(RemovableWalk(), (std::vector<std::string>{"a:\\", "e:\\"}));
  Drives("rffffffffffffffffffffffffr");
  EXPECT_EQ(RemovableWalk(), (std::vector<std::string>{"a:\\", "z:\\"}));
}

TEST_F(DriveKinds, WithoutRemovableDrivesTheWalkIsEmpty) {
  Drives("..fcn");
  EXPECT_EQ(FirstDriveOfType(DRIVE_REMOVABLE), "");
  EXPECT_EQ(NextDriveOfType("c:\\", DRIVE_REMOVABLE), "");
}

TEST_F(DriveKinds, NextDriveStartsAfterTheGivenLetterInAnyCase) {
  Drives("r.r.r");
  const struct {
    const char* root;
    const char* next;
  } cases[] = {{"a:\\", "c:\\"}, {"A:\\", "c:\\"}, {"C", "e:\\"}, {"e:\\", ""}, {"z:\\", ""}, {"Z", ""}, {"", ""},
               {"1:\\", ""}};
  for (const auto& c : cases) EXPECT_EQ(NextDriveOfType(c.root, DRIVE_REMOVABLE), c.next) << c.root;
}

TEST_F(DriveKinds, FixedDrivesAreListedInUpperCaseAndFoundFromAStartLetter) {
  Drives("rcf.f");
  std::vector<std::string> roots{"kept"};
  ListFixedDrives(roots);
  EXPECT_EQ(roots, (std::vector<std::string>{"kept", "C:\\", "E:\\"}));  // appended
  EXPECT_EQ(FirstFixedDrive('a'), "c:\\");
  EXPECT_EQ(FirstFixedDrive('D'), "e:\\");
  EXPECT_EQ(FirstFixedDrive('f'), "");
  EXPECT_TRUE(IsCdRomDrive('b'));
  EXPECT_TRUE(IsCdRomDrive('B'));
  EXPECT_FALSE(IsCdRomDrive('c'));
  EXPECT_FALSE(IsCdRomDrive('z'));
}

}  // namespace
