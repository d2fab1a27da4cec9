// The licence page's text: the RTF resource goes through the rich edit, and what the
// control then holds is the same run of words that an independent RTF reader (unrtf)
// takes from the same resource.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Tessaro/src/wizard/RichTextCtrl.h"
#include "Tessaro/src/wizard/WizardResources.h"
#include "host/headless.h"
#include "ui/dialog.h"
#include "ui/resources.h"

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string LicenceBytes() {
  HRSRC found = ::FindResource(nullptr, MAKEINTRESOURCE(IDR_LICENCE_RTF), L"RTF");
  const auto* data = static_cast<const char*>(::LockResource(::LoadResource(nullptr, found)));
  return data ? std::string(data, ::SizeofResource(nullptr, found)) : std::string();
}

class LicenceText : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWizardResources();
    AfxInitRichEdit2();
    top = ::CreateWindow(WC_STATIC, L"", WS_POPUP | WS_VISIBLE, 0, 0, 320, 220, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND edit = ::CreateWindow(RICHEDIT_CLASS, L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 300, 200, top,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    text.Attach(edit);
  }
  void TearDown() override {
    text.Detach();
    if (top) ::DestroyWindow(top);
  }
  platform::host::HeadlessHost host{{}};
  HWND top = nullptr;
  CRichTextCtrl text;
};

}  // namespace

TEST_F(LicenceText, ResourceLoadsAsRichTextWithTheWordsAnRtfReaderFinds) {
  text.SetWordWrap(true, 0);
  text.LoadRtfResource(IDR_LICENCE_RTF);
  std::string shown;
  ASSERT_TRUE(text.SaveRtfString(shown, false));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.find("\\par"), std::string::npos);  // read as RTF, not shown as text
  EXPECT_EQ(Words(shown).front(), "Lizenzvertrag");

  if (std::system("command -v unrtf >/dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed";
  const auto folder = std::filesystem::temp_directory_path() / ("licence_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "licence.rtf", std::ios::binary) << LicenceBytes();
  const std::string command = "unrtf --text " + (folder / "licence.rtf").string() + " 2>/dev/null | grep -av '^###' >" +
                              (folder / "licence.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(folder / "licence.txt", std::ios::binary);
  std::stringstream reader;
  reader << in.rdbuf();
  std::vector<std::string> expected = Words(reader.str());
  // unrtf's own banner line of dashes is no word of the document.
  std::erase_if(expected, [](const std::string& w) { return w.find_first_not_of('-') == std::string::npos; });
  EXPECT_EQ(Words(shown), expected);
  std::filesystem::remove_all(folder);
}

TEST_F(LicenceText, MissingResourceLeavesTheControlEmpty) {
  text.LoadRtfResource(4711);
  std::string shown;
  ASSERT_TRUE(text.SaveRtfString(shown, false));
  EXPECT_TRUE(shown.empty());
}

TEST_F(LicenceText, PlainTextIsShownAsItStands) {
  text.LoadRtfString("plain \\par text");
  std::string shown;
  ASSERT_TRUE(text.SaveRtfString(shown, false));
  EXPECT_EQ(shown, "plain \\par text");
}
