#include "Tessaro/src/InstDoc.h"

#include <gtest/gtest.h>

#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "Tessaro/src/XmlDocument.h"

namespace {

class InstallDocTest : public DesktopFixture {
 protected:
  // Loads a document made of the given InstallDocument children.
  bool LoadBody(const std::string& body) {
    WriteAll(c_ / "Apps" / "Sorvane" / "installer.xml",
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<InstallDocument>\r\n" + body +
                 "</InstallDocument>\r\n");
    return doc_.Load("C:\\Apps\\Sorvane\\installer.xml");
  }
  InstallAction OnlyAction(const std::string& actionXml) {
    EXPECT_TRUE(LoadBody(actionXml));
    EXPECT_EQ(doc_.actions.size(), 1u);
    return doc_.actions.empty() ? InstallAction{} : doc_.actions[0];
  }
  std::vector<std::string> Names(ActionList list) const {
    std::vector<std::string> out;
    for (const auto& a : doc_.List(list)) out.push_back(a.srcName);
    return out;
  }

  CInstDoc doc_;
};

TEST_F(InstallDocTest, DocumentValuesAndDefaults) {
  ASSERT_TRUE(LoadBody(
      "<unknown>x</unknown><version>5.0</version><productName>Sorvane</productName>"
      "<productName>second</productName><defPath>@FS_PRGFOLDER@\\Sorvane</defPath>"
      "<keyFile>@FS_APPDIR@\\Sorvane.exe</keyFile><keyFilePDA>pSorvane.exe</keyFilePDA><defLanguage>12</defLanguage>"));
  EXPECT_EQ(doc_.productName, "Sorvane");  // the first child of a name counts
  EXPECT_EQ(doc_.version, "5.0");
  EXPECT_EQ(doc_.buildNr, "");
  EXPECT_EQ(doc_.language, 12);
  EXPECT_TRUE(doc_.actions.empty());
  EXPECT_FALSE(doc_.HasPCActions());
  EXPECT_FALSE(doc_.HasPDAActions());
  EXPECT_EQ(doc_.GetDefPath(false), "@FS_PRGFOLDER@\\Sorvane");
  EXPECT_EQ(doc_.GetDefPath(true), "C:\\Program Files\\Sorvane");
  doc_.SetAppDir("D:\\Target");
  EXPECT_EQ(doc_.GetAppDir(), "D:\\Target\\");
  EXPECT_EQ(doc_.GetKeyFile(), "D:\\Target\\Sorvane.exe");
  doc_.SetAppDir("");
  EXPECT_EQ(doc_.GetAppDir(), "");
}

TEST_F(InstallDocTest, LanguageOfZeroOrBelowKeepsTheSystemLanguage) {
  const uint16_t system = CInstDoc().language;
  for (const char* text : {"0", "-3", "abc", ""}) {
    CInstDoc fresh;
    doc_ = fresh;
    ASSERT_TRUE(LoadBody(std::string("<defLanguage>") + text + "</defLanguage>"));
    EXPECT_EQ(doc_.language, system) << text;
  }
}

TEST_F(InstallDocTest, ActionFieldsAsTheDocumentWritesThem) {
  struct Case {
    const char* xml;
    void (*check)(const InstallAction&);
  } cases[] = {
      {"<Action actionType=\"1\" destType=\"1\"><destPath /><srcPath></srcPath></Action>",
       [](const InstallAction& a) {
         EXPECT_EQ(a.destPath, "@FS_APPDIR@\\");
         EXPECT_EQ(a.srcPath, "@TMP_INST@\\");
       }},
      {"<Action actionType=\"1\" destType=\"1\"><destPath>Sub</destPath><srcPath>X\\</srcPath></Action>",
       [](const InstallAction& a) {
         EXPECT_EQ(a.destPath, "Sub\\");
         EXPECT_EQ(a.srcPath, "X\\");
       }},
      {"<Action actionType=\"1\" destType=\"1\"><srcName>a</srcName></Action>",
       [](const InstallAction& a) {
         EXPECT_EQ(a.destPath, "");
         EXPECT_EQ(a.srcPath, "");
         EXPECT_EQ(a.sizeByte, -1);
         EXPECT_EQ(a.override, 0);
         EXPECT_FALSE(a.forAllUsers);
       }},
      // Missing attributes read as 0: never executed, and counted as a device action.
      {"<Action><srcName>a</srcName></Action>",
       [](const InstallAction& a) {
         EXPECT_EQ(a.actionType, 0);
         EXPECT_EQ(a.destType, 0);
       }},
      {"<Action actionType=\" +5x\" destType=\"2\"><hive>hkey_current_user</hive><type>REG_DWORD_LITTLE_ENDIAN</type>"
       "<language>-4</language><forAllUsers>2</forAllUsers></Action>",
       [](const InstallAction& a) {
         EXPECT_EQ(a.actionType, 5);
         EXPECT_EQ(a.hive, HKEY_LOCAL_MACHINE);  // the comparison is case-sensitive
         EXPECT_EQ(a.type, REG_DWORD);
         EXPECT_EQ(a.language, 0);
         EXPECT_FALSE(a.forAllUsers);
       }},
      // Children in any order; values with entities and CDATA.
      {"<Action actionType=\"5\" destType=\"2\"><value><![CDATA[a<b]]></value><type>REG_MULTI_SZ</type>"
       "<subKey>Path</subKey><key>Software\\A &amp; B</key><hive>HKEY_USERS</hive><forAllUsers>1</forAllUsers>"
       "<sizeByte>1234</sizeByte><override>3</override><language>9</language><targetDevice>4</targetDevice>"
       "<targetArchitecture>ARM</targetArchitecture><todayName>T</todayName><processname>p.dll</processname>"
       "<functionname>F</functionname><section>S</section><destName>d</destName></Action>",
       [](const InstallAction& a) {
         EXPECT_EQ(a.value, "a<b");
         EXPECT_EQ(a.type, REG_MULTI_SZ);
         EXPECT_EQ(a.subKey, "Path");
         EXPECT_EQ(a.key, "Software\\A & B");
         EXPECT_EQ(a.hive, HKEY_USERS);
         EXPECT_TRUE(a.forAllUsers);
         EXPECT_EQ(a.sizeByte, 1234);
         EXPECT_EQ(a.GetSize("C:\\nothing"), 1234);
         EXPECT_EQ(a.override, 3);
         EXPECT_EQ(a.language, 9);
         EXPECT_EQ(a.targetDevice, "4");
         EXPECT_EQ(a.targetArchitecture, "ARM");
         EXPECT_EQ(a.todayName, "T");
         EXPECT_EQ(a.processname, "p.dll");
         EXPECT_EQ(a.functionname, "F");
         EXPECT_EQ(a.section, "S");
         EXPECT_EQ(a.destName, "d");
       }},
      {"<Action actionType=\"5\" destType=\"2\"><type>REG_sz</type><hive>HKEY_CLASSES_ROOT</hive></Action>",
       [](const InstallAction& a) {
         EXPECT_EQ(a.type, REG_NONE);
         EXPECT_EQ(a.hive, HKEY_CLASSES_ROOT);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    doc_ = CInstDoc();
    c.check(OnlyAction(c.xml));
  }
}

TEST_F(InstallDocTest, RootNameIsNotRequiredButAnElementIs) {
  WriteAll(c_ / "other.xml", "<Other><productName>P</productName><Action actionType=\"2\"/></Other>");
  ASSERT_TRUE(doc_.Load("C:\\other.xml"));
  EXPECT_EQ(doc_.productName, "P");
  EXPECT_EQ(doc_.actions.size(), 1u);
  for (const char* text : {"", "   ", "<!-- nothing -->", "<InstallDocument><Action>"}) {
    CInstDoc doc;
    WriteAll(c_ / "bad.xml", text);
    EXPECT_FALSE(doc.Load("C:\\bad.xml")) << text;
  }
  EXPECT_FALSE(CInstDoc().Load("C:\\missing.xml"));
}

TEST_F(InstallDocTest, WildcardsBecomeOneActionPerFileAndSkipFolders) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.dat"}) WriteAll(c_ / "Apps" / "Sorvane" / "set" / name, name);
  fs::create_directories(c_ / "Apps" / "Sorvane" / "set" / "folder.txt");
  fs::create_directories(c_ / "Apps" / "Sorvane" / "set" / "sub");
  ASSERT_TRUE(LoadBody(
      "<Action actionType=\"1\" destType=\"1\"><srcPath>@TMP_INST@\\set</srcPath><srcName>*.txt</srcName>"
      "<destPath /></Action>"
      "<Action actionType=\"1\" destType=\"1\"><srcPath>@TMP_INST@\\set</srcPath><srcName>*.*</srcName>"
      "<destPath /><destName>fixed.txt</destName></Action>"
      "<Action actionType=\"1\" destType=\"1\"><srcPath>@TMP_INST@\\set</srcPath><srcName>*.none</srcName></Action>"
      "<Action actionType=\"1\" destType=\"1\"><srcPath>@TMP_INST@\\set</srcPath><srcName>sub</srcName></Action>"
      "<Action actionType=\"5\" destType=\"2\"><key>k</key></Action>"));
  std::multiset<std::string> masked, all;
  size_t i = 0;
  for (; i < doc_.actions.size() && doc_.actions[i].destName != "fixed.txt"; ++i) {
    const auto& a = doc_.actions[i];
    EXPECT_EQ(a.srcPath, "C:\\Apps\\Sorvane\\set\\");
    EXPECT_EQ(a.destName, a.srcName);
    masked.insert(a.srcName);
  }
  EXPECT_EQ(masked, (std::multiset<std::string>{"a.txt", "b.txt", "c.txt"}));
  for (; i < doc_.actions.size() && doc_.actions[i].destName == "fixed.txt"; ++i) all.insert(doc_.actions[i].srcName);
  // A fixed target name is kept for every file; folders never become actions.
  EXPECT_EQ(all, (std::multiset<std::string>{"a.txt", "b.txt", "c.txt", "d.dat"}));
  ASSERT_EQ(doc_.actions.size(), i + 3);
  EXPECT_EQ(doc_.actions[i].srcName, "*.none");  // nothing found: the action as written
  EXPECT_EQ(doc_.actions[i].srcPath, "@TMP_INST@\\set\\");
  EXPECT_EQ(doc_.actions[i + 1].srcName, "sub");  // only a folder matched
  EXPECT_EQ(doc_.actions[i + 2].key, "k");
}

TEST_F(InstallDocTest, ActionListsFollowLanguageDeviceAndArchitecture) {
  ASSERT_TRUE(LoadBody(
      "<defLanguage>9</defLanguage>"
      "<Action actionType=\"1\" destType=\"1\"><srcName>pc-all</srcName></Action>"
      "<Action actionType=\"1\" destType=\"1\"><srcName>pc-en</srcName><language>9</language></Action>"
      "<Action actionType=\"1\" destType=\"1\"><srcName>pc-de</srcName><language>7</language></Action>"
      "<Action actionType=\"1\" destType=\"2\"><srcName>dev-arm</srcName>"
      "<targetArchitecture>ARM</targetArchitecture></Action>"
      "<Action actionType=\"1\" destType=\"2\"><srcName>dev-4</srcName><targetDevice>4</targetDevice></Action>"
      "<Action actionType=\"1\" destType=\"3\"><srcName>dev-5</srcName><targetDevice>5</targetDevice></Action>"
      "<Action actionType=\"2\" destType=\"1\"><srcName>pc-del</srcName></Action>"
      "<Action actionType=\"2\" destType=\"2\"><srcName>dev-del</srcName></Action>"
      "<Action actionType=\"3\" destType=\"1\"><srcName>pc-ini</srcName></Action>"
      "<Action actionType=\"3\" destType=\"2\"><srcName>dev-ini</srcName></Action>"
      "<Action actionType=\"4\" destType=\"1\"><srcName>pc-lnk</srcName></Action>"
      "<Action actionType=\"4\" destType=\"0\"><srcName>dev-lnk</srcName></Action>"
      "<Action actionType=\"5\" destType=\"1\"><srcName>pc-reg</srcName></Action>"
      "<Action actionType=\"5\" destType=\"2\"><srcName>dev-reg</srcName></Action>"
      "<Action actionType=\"6\" destType=\"1\"><srcName>pc-custom</srcName></Action>"
      "<Action actionType=\"6\" destType=\"2\"><srcName>dev-custom</srcName></Action>"
      "<Action actionType=\"7\" destType=\"1\"><srcName>pc-today</srcName></Action>"
      "<Action actionType=\"7\" destType=\"2\"><srcName>dev-today</srcName></Action>"
      "<Action actionType=\"8\" destType=\"2\"><srcName>unknown</srcName></Action>"));
  EXPECT_EQ(doc_.actionLanguages, (std::set<int32_t>{7, 9}));
  EXPECT_EQ(doc_.targetDevices.size(), 2u);
  EXPECT_EQ(doc_.CollectTargetDevices(), 2);

  doc_.BuildActionLists();  // no device yet: architecture "INTEL", every device
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(ActionList::PcCopy), (V{"pc-all", "pc-en"}));
  EXPECT_EQ(Names(ActionList::PdaCopy), (V{"dev-4", "dev-5"}));
  EXPECT_EQ(Names(ActionList::PcDelete), V{"pc-del"});
  EXPECT_EQ(Names(ActionList::PdaDelete), V{"dev-del"});
  EXPECT_EQ(Names(ActionList::PcIni), V{"pc-ini"});
  EXPECT_EQ(Names(ActionList::PdaIni), V{"dev-ini"});
  EXPECT_EQ(Names(ActionList::PcShortcut), V{"pc-lnk"});
  EXPECT_EQ(Names(ActionList::PdaShortcut), V{"dev-lnk"});
  EXPECT_EQ(Names(ActionList::PcRegistry), V{"pc-reg"});
  EXPECT_EQ(Names(ActionList::PdaRegistry), V{"dev-reg"});
  EXPECT_EQ(Names(ActionList::CustomInstall), V{"dev-custom"});
  EXPECT_EQ(Names(ActionList::TodayItem), V{"dev-today"});

  doc_.language = 7;
  doc_.SetTargetDevice("5");
  SYSTEM_INFO arm{};
  arm.wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM;
  doc_.SetDeviceInfo(arm);
  doc_.BuildActionLists();  // the lists are rebuilt, not appended to
  EXPECT_EQ(Names(ActionList::PcCopy), (V{"pc-all", "pc-de"}));
  EXPECT_EQ(Names(ActionList::PdaCopy), (V{"dev-arm", "dev-5"}));
  EXPECT_EQ(Names(ActionList::TodayItem), V{"dev-today"});
}

TEST_F(InstallDocTest, DevicePageAppearsOnlyForDestinationTwo) {
  ASSERT_TRUE(LoadBody("<Action actionType=\"1\" destType=\"3\"><destPath>@MEMORYCARD@\\x</destPath></Action>"));
  EXPECT_FALSE(doc_.HasPDAActions());
  EXPECT_FALSE(doc_.HasPCActions());
  EXPECT_TRUE(doc_.UsesMemoryCard());
  doc_.BuildActionLists();
  EXPECT_EQ(doc_.List(ActionList::PdaCopy).size(), 1u);
}

TEST_F(InstallDocTest, ArchitectureNamesAndFreeMemory) {
  const char* names[] = {"INTEL", "MIPS", "ALPHA", "PPC", "SHX", "ARM", "IE64", "ALPHA64", "UNKOWN"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(CInstDoc::ArchitectureName(i), names[i]);
  EXPECT_EQ(CInstDoc::ArchitectureName(0xFFFF), "UNKOWN");
  doc_.freeMemory["\\"] = 1234;
  EXPECT_EQ(doc_.FreeMemoryOf("\\"), 1234u);
  EXPECT_EQ(doc_.FreeMemoryOf("\\Storage Card"), 0u);
}

TEST_F(InstallDocTest, SizeOfTheSourceFileWhenNotGiven) {
  WriteAll(c_ / "f.bin", std::string(300, 'x'));
  InstallAction a;
  EXPECT_EQ(a.GetSize("C:\\f.bin"), 300);
  EXPECT_EQ(a.GetSize("C:\\missing.bin"), 0);
}

TEST_F(InstallDocTest, ShowErrorShowsTextAndSystemText) {
  CInstDoc::ShowError({0, "Nothing to say"});
  CInstDoc::ShowError({ERROR_FILE_NOT_FOUND, "Copy failed"});
  auto shown = ShownTexts();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], L"Nothing to say\n");
  EXPECT_EQ(shown[1].rfind(L"Copy failed\n", 0), 0u);
  EXPECT_NE(shown[1].find(L", ec=2"), std::wstring::npos);
  EXPECT_EQ(CInstDoc::SystemErrorText(0), "");
  EXPECT_NE(CInstDoc::SystemErrorText(0x80004005u).find(", ec=80004005"), std::string::npos);
}

// Our sample, read with its own folder as the installer's.
TEST_F(InstallDocTest, SampleDocumentFillsTheTwelveLists) {
  platform::SetDriveFolder(L'S', fs::path(SORVANE_SOURCE_DIR) / "samples");
  platform::SetSpecialFolder(platform::SpecialFolder::Program, L"S:\\");
  ASSERT_TRUE(doc_.Load("S:\\installer.xml"));
  EXPECT_EQ(doc_.productName, "Sorvane");
  EXPECT_EQ(doc_.language, 9);
  EXPECT_TRUE(doc_.HasPCActions());
  EXPECT_TRUE(doc_.HasPDAActions());
  for (const auto& a : doc_.actions) EXPECT_NE(a.srcName, "sounds") << "a folder became an action";
  doc_.BuildActionLists();
  size_t sounds = 0;
  for (const auto& a : doc_.List(ActionList::PcCopy)) sounds += a.srcPath == "S:\\sounds\\";
  EXPECT_GT(sounds, 10u);
  for (int i = 0; i < kActionListCount; ++i)
    EXPECT_FALSE(doc_.List(static_cast<ActionList>(i)).empty()) << ActionListName(static_cast<ActionList>(i));
}

}  // namespace

namespace {

TEST(InstallDocNumbers, DecimalTextsReadUpToTheFirstOtherCharacter) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"12", 12},   {"  -7", -7},  {"+3x", 3},   {"x3", 0},          {"", 0},
      {"- 4", 0},   {"0012", 12},  {"1 2", 1},   {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
}

TEST(InstallDocNumbers, LocaleLanguageNameInTheSystemsWords) {
  EXPECT_EQ(GetLocaleLanguageName(0x409), "English (United States)");
  EXPECT_LE(GetLocaleLanguageName(0x407).size(), 99u);
}

}  // namespace
