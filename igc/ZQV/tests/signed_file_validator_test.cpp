// The signed-file validator on the test flight signed with our own key: the good file, the
// changes that must fail and those that must not, and the G-record and serial rules.
#include <gtest/gtest.h>

#include <functional>

#include "ui/message_box.h"

#include "igc/ZQV/error_reporter.h"
#include "igc/ZQV/signed_file_validator.h"
#include "zqv_test_support.h"

namespace {

using namespace zqv_test;

class ZqvValidator : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir("validator");
    WriteKeyTable(dir_ / "keys.bin");
    SignedFileValidator::SetKeyTableFile((dir_ / "keys.bin").string());
    lines_ = ReadLines(FixtureDir() / "signed.igc");
  }
  void TearDown() override { SignedFileValidator::SetKeyTableFile(""); }

  int Check(const std::vector<std::string>& lines) {
    WriteLines(dir_ / "f.igc", lines);
    return validator_.ValidateQuietly((dir_ / "f.igc").string());
  }
  size_t IndexOf(const std::string& prefix) {
    for (size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i].rfind(prefix, 0) == 0) return i;
    ADD_FAILURE() << prefix;
    return 0;
  }

  std::filesystem::path dir_;
  std::vector<std::string> lines_;
  SignedFileValidator validator_;
};

TEST_F(ZqvValidator, GoodFileValidatesAndUnsignedChangesDoNotMatter) {
  EXPECT_EQ(Check(lines_), 0);
  auto changed = lines_;
  changed[IndexOf("HOSIT")] = "HOSITSite:Elsewhere";
  changed[IndexOf("LPLT")] = "LPLTCOMMENT:rewritten";
  changed.push_back("LXYZ another program's note after the G records");
  EXPECT_EQ(Check(changed), 0);
}

TEST_F(ZqvValidator, TamperedFilesFail) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> change;
    int id;
  } cases[] = {
      {"HF header", [&](auto& l) { l[IndexOf("HFPLTPILOT")] = "HFPLTPILOT:Someone Else"; }, kMsgValidationFailed},
      {"B record", [&](auto& l) { l[IndexOf("B1005")][10] = '9'; }, kMsgValidationFailed},
      {"own L record", [&](auto& l) { l[IndexOf("LZQV")] += "x"; }, kMsgValidationFailed},
      {"signature digit", [&](auto& l) { l[l.size() - 1][5] ^= 1; }, kMsgValidationFailed},
      {"signature equal to the modulus",
       [&](auto& l) {
         std::string n = ReadAll(FixtureDir() / "test_modulus.hex").substr(0, 128);
         l[l.size() - 2] = "G" + n.substr(0, 64);
         l[l.size() - 1] = "G" + n.substr(64);
       },
       kMsgValidationFailed},
      {"signature above the modulus",
       [&](auto& l) {
         l[l.size() - 2] = "G" + std::string(64, 'F');
         l[l.size() - 1] = "G" + std::string(64, 'F');
       },
       kMsgValidationFailed},
      {"no G record", [&](auto& l) { l.resize(l.size() - 2); }, kMsgNoGRecord},
      {"one G record", [&](auto& l) { l.erase(l.end() - 2); }, kMsgInvalidGRecord},
      {"three G records", [&](auto& l) { l.push_back(l.back()); }, kMsgInvalidGRecord},
      {"short G record", [&](auto& l) { l.back().pop_back(); }, kMsgInvalidGRecord},
      {"other maker", [&](auto& l) { l[0] = "AXJQ3UWFLIGHT:1"; }, kMsgNotOurFile},
      {"A record not first", [&](auto& l) { std::swap(l[0], l[1]); }, kMsgNotOurFile},
      {"serial below range", [&](auto& l) { l[0] = "AZQV3UVFLIGHT:1"; }, kMsgWrongSerial},
      {"lower-case serial", [&](auto& l) { l[0] = "AZQV3uwFLIGHT:1"; }, kMsgWrongSerial},
      {"A record too short for a serial", [&](auto& l) { l[0] = "AZQV3"; }, kMsgWrongSerial},
      {"empty file", [&](auto& l) { l.clear(); }, kMsgNotOurFile},
  };
  for (const Case& c : cases) {
    auto lines = lines_;
    c.change(lines);
    EXPECT_EQ(Check(lines), c.id) << c.what;
  }
}

TEST_F(ZqvValidator, SerialIsBase36OfTheThreeCharactersAfterTheMakerCode) {
  EXPECT_EQ(SignedFileValidator::SerialOf("AZQV3UW"), 5000);
  EXPECT_EQ(SignedFileValidator::SerialOf("AZQV4MN"), 5999);
  EXPECT_EQ(SignedFileValidator::SerialOf("AZQV"), -1);
}

TEST_F(ZqvValidator, MissingFileAndMessages) {
  std::vector<std::string> shown;
  SetReportObserver([&](const std::string& text) { shown.push_back(text); });
  platform::ui::ClearMessageBoxAnswers();
  for (int i = 0; i < 4; ++i) platform::ui::PushMessageBoxAnswer(IDOK);
  EXPECT_FALSE(validator_.Validate((dir_ / "missing.igc").string()));
  auto tampered = lines_;
  tampered[IndexOf("HFDTE")] = "HFDTE180826";
  WriteLines(dir_ / "t.igc", tampered);
  EXPECT_FALSE(validator_.Validate((dir_ / "t.igc").string()));
  SetReportObserver(nullptr);
  ASSERT_EQ(shown.size(), 3u);  // the system's text, then 4016; then 4014
  EXPECT_EQ(shown[1], "Could not load IGC file");
  EXPECT_EQ(shown[2], "Validation Failed");
  EXPECT_TRUE(validator_.CheckFile((FixtureDir() / "signed.igc").string()));
}

}  // namespace
