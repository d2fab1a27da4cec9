// The framework's file classes as the desktop library uses them: text-mode line ends,
// positions after reading ahead, and open failures.
#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "mfc/file.h"

namespace {

using TextFiles = DesktopFixture;

TEST_F(TextFiles, PositionsStayTrueAfterReadingLines) {
  WriteAll(c_ / "lines.txt", "first\r\nsecond\nthird");
  CStdioFile f;
  ASSERT_TRUE(f.Open(L"C:\\lines.txt", CFile::modeReadWrite | CFile::typeText));
  std::string line;
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "first");
  EXPECT_EQ(f.GetPosition(), 7u);
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "second");
  EXPECT_EQ(f.GetPosition(), 14u);
  f.WriteString(std::string("X\n"));  // written where reading stopped
  f.SeekToBegin();
  CString wide;
  ASSERT_TRUE(f.ReadString(wide));
  EXPECT_EQ(std::wstring(wide), L"first");
  f.Close();
  EXPECT_EQ(ReadAll(c_ / "lines.txt"), "first\r\nsecond\nX\r\nrd");
}

TEST_F(TextFiles, BinaryModeKeepsBytesAndMissingFilesReportTheirCause) {
  CStdioFile b;
  ASSERT_TRUE(b.Open(L"C:\\bin.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
  b.WriteString(std::string("a\nb"));
  b.Close();
  EXPECT_EQ(ReadAll(c_ / "bin.txt"), "a\nb");
  CFile f;
  CFileException e;
  EXPECT_FALSE(f.Open(L"C:\\nowhere\\x.txt", CFile::modeRead, &e));
  EXPECT_NE(e.m_cause, CFileException::none);
  EXPECT_EQ(std::wstring(e.m_strFileName), L"C:\\nowhere\\x.txt");
  EXPECT_THROW(CFile(L"C:\\missing.txt", CFile::modeRead), CFileException);
  CFile g(L"C:\\bin.txt", CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate);
  EXPECT_EQ(g.GetLength(), 3u);  // not truncated
  g.SeekToEnd();
  g.Write("c", 1);
  g.Close();
  EXPECT_EQ(ReadAll(c_ / "bin.txt"), "a\nbc");
}

}  // namespace
