// Paths split into their parts, the special folders of the desktop, folder creation, free
// space, counted texts, line counting and byte order.
#include "Desktop/src/tools/FilePathParts.h"
#include "Desktop/src/tools/SYS.h"
#include "Desktop/src/tools/StdioTools.h"
#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "kernel/free_space.h"

namespace {

using DesktopTools = DesktopFixture;

TEST(FileSpecSplit, PathsSplitIntoDriveFolderNameAndExtension) {
  struct Case {
    std::string path, drive, folder, name, ext, extension;
  } cases[] = {
      {"C:\\Temp\\flight.lxn", "C:", "\\Temp\\", "flight", ".lxn", "lxn"},
      {"flight", "", "", "flight", "", ""},
      {"C:\\a.b\\name.tar.gz", "C:", "\\a.b\\", "name.tar", ".gz", "gz"},
      {"\\\\server\\share\\x.igc", "", "\\\\server\\share\\", "x", ".igc", "igc"},
      {"C:\\Temp\\", "C:", "\\Temp\\", "", "", ""},
      {"C:x.", "C:", "", "x", ".", ""},
  };
  for (const Case& c : cases) {
    FileSpec s(c.path);
    EXPECT_EQ(s.Drive(), c.drive) << c.path;
    EXPECT_EQ(s.Dir(), c.folder) << c.path;
    EXPECT_EQ(s.Name(), c.name) << c.path;
    EXPECT_EQ(s.Ext(), c.ext) << c.path;
    EXPECT_EQ(s.GetExtension(), c.extension) << c.path;
    EXPECT_EQ(s.GetFullPath(), c.path) << c.path;
  }
  FileSpec s("C:\\Temp\\flight.lxn");
  EXPECT_EQ(s.GetPathNoExt(), "C:\\Temp\\flight");
  EXPECT_EQ(s.GetFileName(), "flight.lxn");
  s.SetFileName("D:\\other\\copy.igc");
  EXPECT_EQ(s.GetFullPath(), "C:\\Temp\\copy.igc");
}

TEST_F(DesktopTools, SpecialFoldersComeFromTheDesktopNamespace) {
  struct Case {
    int kind;
    std::string path;
  } cases[] = {
      {FileSpec::kProgramFolder, "C:\\Apps\\Sorvane\\"},
      {FileSpec::kWindows, "C:\\Windows\\"},
      {FileSpec::kSystem, "C:\\Windows\\System32\\"},
      {FileSpec::kTemp, "C:\\Temp\\"},
      {FileSpec::kProgramFiles, "C:\\Program Files\\"},
      {FileSpec::kPersonal, "C:\\Users\\Pilot\\Documents\\"},
      {0, ""},
      {11, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FileSpec(c.kind).GetFullPath(), c.path) << c.kind;
  FileSpec program(FileSpec::kProgramFile);
  EXPECT_EQ(program.Dir(), "\\Apps\\Sorvane\\");
  EXPECT_FALSE(program.GetFileName().empty());
}

TEST_F(DesktopTools, NewTempNamesAreUniqueTildeNamesInTheTempFolder) {
  FileSpec a(FileSpec::kNewTempFile), b(FileSpec::kNewTempFile);
  EXPECT_EQ(a.Dir(), "\\Temp\\");
  EXPECT_EQ(a.Name().substr(0, 1), "~");
  EXPECT_NE(a.GetFullPath(), b.GetFullPath());
  EXPECT_FALSE(a.Exists());
}

TEST_F(DesktopTools, CreateDirectoriesMakesEachFolderAndCountsExistingOnesAsMade) {
  fs::create_directories(c_ / "data");
  EXPECT_EQ(CreateDirectories("C:\\data", "\\a\\b\\"), 1);
  EXPECT_TRUE(fs::is_directory(c_ / "data" / "a" / "b"));
  EXPECT_EQ(CreateDirectories("C:\\data", "a\\b\\c"), 1);
  EXPECT_TRUE(fs::is_directory(c_ / "data" / "a" / "b" / "c"));
  EXPECT_EQ(CreateDirectories("C:\\data", ""), 0);
  EXPECT_EQ(CreateDirectories("C:\\data", "\\"), 0);
  WriteAll(c_ / "data" / "file", "x");
  EXPECT_EQ(CreateDirectories("C:\\data", "file\\sub"), 0);
  EXPECT_TRUE(IsDirectory("C:\\data\\a"));
  EXPECT_FALSE(IsDirectory("C:\\data\\file"));
  EXPECT_TRUE(FileExists("C:\\data\\file"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(DesktopTools, FreeSpaceIsAskedOfTheDriveRootForALetterAndOfThePathOtherwise) {
  platform::SetFreeSpaceOverride(platform::PathNamespace::Desktop, L"C:\\", 5119ull * 1024 + 1023);
  EXPECT_EQ(GetDiskFreeKB("C"), 5119u);
  EXPECT_EQ(GetDiskFreeKB("C:"), 5119u);
  EXPECT_EQ(GetDiskFreeKB("C:\\Temp\\"), 5119u);
  EXPECT_EQ(GetDiskFreeKB("Q:"), 0u);
  platform::ClearFreeSpaceOverrides(platform::PathNamespace::Desktop);
}

TEST_F(DesktopTools, CountingFileCountsEveryReadIncludingTheOneThatFindsTheEnd) {
  WriteAll(c_ / "three.txt", "one\r\ntwo\r\nthree\r\n");
  CCountingStdioFile f;
  ASSERT_TRUE(f.Open(L"C:\\three.txt", CFile::modeRead | CFile::typeText));
  std::string line, all;
  while (f.ReadString(line)) all += line + "|";
  EXPECT_EQ(all, "one|two|three|");
  EXPECT_EQ(f.GetLineCount(), 4);
}

TEST_F(DesktopTools, PrintingIntoATextFileWritesCrLfLineEnds) {
  CStdioFile f;
  ASSERT_TRUE(f.Open(L"C:\\out.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
  EXPECT_EQ(StdioPrintf(f, "A%s%d\n", "XJV", 7), 6);
  f.Close();
  EXPECT_EQ(ReadAll(c_ / "out.txt"), "AXJV7\r\n");
}

TEST_F(DesktopTools, PrintingIntoAFileOpenForReadingThrowsWithTheFileName) {
  WriteAll(c_ / "ro.txt", "x");
  CStdioFile f;
  ASSERT_TRUE(f.Open(L"C:\\ro.txt", CFile::modeRead));
  try {
    StdioPrintf(f, "x\n");
    FAIL() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::genericException);
    EXPECT_EQ(std::wstring(e.m_strFileName), L"C:\\ro.txt");
  }
}

TEST_F(DesktopTools, CountedTextsRoundTripAndAShortFileThrows) {
  {
    CFile f(L"C:\\counted.bin", CFile::modeCreate | CFile::modeWrite);
    WriteCountedText(f, "Hotzenwald");
    WriteCountedText(f, "");
  }
  EXPECT_EQ(ReadAll(c_ / "counted.bin"), std::string("\x0a\0\0\0Hotzenwald\0\0\0\0\0\0", 20));
  CFile f(L"C:\\counted.bin", CFile::modeRead);
  std::string a = "x", b = "x", c;
  ReadCountedText(f, a);
  ReadCountedText(f, b);
  EXPECT_EQ(a, "Hotzenwald");
  EXPECT_EQ(b, "");
  EXPECT_THROW(ReadCountedText(f, c), CFileException);
}

TEST(ByteOrder, SwapsExchangeBytesAndHalves) {
  EXPECT_EQ(SwapBytes16(0x1234), 0x3412);
  EXPECT_EQ(SwapWords32(0x12345678u), 0x56781234u);
}

}  // namespace
