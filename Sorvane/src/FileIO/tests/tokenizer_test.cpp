// The file tokenizer's lines and tokens with their CR/LF rules, and the string tokenizer.
#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/FileTokenizer.h"
#include "Sorvane/src/FileIO/StringTokenizer.h"
#include "mfc/file.h"
#include "ui/list_view.h"

namespace {

class Tokenizers : public DesktopFixture {
 protected:
  // Every line that ReadLine gives for the bytes, with "<end>" after the last.
  std::vector<std::string> Lines(const std::string& bytes, bool skipEmpty, int maximum = -1) {
    WriteAll(c_ / "in.txt", bytes);
    CFile f(L"C:\\in.txt", CFile::modeRead);
    CFileTokenizer t(&f);
    std::vector<std::string> out;
    std::string line;
    while (t.ReadLine(line, maximum, skipEmpty)) out.push_back(line);
    out.push_back("<end>");
    return out;
  }
};

using V = std::vector<std::string>;

TEST_F(Tokenizers, LineEndsAreLfCrOrCrLf) {
  struct Case {
    std::string bytes;
    bool skip;
    V lines;
  } cases[] = {
      {"a\r\n\r\nb", true, {"a", "b", "<end>"}},
      {"a\r\n\r\nb", false, {"a", "", "b", "<end>"}},
      {"a\n\nb\n", false, {"a", "", "b", "<end>"}},
      {"a\r\rb\r", false, {"a", "", "b", "<end>"}},
      {"a\r", false, {"a", "<end>"}},
      {"a\r\n\r", false, {"a", "<end>"}},  // a lone CR at the very end gives false
      {"\r\n\r\n", true, {"<end>"}},
      {"", false, {"<end>"}},
      {"x\n\r\n\ry", true, {"x", "y", "<end>"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes, c.skip), c.lines) << c.bytes.size();
}

TEST_F(Tokenizers, LongLinesThrowTheirLineNumberUnlessUnlimited) {
  const std::string line81(81, 'x');
  try {
    Lines("first\r\n" + line81 + "\r\n", false, 80);
    FAIL() << "no exception";
  } catch (const FIO_Error& e) {
    EXPECT_EQ(e.code, FIO_ERR_SYNTAX);
    EXPECT_EQ(e.row, 2);
    EXPECT_EQ(e.reason, "");
  }
  EXPECT_EQ(Lines(line81, false, -1), (V{line81, "<end>"}));
  EXPECT_EQ(Lines(std::string(80, 'y'), false, 80), (V{std::string(80, 'y'), "<end>"}));
  // Lines longer than the 128-byte buffer are read whole.
  EXPECT_EQ(Lines(std::string(300, 'z') + "\nq", false), (V{std::string(300, 'z'), "q", "<end>"}));
}

TEST_F(Tokenizers, TokensByTheirFirstCharacter) {
  WriteAll(c_ / "tok.txt", "name = \"two words\" {\r\n ab12 12ab x=1 -3.5}");
  CFile f(L"C:\\tok.txt", CFile::modeRead);
  CFileTokenizer t(&f);
  struct Expect {
    std::string text;
    int type;
  } expected[] = {{"name", TKN_ALPHA}, {"=", TKN_RESERVED_TKN}, {"two words", TKN_TEXT}, {"{", TKN_RESERVED_TKN},
                  {"ab12", TKN_ALPHA}, {"12ab", TKN_DIGIT},       {"x", TKN_ALPHA},         {"=", TKN_RESERVED_TKN},
                  {"1", TKN_DIGIT},    {"-3.5", TKN_DIGIT},       {"}", TKN_RESERVED_TKN}};
  std::string tok;
  for (const Expect& e : expected) {
    ASSERT_TRUE(t.NextToken(tok)) << e.text;
    EXPECT_EQ(tok, e.text);
    EXPECT_EQ(t.GetType(), e.type) << e.text << " " << t.GetTypeName();
  }
  EXPECT_EQ(t.GetLine(), 2);
  EXPECT_FALSE(t.NextToken(tok));
}

TEST_F(Tokenizers, UngetReadsTheSameTokenAgainAndBadTokensAreRefused) {
  WriteAll(c_ / "tok.txt", "alpha beta \"open");
  CFile f(L"C:\\tok.txt", CFile::modeRead);
  CFileTokenizer t(&f);
  std::string tok;
  ASSERT_TRUE(t.NextToken(tok));
  ASSERT_TRUE(t.NextToken(tok));
  EXPECT_EQ(tok, "beta");
  t.UngetToken();
  ASSERT_TRUE(t.NextToken(tok));
  EXPECT_EQ(tok, "beta");
  EXPECT_FALSE(t.NextToken(tok));  // the file ends inside the quote
  EXPECT_STREQ(CFileTokenizer::GetTypeName(9), "TKN_UNKOWN");

  WriteAll(c_ / "bad.txt", "ab\"c ;");
  CFile g(L"C:\\bad.txt", CFile::modeRead);
  CFileTokenizer u(&g);
  EXPECT_FALSE(u.NextToken(tok));  // a quote inside a name
  EXPECT_FALSE(u.NextToken(tok) && tok == ";");
}

TEST(StringTokenizer, SplitsAtTheSeparatorAndTrimsEachToken) {
  CStringTokenizer t("a b  c");
  V got;
  while (t.HasMoreTokens()) got.push_back(t.NextToken());
  EXPECT_EQ(got, (V{"a", "b", "", "c"}));
  EXPECT_FALSE(t.HasMoreTokens());
  EXPECT_EQ(t.NextToken(), "");
  CStringTokenizer csv(" N47 , E008 ,1200 ", ",");
  EXPECT_EQ(csv.NextToken(), "N47");
  EXPECT_EQ(csv.NextToken(), "E008");
  EXPECT_TRUE(csv.HasMoreTokens());
  EXPECT_EQ(csv.NextToken(), "1200");
  csv.SetText("x;;y");
  EXPECT_EQ(csv.NextToken(), "");  // no separator left to split at
  CStringTokenizer multi("a::b", "::");
  EXPECT_EQ(multi.NextToken(), "a");
  EXPECT_EQ(multi.NextToken(), "b");
}

TEST(DriverErrors, MessagesFrameTheCodeTextRowAndReason) {
  EXPECT_EQ(FIO_Error(FIO_ERR_DAMAGED, "tp name", 12).GetMessage(),
            "IO Error:File is damaged.\n in row 12, reason tp name");
  EXPECT_EQ(FIO_Error(7, "").GetMessage(), "IO Error:Unknown error.\n in row 0, reason ");
  EXPECT_EQ(FIO_Error(FIO_ERR_VERSION, "v").GetMessage(),
            "IO Error:This file version is not supported by the programversion in use. Please update to the newest "
            "version of Sorvane.\n in row 0, reason v");
  SetResStringSource([](int id, std::string& text) {
    if (id != 9000) return false;
    text = "[APPTITLE] and [APPTITLE]";
    return true;
  });
  EXPECT_EQ(LoadResStringApp(9000), "Sorvane and Sorvane");
  EXPECT_EQ(LoadResString(9001), "");
  char buf[5];
  EXPECT_EQ(LoadResStringBuf(4293, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "End ");
  CString title;
  LVCOLUMN column{};
  LoadResColumnTitle(4294, title, column);
  EXPECT_EQ(std::wstring(column.pszText), L"Syntax error.");
  EXPECT_EQ(column.cchTextMax, 13);
  SetResStringSource({});
}

}  // namespace

namespace {

using DriverErrorBoxes = DesktopFixture;

TEST_F(DriverErrorBoxes, BoxesShowTheContextAndTheTextsWithTheTitleReplaced) {
  FIO_Error(FIO_ERR_SYNTAX, "tp name", 3).ShowMessage("Import");
  SetResStringSource([](int id, std::string& text) {
    if (id != 9100) return false;
    text = "[APPTITLE]: slot %d is full";
    return true;
  });
  ResMessageBoxFmt(9100, 5, MB_OK);
  SetResStringSource({});
  auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, L"Sorvane: slot 5 is full");
  EXPECT_EQ(shown[0].text, L"Import - IO Error:Syntax error.\n in row 3, reason tp name");
  EXPECT_EQ(shown[0].caption, L"Sorvane");
  EXPECT_EQ(shown[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

}  // namespace
