// The wizard's text helpers: sizes of data targets, the product in captions, RTF detection.
#include <gtest/gtest.h>

#include "Tessaro/src/wizard/InstallSheet.h"
#include "Tessaro/src/wizard/RichTextCtrl.h"
#include "Tessaro/src/wizard/StepInstallPDA.h"

TEST(FormatSize, ChoosesTheUnitAtTheBoundaries) {
  const struct {
    unsigned long kb;
    const char* text;
  } cases[] = {{0, "0 KB"},          {1024, "1024 KB"},        {1025, "1.00 MB"},
               {1048576, "1024.00 MB"}, {1048577, "1.00 GB"}, {3 * 1048576ul, "3.00 GB"}};
  for (const auto& c : cases) EXPECT_EQ(FormatSize(c.kb), c.text) << c.kb;
}

TEST(ReplaceProductName, ReplacesEveryMarkAndLeavesOtherTexts) {
  EXPECT_EQ(ReplaceProductName(L"[ProductName] Setup: [ProductName]", L"Sorvane (5.0)"),
            L"Sorvane (5.0) Setup: Sorvane (5.0)");
  EXPECT_EQ(ReplaceProductName(L"Lizenzvertrag", L"Sorvane"), L"Lizenzvertrag");
  // A product whose name holds the mark is put in once, not again and again.
  EXPECT_EQ(ReplaceProductName(L"a [ProductName] b", L"[ProductName]"), L"a [ProductName] b");
}

TEST(RichTextFormat, RtfIsRecognisedWithoutRegardToCase) {
  EXPECT_TRUE(CRichTextCtrl::LooksLikeRtf("{\\rtf1 x}"));
  EXPECT_TRUE(CRichTextCtrl::LooksLikeRtf("{\\RTF1 x}"));
  EXPECT_FALSE(CRichTextCtrl::LooksLikeRtf("{\\rtf"));  // five characters or fewer: plain text
  EXPECT_FALSE(CRichTextCtrl::LooksLikeRtf("plain {\\rtf1}"));
}
