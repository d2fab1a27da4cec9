// The wizard's text helpers: sizes of data targets, the product in captions, RTF detection.
#include <gtest/gtest.h>

#include "Tessaro/src/wizard/Gradient.h"
#include "Tessaro/src/wizard/InstallSheet.h"
#include "Tessaro/src/wizard/RichTextCtrl.h"
#include "Tessaro/src/wizard/StepInstallPDA.h"
#include "Tessaro/src/wizard/WizardResources.h"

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

TEST(WizardText, PutsTheArgumentIntoTheMessage) {
  RegisterWizardResources();
  EXPECT_EQ(WizardText(118, L"pSorvane.exe").rfind(L"Die zu installierende Anwendung (pSorvane.exe) l\u00e4uft", 0), 0u);
  EXPECT_EQ(WizardText(103, L"x"), L"Installieren");  // a text without a place for it stays
}

TEST(Gradient, ColumnsGrowFromTheFirstColourAndNarrowWidthsStayOnIt) {
  constexpr COLORREF kFrom = 0x808000, kTo = 0x800080;
  const struct {
    int column, width;
    COLORREF colour;
  } cases[] = {
      {0, 0, kFrom},          // no width: no division, the first colour
      {0, 1, kFrom},          // one pixel wide: the first colour alone
      {0, 100, kFrom},        //
      {50, 100, 0x804040},    // half way: green 128 -> 64, red 0 -> 64, blue stays 128
      {99, 100, 0x80017E},    // the last column stops one step short of the second colour
  };
  for (const auto& c : cases) EXPECT_EQ(GradientColour(kFrom, kTo, c.column, c.width), c.colour) << c.column << "/" << c.width;
}
