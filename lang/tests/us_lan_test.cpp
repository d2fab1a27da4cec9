// us.lan as its loaders see it: a shared object loaded by file name, two exports by name,
// and its resource table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <map>
#include <set>
#include <vector>

#include "kernel/desktop_folder.h"
#include "kernel/dynamic_library.h"
#include "kernel/path_namespace.h"
#include "lang/LanguageLibrary.h"

namespace fs = std::filesystem;

namespace {

class UsLanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() / ("sorvane-lan-" + std::to_string(std::random_device{}()));
    fs::create_directories(scratch_ / "c");
    fs::copy_file(US_LAN, scratch_ / "c" / "us.lan");
    platform::SetDriveFolder(L'C', scratch_ / "c");
    platform::SetProcessNamespace(platform::PathNamespace::Desktop);
    lib_ = LoadLibrary(L"C:\\us.lan");
    ASSERT_NE(lib_, nullptr) << platform::LastLibraryErrorText();
  }
  void TearDown() override {
    if (lib_) FreeLibrary(lib_);
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }
  template <typename Fn>
  Fn Export(const char* name) {
    return reinterpret_cast<Fn>(GetProcAddress(lib_, name));
  }
  const char* String(uint32_t id) {
    auto table = Export<GetLanResourcesFn>(kGetLanResourcesExport)();
    for (uint32_t i = 0; i < table->stringCount; ++i)
      if (table->strings[i].id == id) return table->strings[i].text;
    return nullptr;
  }

  fs::path scratch_;
  HMODULE lib_ = nullptr;
};

TEST_F(UsLanTest, NamesItsLanguageThroughTwoExports) {
  auto getLanguage = Export<GetLanguageFn>(kGetLanguageExport);
  auto getName = Export<GetLanguageNameFn>(kGetLanguageNameExport);
  ASSERT_NE(getLanguage, nullptr);
  ASSERT_NE(getName, nullptr);
  EXPECT_EQ(getLanguage(), 1033);
  EXPECT_EQ(getLanguage() & 0x3FF, 9);
  // Exactly "English" and its zero, whatever the buffer held; nothing behind it.
  char buffer[kLanguageNameBuffer];
  std::memset(buffer, 0x5A, sizeof buffer);
  EXPECT_EQ(getName(buffer), 1);
  EXPECT_EQ(std::memcmp(buffer, "English\0", 8), 0);
  EXPECT_EQ(buffer[8], 0x5A);
  // An 8-byte buffer is enough.
  char exact[8];
  EXPECT_EQ(getName(exact), 1);
  EXPECT_STREQ(exact, "English");
  EXPECT_EQ(GetProcAddress(lib_, "DllMain"), nullptr);
}

TEST_F(UsLanTest, CarriesTheDriverErrorTextsAndTheApplicationTitle) {
  struct Case {
    uint32_t id;
    const char* text;
  } cases[] = {
      {4292, "IO Error:"},
      {4293, "End of file reached."},
      {4294, "Syntax error."},
      {4295, "Unknown file type."},
      {4296, "File is damaged."},
      {4297, "max. length of row exceeded."},
      {4298,
       "This file version is not supported by the programversion in use. Please update to the newest version of "
       "[APPTITLE]."},
      {4299, "Unknown file type."},
      {4300, "Unknown error."},
      {4301, "%s\n in row %d, reason %s"},
      {57344, "Sorvane"},
  };
  for (const auto& c : cases) {
    const char* text = String(c.id);
    ASSERT_NE(text, nullptr) << c.id;
    EXPECT_STREQ(text, c.text) << c.id;
  }
  EXPECT_EQ(String(4666), nullptr);  // beyond the range of the drivers' block
}

TEST_F(UsLanTest, TableIsSortedAndEveryIdOfASharedBlockIsReachable) {
  auto table = Export<GetLanResourcesFn>(kGetLanResourcesExport)();
  ASSERT_NE(table, nullptr);
  for (uint32_t i = 1; i < table->stringCount; ++i) EXPECT_LT(table->strings[i - 1].id, table->strings[i].id);
  for (uint32_t i = 0; i < table->stringCount; ++i) {
    EXPECT_NE(table->strings[i].text, nullptr);
    EXPECT_TRUE(table->strings[i].tag == 1031 || table->strings[i].tag == 2057);
  }
  for (uint32_t id : {128u, 129u, 133u, 57344u, 57345u, 57346u, 61440u, 61445u}) EXPECT_NE(String(id), nullptr) << id;
}

}  // namespace

namespace {

TEST_F(UsLanTest, CarriesTheInstallersTextsApartFromTheHostsUnderItsOwnLanguage) {
  auto table = Export<GetLanResourcesFn>(kGetLanResourcesExport)();
  ASSERT_NE(table->installer, nullptr);
  const LanResourceTable& installer = *table->installer;
  EXPECT_EQ(installer.installer, nullptr);
  auto text = [&](uint32_t id) -> const char* {
    for (uint32_t i = 0; i < installer.stringCount; ++i)
      if (installer.strings[i].id == id) return installer.strings[i].text;
    return nullptr;
  };
  for (uint32_t id = 101; id <= 126; ++id) {
    ASSERT_NE(text(id), nullptr) << id;
    EXPECT_NE(*text(id), '\0') << id;
  }
  EXPECT_STREQ(text(103), "Install");  // the host's 103 is "Ready"
  EXPECT_STREQ(text(4158), "&Cancel");
  for (uint32_t i = 0; i < installer.stringCount; ++i) EXPECT_EQ(installer.strings[i].tag, 1033);
  std::vector<uint32_t> dialogs;
  for (uint32_t i = 0; i < installer.dialogCount; ++i) {
    dialogs.push_back(installer.dialogs[i].id);
    EXPECT_NE(std::string(installer.dialogs[i].caption).find("[ProductName] Setup: "), std::string::npos);
    EXPECT_GT(installer.dialogs[i].itemCount, 0u);
  }
  EXPECT_EQ(dialogs, (std::vector<uint32_t>{129, 130, 131, 132, 133, 134}));
  ASSERT_EQ(installer.dataCount, 1u);
  EXPECT_STREQ(installer.data[0].typeName, "RTF");
  EXPECT_EQ(installer.data[0].id, 134u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(installer.data[0].bytes), 5), "{\\rtf");
}

}  // namespace

namespace {

// The host's inventory: how many of each resource kind the library files under each tag.
TEST_F(UsLanTest, HoldsTheHostsWholeInventory) {
  const LanResourceTable& table = *Export<GetLanResourcesFn>(kGetLanResourcesExport)();
  std::map<uint16_t, std::set<uint32_t>> strings, blocks;
  for (uint32_t i = 0; i < table.stringCount; ++i) {
    strings[table.strings[i].tag].insert(table.strings[i].id);
    blocks[table.strings[i].tag].insert(table.strings[i].id / 16);
  }
  EXPECT_EQ(strings[2057].size(), 649u);
  EXPECT_EQ(blocks[2057].size(), 62u);
  EXPECT_EQ(strings[1031].size(), 716u);
  EXPECT_EQ(blocks[1031].size(), 72u);
  // The ranges' ends as the host knows them.
  for (uint32_t id : {102u, 133u, 20000u, 20036u, 32773u, 33085u, 57345u, 57681u, 58000u, 58060u, 59136u, 59689u,
                      61184u, 61445u})
    EXPECT_TRUE(strings[2057].count(id)) << id;
  for (uint32_t id : {128u, 4096u, 4665u, 16384u, 16657u, 17000u, 17803u, 19000u, 19011u, 57344u, 61440u, 61888u})
    EXPECT_TRUE(strings[1031].count(id)) << id;

  std::map<uint16_t, int> dialogs;
  std::map<uint32_t, std::string> captions;
  for (uint32_t i = 0; i < table.dialogCount; ++i) {
    ++dialogs[table.dialogs[i].tag];
    captions[table.dialogs[i].id] = table.dialogs[i].caption;
  }
  EXPECT_EQ(dialogs[2057], 114);
  EXPECT_EQ(dialogs[1031], 3);
  EXPECT_EQ(captions[179], "Info about [APPTITEL]");
  EXPECT_EQ(captions[187], "[APPTITEL]");
  EXPECT_NE(captions[171].find("[APPTITLE]"), std::string::npos);
  for (uint32_t installerPage : {129u, 132u, 133u, 134u}) EXPECT_FALSE(captions.count(installerPage)) << installerPage;

  std::map<std::pair<uint16_t, std::string>, int> data;
  std::string version;
  for (uint32_t i = 0; i < table.dataCount; ++i) {
    const LanData& d = table.data[i];
    const std::string kind = d.type == kLanNamed ? d.typeName : std::to_string(d.type);
    ++data[{d.tag, kind}];
    EXPECT_GT(d.size, 0u);
    if (d.type == kLanVersion) version.assign(reinterpret_cast<const char*>(d.bytes), d.size);
  }
  const struct {
    uint16_t tag;
    std::string kind;
    int count;
  } kInventory[] = {{2057, "4", 23},  {2057, "241", 13}, {2057, "240", 6}, {2057, "9", 3},  {1031, "9", 1},
                    {2057, "2", 38},  {1031, "2", 6},    {2057, "1", 21},  {1031, "1", 3},  {2057, "12", 15},
                    {1031, "12", 2},  {2057, "3", 7},    {2057, "14", 4},  {2057, "AVI", 1}, {1031, "16", 1}};
  int listed = 0;
  for (const auto& c : kInventory) {
    EXPECT_EQ((data[{c.tag, c.kind}]), c.count) << c.tag << " " << c.kind;
    listed += c.count;
  }
  EXPECT_EQ(listed, static_cast<int>(table.dataCount)) << "nothing beyond the inventory";
  EXPECT_NE(version.find("FileVersion=5, 0, 0, 5112\n"), std::string::npos);
  EXPECT_NE(version.find("ProductVersion=5,0,0,0\n"), std::string::npos);
  EXPECT_NE(version.find("OriginalFilename=Sorvane.exe\n"), std::string::npos);
}

}  // namespace
