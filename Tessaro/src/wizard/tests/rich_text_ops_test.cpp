// The rich edit's further operations: loading from a file and saving to bytes and files,
// the six character effects, size, face and colour of a selection, paragraph alignment and
// bullets (a screenshot of the result in wizard_controls/rich_text_formats.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Tessaro/src/wizard/RichTextCtrl.h"
#include "host/headless.h"
#include "kernel/desktop_folder.h"
#include "kernel/path_namespace.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace fs = std::filesystem;

namespace {

class RichTextOps : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() / ("tessaro_rich_" + std::to_string(::getpid()));
    fs::create_directories(scratch_ / "c");
    platform::SetDriveFolder(L'C', scratch_ / "c");
    platform::SetProcessNamespace(platform::PathNamespace::Desktop);
    AfxInitRichEdit2();
    top = ::CreateWindow(WC_STATIC, L"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 220, nullptr, nullptr, nullptr, nullptr);
    HWND edit = ::CreateWindow(RICHEDIT_CLASS, L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 4, 4, 232, 212, top, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    text.Attach(edit);
    platform::ui::ClearShownMessageBoxes();
  }
  void TearDown() override {
    text.Detach();
    if (top) ::DestroyWindow(top);
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    fs::remove_all(scratch_);
  }
  std::string Saved(bool rtf) {
    std::vector<BYTE> bytes;
    EXPECT_TRUE(text.SaveRtfBytes(bytes, rtf));
    return std::string(bytes.begin(), bytes.end());
  }
  fs::path scratch_;
  platform::host::HeadlessHost host{{}};
  HWND top = nullptr;
  CRichTextCtrl text;
};

TEST_F(RichTextOps, FilesLoadByTheirContentAndSaveWholeOrReportTheFault) {
  std::ofstream(scratch_ / "c" / "upper.rtf", std::ios::binary) << "{\\RTF1 {\\b Bold} plain\\par}";
  std::ofstream(scratch_ / "c" / "plain.txt", std::ios::binary) << "{\\rt no RTF";
  EXPECT_GT(text.LoadRtfText("C:\\upper.rtf"), 0);
  EXPECT_EQ(Saved(false), "Bold plain");
  text.SetSel(0, 4);
  EXPECT_EQ(text.GetBold(), 1) << "RTF in upper case is RTF";
  EXPECT_GT(text.LoadRtfText("C:\\plain.txt"), 0);
  EXPECT_EQ(Saved(false), "{\\rt no RTF");

  // A missing file and a folder are refused with a message and leave the text.
  fs::create_directories(scratch_ / "c" / "folder");
  for (const char* bad : {"C:\\missing.rtf", "C:\\folder"}) {
    platform::ui::PushMessageBoxAnswer(IDOK);
    EXPECT_EQ(text.LoadRtfText(bad), -1) << bad;
  }
  EXPECT_EQ(platform::ui::ShownMessageBoxes().size(), 2u);
  EXPECT_EQ(Saved(false), "{\\rt no RTF");

  // Saved as RTF into a new file, the content comes back the same.
  text.LoadRtfString("{\\rtf1 {\\b A}\\par B\\par}");
  ASSERT_TRUE(text.SaveRtfFile("C:\\out.rtf", true));
  std::stringstream file;
  file << std::ifstream(scratch_ / "c" / "out.rtf", std::ios::binary).rdbuf();
  EXPECT_EQ(file.str(), Saved(true));
  EXPECT_EQ(file.str().rfind("{\\rtf", 0), 0u);
  platform::ui::PushMessageBoxAnswer(IDOK);
  EXPECT_FALSE(text.SaveRtfFile("C:\\no such folder\\out.rtf", true));
  EXPECT_EQ(platform::ui::ShownMessageBoxes().size(), 3u);
}

// "one " plain, "two " bold, "three" plain: what each selection reports and what a toggle
// does to it.
TEST_F(RichTextOps, EffectsReportWholeNoneOrMixedAndTogglesSetOrClear) {
  using Get = int (CRichTextCtrl::*)() const;
  using Toggle = void (CRichTextCtrl::*)();
  const struct {
    const char* name;
    Get get;
    Toggle toggle;
  } kEffects[] = {{"bold", &CRichTextCtrl::GetBold, &CRichTextCtrl::ToggleBold},
                  {"italic", &CRichTextCtrl::GetItalic, &CRichTextCtrl::ToggleItalic},
                  {"underline", &CRichTextCtrl::GetUnderline, &CRichTextCtrl::ToggleUnderline},
                  {"strike-out", &CRichTextCtrl::GetStrikeOut, &CRichTextCtrl::ToggleStrikeOut},
                  {"protected", &CRichTextCtrl::GetProtected, &CRichTextCtrl::ToggleProtected},
                  {"link", &CRichTextCtrl::GetLink, &CRichTextCtrl::ToggleLink}};
  for (const auto& e : kEffects) {
    SCOPED_TRACE(e.name);
    text.LoadRtfString("{\\rtf1 one two three\\par}");
    text.SetSel(4, 8);
    (text.*e.toggle)();  // "two " gets it
    EXPECT_EQ((text.*e.get)(), 1);
    text.SetSel(0, 4);
    EXPECT_EQ((text.*e.get)(), 0);
    text.SetSel(2, 6);
    EXPECT_EQ((text.*e.get)(), -1) << "mixed";
    (text.*e.toggle)();  // mixed: set on all of it
    EXPECT_EQ((text.*e.get)(), 1);
    text.SetSel(0, -1);
    EXPECT_EQ((text.*e.get)(), -1);
    text.SetSel(2, 8);
    (text.*e.toggle)();  // the whole selection has it: cleared
    EXPECT_EQ((text.*e.get)(), 0);
    text.SetSel(0, -1);
    EXPECT_EQ((text.*e.get)(), 0) << "nothing else kept it";
  }
}

TEST_F(RichTextOps, SizeFaceAndColourOfASelection) {
  text.LoadRtfString("{\\rtf1\\fs20 small {\\fs40 large}\\par}");
  text.SetSel(0, 5);
  EXPECT_EQ(text.GetFontSize(), 10);
  text.SetSel(6, 11);
  EXPECT_EQ(text.GetFontSize(), 20);
  text.SetSel(0, -1);
  EXPECT_EQ(text.GetFontSize(), 0) << "mixed";
  text.SetFontSize(14);
  EXPECT_EQ(text.GetFontSize(), 14);

  EXPECT_EQ(text.GetFontFace(), L"Tahoma");
  text.SetSel(0, 5);
  text.SetFontFace(L"A face with a name longer than thirty-one characters");
  EXPECT_EQ(text.GetFontFace(), L"A face with a name longer than ");
  text.SetSel(0, -1);
  EXPECT_EQ(text.GetFontFace(), L"") << "mixed";

  text.SetSel(0, 5);
  text.SetTextColour(RGB(200, 0, 0));
  CHARFORMAT2 cf{};
  ASSERT_TRUE(text.GetSelectionCharFormat(cf) & CFM_COLOR);
  EXPECT_EQ(cf.crTextColor, RGB(200, 0, 0));
  EXPECT_EQ(cf.dwEffects & CFE_AUTOCOLOR, 0u);
  text.SetSel(0, -1);
  EXPECT_EQ(text.GetSelectionCharFormat(cf) & CFM_COLOR, 0u) << "one part red, one automatic";
}

TEST_F(RichTextOps, ParagraphAlignmentAndBullets) {
  text.LoadRtfString("{\\rtf1 first\\par\\qc second\\par\\pard third\\par}");
  const struct {
    long at;
    int left, right, centred, justified;
  } kAlignments[] = {{0, 1, 0, 0, 0}, {7, 0, 0, 1, 0}, {14, 1, 0, 0, 0}};
  for (const auto& c : kAlignments) {
    text.SetSel(c.at, c.at);
    EXPECT_EQ(text.IsLeft(), c.left) << c.at;
    EXPECT_EQ(text.IsRight(), c.right) << c.at;
    EXPECT_EQ(text.IsCentred(), c.centred) << c.at;
    EXPECT_EQ(text.IsJustified(), c.justified) << c.at;
  }
  text.SetSel(0, -1);
  EXPECT_EQ(text.IsLeft(), -1);
  EXPECT_EQ(text.IsCentred(), -1);
  text.SetSel(0, 3);
  text.AlignRight();
  EXPECT_EQ(text.IsRight(), 1);
  text.SetSel(14, 16);
  text.AlignJustify();
  EXPECT_EQ(text.IsJustified(), 1);
  EXPECT_NE(Saved(true).find("\\qr "), std::string::npos);

  // Bullets: on with the hanging offset, mixed, off again with the offset cleared.
  text.SetSel(7, 9);
  EXPECT_EQ(text.GetBullet(), 0);
  text.ToggleBullet();
  EXPECT_EQ(text.GetBullet(), 1);
  PARAFORMAT2 pf{};
  ASSERT_TRUE(text.GetParaFormat(pf) & PFM_OFFSET);
  EXPECT_EQ(pf.dxOffset, CRichTextCtrl::kBulletOffset);
  text.SetSel(0, -1);
  EXPECT_EQ(text.GetBullet(), -1);
  text.SetSel(7, 9);
  text.ToggleBullet();
  EXPECT_EQ(text.GetBullet(), 0);
  text.GetParaFormat(pf);
  EXPECT_EQ(pf.dxOffset, 0);

  // What the formats look like.
  text.LoadRtfString(
      "{\\rtf1\\fs20 {\\b bold} {\\i italic} {\\ul underlined} {\\strike struck}\\par\\qc centred\\par\\qr "
      "right\\par\\pard a bulleted line that is long enough to wrap below its bullet\\par}");
  text.SetSel(50, 52);
  text.ToggleBullet();
  text.SetSel(0, 4);
  text.SetTextColour(RGB(200, 0, 0));
  text.SetSel(5, 11);
  text.ToggleLink();
  text.SetSel(0, 0);
  fs::create_directories("wizard_controls");
  ::UpdateWindow(top);
  EXPECT_TRUE(host.Screenshot("wizard_controls/rich_text_formats.png"));
}

}  // namespace
