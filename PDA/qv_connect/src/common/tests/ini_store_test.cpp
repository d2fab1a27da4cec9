// The settings store: the file's bytes, the parser's rules, item semantics, the glide
// computer's shared file, and a save that fails without losing the old file.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/common/ini_items.h"
#include "PDA/qv_connect/src/common/ini_store.h"
#include "kernel/atomic_file.h"
#include "qv_test_device.h"

namespace {

using qvtest::Utf16;
namespace fs = std::filesystem;

class IniStoreTest : public qvtest::DeviceFolderTest {
 protected:
  void TearDown() override {
    platform::SetAtomicWriteFailureForTests(std::nullopt);
    CloseGlobalIni();
    CSharedIniItem::SetSharedFilePathForTests(CString());
    DeviceFolderTest::TearDown();
  }
  fs::path File() const { return root_ / "qv_Prog" / "qv_conn.ini.txt"; }
  void WriteFile(const std::wstring& text, bool bom = true) {
    qvtest::WriteBytes(File(), (bom ? std::string("\xFF\xFE") : std::string()) + Utf16(text));
  }
  static constexpr const wchar_t* kPath = L"\\qv_Prog\\qv_conn.ini.txt";
};

TEST_F(IniStoreTest, SavedBytesAreTheLaidOutUtf16File) {
  CIniStore store;
  store.SetString(L"common", L"FDR", L"Volkslogger");
  store.SetInt(L"common", L"CAMbaud", 16);
  store.SetInt(L"view_params", L"fview0_colum_0", 40);
  store.SetString(L"common", L"FDR", L"FLARM");  // replaced in place
  ASSERT_TRUE(store.Save(kPath));
  EXPECT_EQ(qvtest::ReadBytes(File()),
            "\xFF\xFE" + Utf16(L"\r\n[common]\r\nFDR=FLARM\r\nCAMbaud=16\r\n\r\n[view_params]\r\nfview0_colum_0=40\r\n"));
}

TEST_F(IniStoreTest, AFileLoadsBackAndSavesToTheSameBytes) {
  WriteFile(L"\r\n[common]\r\nFDR=ZS1\r\nauto_save=1\r\nfdr_name=\r\n\r\n[view_params]\r\nfview1_colum_2=77\r\n");
  const std::string before = qvtest::ReadBytes(File());
  CIniStore store(kPath);
  CString value;
  ASSERT_TRUE(store.GetString(L"common", L"FDR", value));
  EXPECT_EQ(value, CString(L"ZS1"));
  int number = 0;
  ASSERT_TRUE(store.GetInt(L"view_params", L"fview1_colum_2", number));
  EXPECT_EQ(number, 77);
  EXPECT_TRUE(store.GetString(L"common", L"fdr_name", value));
  EXPECT_TRUE(value.IsEmpty());
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(qvtest::ReadBytes(File()), before);
}

TEST_F(IniStoreTest, ParserRules) {
  struct Case {
    const wchar_t* text;
    const wchar_t* key;
    bool found;
    const wchar_t* value;
  };
  const Case cases[] = {
      {L"[s]\r\nkey=   value  \r\n", L"key", true, L"value  "},  // leading blanks dropped, trailing kept
      {L"[s]\r\nkey=", L"key", false, L""},                       // no line end: dropped
      {L"[s]\r\nkey=\r\n", L"key", true, L""},                    // with a line end: empty value
      {L"[s]\r\nkey=last", L"key", true, L"last"},                // a value at the end is kept
      {L"[s]\r\n  ;;key=v\r\n", L"key", true, L"v"},              // skipped only up to the first letter
      {L"[s]\r\nkey =v\r\n", L"key ", true, L"v"},                // a blank before "=" is part of the key
      {L"[s]\r\nKey=v\r\n", L"key", false, L""},                  // names are case-sensitive
      {L"[s]\r\na=b=c\r\n", L"a", true, L"b=c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.text).Str().size());
    CIniStore store;
    store.Parse(c.text);
    CString value = L"unchanged";
    EXPECT_EQ(store.GetString(L"s", c.key, value), c.found);
    EXPECT_EQ(value, CString(c.found ? c.value : L"unchanged"));
  }
}

TEST_F(IniStoreTest, ASectionTwiceInTheFileIsWrittenTwiceWithTheMergedKeys) {
  WriteFile(L"[a]\r\nx=1\r\n[b]\r\ny=2\r\n[a]\r\nz=3\r\n");
  CIniStore store(kPath);
  store.SetString(L"b", L"new", L"n");  // appended at the end of its section
  store.SetString(L"c", L"k", L"v");    // a new section at the end of the file
  EXPECT_EQ(store.Serialize(),
            Utf16(std::wstring(1, 0xFEFF) +
                  L"\r\n[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\nnew=n\r\n\r\n[a]\r\nx=1\r\nz=3\r\n\r\n[c]\r\nk=v\r\n"));
}

TEST_F(IniStoreTest, MissingOrMarkLessFilesGiveNoSettings) {
  CIniStore store;
  EXPECT_EQ(store.Load(kPath), 0);
  WriteFile(L"[common]\r\nFDR=ZS1\r\n", false);
  EXPECT_EQ(store.Load(kPath), 1);  // read, but without the mark it holds nothing
  CString value;
  EXPECT_FALSE(store.GetString(L"common", L"FDR", value));
  EXPECT_FALSE(store.Save(CString()) && store.Path().IsEmpty());
}

TEST_F(IniStoreTest, ItemsReadOnceAndWriteOnlyChanges) {
  WriteFile(L"[common]\r\nnotifyLongOperations=0\r\ntp_file_name=\\qv_Data\\x.txt\r\n");
  ASSERT_TRUE(OpenGlobalIni(kPath));
  CIniIntItem notify(L"common", L"notifyLongOperations", 1);
  CIniIntItem autoSave(L"common", L"auto_save", 0);
  CIniStringItem tpFile(L"common", L"tp_file_name", L"");
  EXPECT_EQ(notify.Get(), 0);
  EXPECT_EQ(autoSave.Get(), 0);
  EXPECT_EQ(tpFile.Get(), CString(L"\\qv_Data\\x.txt"));
  EXPECT_FALSE(autoSave.Set(0));  // the current value: the store is not touched
  int stored = -1;
  EXPECT_FALSE(GetGlobalIni()->GetInt(L"common", L"auto_save", stored));
  EXPECT_TRUE(autoSave.Set(1));
  EXPECT_TRUE(GetGlobalIni()->GetInt(L"common", L"auto_save", stored));
  EXPECT_EQ(stored, 1);
  EXPECT_TRUE(tpFile.Set(L"\\qv_Data\\y.txt"));
  ASSERT_TRUE(CloseGlobalIni());
  EXPECT_EQ(qvtest::ReadBytes(File()),
            "\xFF\xFE" + Utf16(L"\r\n[common]\r\nnotifyLongOperations=0\r\ntp_file_name=\\qv_Data\\y.txt\r\nauto_save=1\r\n"));
}

TEST_F(IniStoreTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
  WriteFile(L"[common]\r\nFDR=ZS1\r\n");
  const std::string before = qvtest::ReadBytes(File());
  ASSERT_TRUE(OpenGlobalIni(kPath));
  CIniStringItem fdr(L"common", L"FDR", L"Volkslogger");
  fdr.Set(L"FLARM");
  platform::SetAtomicWriteFailureForTests(4);  // the disk fills after four bytes
  EXPECT_FALSE(CloseGlobalIni());
  EXPECT_EQ(qvtest::ReadBytes(File()), before);  // neither truncated nor half-written
  for (const auto& entry : fs::directory_iterator(root_ / "qv_Prog"))
    EXPECT_EQ(entry.path().filename(), "qv_conn.ini.txt");  // no temporary left behind
}

TEST_F(IniStoreTest, SharedItemsComeFromTheGlideComputersFile) {
  EXPECT_EQ(CSharedIniItem(L"", L"dist_unit", L"km").Get(), CString(L"km"));  // no file: default
  qvtest::WriteBytes(root_ / "qv_Prog" / "pSorvane.ini.txt",
                     "// pilot_name=commented\r\n"
                     "x\r\n"
                     "pilot_name\r\n"            // matching line without "=": skipped
                     "pilot_name=J. Doe \r\n"
                     "glider_type=LS4=b\n"
                     ">>\n"
                     "logger_name=Filser\n");
  CSharedIniItem::SetSharedFilePathForTests(L"\\qv_Prog\\pSorvane.ini.txt");
  EXPECT_EQ(CSharedIniItem(L"", L"pilot_name", L"").Get(), CString(L"J. Doe "));
  EXPECT_EQ(CSharedIniItem(L"", L"glider_type", L"").Get(), CString(L"LS4=b"));
  EXPECT_EQ(CSharedIniItem(L"", L"logger_name", L"none").Get(), CString(L"none"));  // after ">>"
  std::string value;
  EXPECT_TRUE(FindSharedValue("pilot_name2=x\n", "pilot_name", &value));  // a plain prefix test
  EXPECT_EQ(value, "x");
  EXPECT_FALSE(FindSharedValue(std::string(1030, 'a').append("\nkey=v\n"), "key", &value));  // a long line ends it
}

}  // namespace
