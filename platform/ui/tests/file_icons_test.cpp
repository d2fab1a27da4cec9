// File icons: the system image list and the icon a path gets in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/last_error.h"
#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "kernel/device_folder.h"
#include "kernel/file_types.h"
#include "kernel/path_namespace.h"
#include "ui/file_icons.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

// Gives each test its own device folder and sets the Pocket namespace, so that a path such as
// \Maps is looked up below root_. The argument test at the end does without the fixture, as it
// needs no folder.
class FileIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter separates the
    // tests within one process. Whatever an earlier process with the same id left there is removed
    // first.
    root_ = fs::temp_directory_path() / ("ui_icons_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    // Makes odd.txt a folder too, for the case where the name suggests a file.
    fs::create_directories(root_ / "Maps" / "odd.txt");
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    ASSERT_TRUE(platform::SetDeviceRoot(root_));
  }
  void TearDown() override {
    // With an error code the removal does not throw, so a failed cleanup cannot fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

// The index starts at -1, so a call that succeeds without filling it in shows up as a wrong icon
// rather than as a plausible 0.
int IconOf(const wchar_t* path, UINT flags = 0) {
  SHFILEINFO info{};
  info.iIcon = -1;
  EXPECT_NE(SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | flags), 0u) << path;
  return info.iIcon;
}

TEST_F(FileIcons, TheSmallListIsSharedAndOutlivesItsUsers) {
  SHFILEINFO info{};
  // With SHGFI_SYSICONINDEX the return value is the image list itself, and the icon's index
  // arrives in info.
  auto list = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfo(L"dummy.txt", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  ASSERT_TRUE(IsImageList(list));
  int cx = 0, cy = 0;
  ImageList_GetIconSize(list, &cx, &cy);
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  EXPECT_EQ(ImageList_GetImageCount(list), kSystemIconCount);
  EXPECT_EQ(info.iIcon, kIconText);
  // An owner that destroys the list it was given must not take it from the others.
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_TRUE(IsImageList(list));
  // Another file type must give the same handle: types differ by index, not by list.
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SHGetFileInfo(L"\\x.exe", 0, &info, sizeof info,
                                                       SHGFI_SYSICONINDEX | SHGFI_SMALLICON)),
            list);
  auto large = reinterpret_cast<HIMAGELIST>(SHGetFileInfo(L"dummy.txt", 0, &info, sizeof info, SHGFI_SYSICONINDEX));
  ASSERT_TRUE(IsImageList(large));
  EXPECT_NE(large, list);
  ImageList_GetIconSize(large, &cx, &cy);
  EXPECT_EQ(cx, 32);
}

TEST_F(FileIcons, FoldersByWhatTheyAreAndFilesByExtension) {
  // Missing files still get an icon from their extension, in either letter case. In \no.dot\name
  // the dot belongs to the folder, so the name has no extension and falls to the document icon.
  const struct {
    const wchar_t* path;
    UINT flags;
    int icon;
  } cases[] = {
      {L"\\Maps", 0, kIconFolder},
      {L"\\Maps", SHGFI_OPENICON, kIconFolderOpen},
      {L"\\Maps\\odd.txt", 0, kIconFolder},  // a folder, whatever its name says
      {L"\\", 0, kIconFolder},
      {L"\\Maps\\missing.TXT", 0, kIconText},
      {L"flight.IGC", 0, kIconFlight},
      {L"\\qv_Prog\\pSorvane.exe", 0, kIconProgram},
      {L"map.png", 0, kIconPicture},
      {L"airspace.cub", 0, kIconDocument},
      {L"\\no.dot\\name", 0, kIconDocument},
  };
  for (const auto& c : cases) EXPECT_EQ(IconOf(c.path, c.flags), c.icon) << c.path;
  SHFILEINFO info{};
  // SHGFI_USEFILEATTRIBUTES makes the given attribute decide instead of the disk, so a name that
  // does not exist counts as a folder.
  SHGetFileInfo(L"nothing", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | SHGFI_DISPLAYNAME | SHGFI_TYPENAME);
  EXPECT_EQ(info.iIcon, kIconFolder);
  EXPECT_STREQ(info.szDisplayName, L"nothing");
  EXPECT_STREQ(info.szTypeName, L"Folder");
}

TEST_F(FileIcons, EveryImageIsItsOwnPictureWithTransparentCorners) {
  HIMAGELIST list = SystemImageList(true);
  std::set<std::string> seen;  // each image's pixel bytes
  for (int i = 0; i < kSystemIconCount; ++i) {
    void* bits = nullptr;
    HBITMAP bitmap = platform::gdi::CreateDib24(16, 16, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 16, 16};
    // On a black ground a transparent pixel stays black, which both the corner check and the ink
    // count rely on.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_TRUE(ImageList_Draw(list, i, dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "image " << i;
    const auto* p = static_cast<const BYTE*>(bits);
    const platform::DibPixels px = platform::gdi::PixelsOf(bitmap);
    // The explicit length keeps zero bytes, which are plentiful on black, from ending the string
    // early.
    const std::string pixels(reinterpret_cast<const char*>(p), size_t(px.stride) * size_t(px.height));
    EXPECT_TRUE(seen.insert(pixels).second) << "image " << i << " repeats another";
    // Counts pixels that are not black; at least 41 of the 256 are needed, so an empty or nearly
    // empty image fails.
    int ink = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ink += GetPixel(dc, x, y) != RGB(0, 0, 0);
    EXPECT_GT(ink, 40) << "image " << i;
    // The bitmap has to leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST(FileIconArguments, BadArgumentsAreRefused) {
  SHFILEINFO info{};
  // Cleared first, so that an error code left by an earlier call cannot satisfy the check.
  SetLastError(0);
  EXPECT_EQ(SHGetFileInfo(nullptr, 0, &info, sizeof info, SHGFI_SYSICONINDEX), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SHGetFileInfo(L"a.txt", 0, nullptr, sizeof info, SHGFI_SYSICONINDEX), 0u);
  EXPECT_EQ(SHGetFileInfo(L"a.txt", 0, &info, sizeof info - 1, SHGFI_SYSICONINDEX), 0u);
}

}  // namespace
