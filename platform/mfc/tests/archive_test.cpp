// The archive: every basic type stores in the native little-endian layout and loads back;
// an archive used the wrong way round, or loading past the end, throws CArchiveException.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel/desktop_folder.h"
#include "kernel/path_namespace.h"
#include "mfc/archive.h"

namespace {

namespace fs = std::filesystem;

class Archive : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("archive_test_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "C");
    ASSERT_TRUE(platform::SetDesktopRoot(root_));
    platform::SetProcessNamespace(platform::PathNamespace::Desktop);
    host_ = root_ / "C" / "archive_test.bin";
  }
  void TearDown() override {
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    fs::remove_all(root_);
  }
  std::string Bytes() const {
    std::ifstream in(host_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root_, host_;
};

TEST_F(Archive, BasicTypesGoOutLittleEndianAndComeBack) {
  {
    CFile f(L"C:\\archive_test.bin", CFile::modeCreate | CFile::modeWrite);
    CArchive out(&f, CArchive::store);
    EXPECT_TRUE(out.IsStoring());
    out << true << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<SHORT>(-2)
        << static_cast<DWORD>(0xDEADBEEF) << static_cast<LONG>(-5) << static_cast<LONGLONG>(-7) << 1.5f << 2.25;
    out.Close();
  }
  const std::string bytes = Bytes();
  ASSERT_EQ(bytes.size(), 1u + 1 + 2 + 2 + 4 + 4 + 8 + 4 + 8);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\xAB\x34\x12", 4));
  EXPECT_EQ(bytes.substr(6, 4), std::string("\xEF\xBE\xAD\xDE", 4));

  CFile f(L"C:\\archive_test.bin", CFile::modeRead);
  CArchive in(&f, CArchive::load);
  bool b = false;
  BYTE by = 0;
  WORD w = 0;
  SHORT sh = 0;
  DWORD dw = 0;
  LONG l = 0;
  LONGLONG ll = 0;
  float fl = 0;
  double d = 0;
  in >> b >> by >> w >> sh >> dw >> l >> ll >> fl >> d;
  EXPECT_TRUE(b);
  EXPECT_EQ(by, 0xAB);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(sh, -2);
  EXPECT_EQ(dw, 0xDEADBEEFu);
  EXPECT_EQ(l, -5);
  EXPECT_EQ(ll, -7);
  EXPECT_EQ(fl, 1.5f);
  EXPECT_EQ(d, 2.25);
  try {
    in >> w;
    ADD_FAILURE() << "read past the end";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
}

TEST_F(Archive, UsedTheWrongWayRoundItThrows) {
  CFile f(L"C:\\archive_test.bin", CFile::modeCreate | CFile::modeReadWrite);
  struct Case {
    UINT mode;
    int cause;
  } cases[] = {{CArchive::load, CArchiveException::readOnly}, {CArchive::store, CArchiveException::writeOnly}};
  for (const Case& c : cases) {
    CArchive archive(&f, c.mode);
    try {
      DWORD value = 1;
      if (c.mode == CArchive::load) archive << value;
      else archive >> value;
      ADD_FAILURE() << c.mode;
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, c.cause);
    }
  }
  EXPECT_EQ(f.GetLength(), 0u) << "nothing was written";
}

}  // namespace
