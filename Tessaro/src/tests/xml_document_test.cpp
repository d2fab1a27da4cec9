#include "Tessaro/src/XmlDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Desktop/src/tools/tests/desktop_fixture.h"

namespace {

TEST(XmlDocumentParse, DeclarationCommentAndEmptyChildWithAttribute) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<?xml version=\"1.0\"?>\r\n<!-- note -->\r\n<a><b x=\"1\"/></a>"));
  ASSERT_TRUE(xml.FindElement());
  EXPECT_EQ(xml.GetTagName(xml.Current()), "a");
  ASSERT_TRUE(xml.FindChildElement());
  EXPECT_EQ(xml.GetTagName(xml.Child()), "b");
  EXPECT_EQ(xml.GetChildAttribute("x"), "1");
  EXPECT_EQ(xml.GetChildData(), "");
  EXPECT_FALSE(xml.FindChildElement());
  // An empty element has no children to search.
  ASSERT_TRUE(xml.IntoElement());
  EXPECT_FALSE(xml.FindChildElement());
}

TEST(XmlDocumentParse, AttributesAreFoundOnlyInDoubleQuotes) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<a q='2' x = 1 y = \"say &quot;hi&quot; &amp; &apos;go&apos;\" z=\"\"/>"));
  ASSERT_TRUE(xml.FindElement());
  EXPECT_EQ(xml.GetAttribute(xml.Current(), "x"), "");
  EXPECT_EQ(xml.GetAttribute(xml.Current(), "q"), "");
  EXPECT_EQ(xml.GetAttribute(xml.Current(), "y"), "say \"hi\" & 'go'");
  EXPECT_EQ(xml.GetAttribute(xml.Current(), "z"), "");
  // Names are counted whatever their values' quoting.
  EXPECT_EQ(xml.GetAttributeName(0), "q");
  EXPECT_EQ(xml.GetAttributeName(1), "x");
  EXPECT_EQ(xml.GetAttributeName(2), "y");
  EXPECT_EQ(xml.GetAttributeName(3), "z");
  EXPECT_EQ(xml.GetAttributeName(4), "");
}

TEST(XmlDocumentParse, GreaterSignInQuotedValueEndsTheStartTag) {
  XmlDocument xml;
  // The start tag ends at the first ">" after the name; "2\"" is then content.
  ASSERT_TRUE(xml.SetText("<a v=\"1>2\">t</a>"));
  ASSERT_TRUE(xml.FindElement());
  EXPECT_EQ(xml.GetAttribute(xml.Current(), "v"), "");
  EXPECT_EQ(xml.GetData(xml.Current()), "2\">t");
}

TEST(XmlDocumentParse, DataDecodesOnlyTheNamedEntitiesAndReadsCData) {
  struct Case {
    const char* text;
    const char* data;
  } cases[] = {
      {"<a>1 &lt; 2 &#65;</a>", "1 < 2 &#65;"},
      {"<a>&amp;lt; &gt;&apos;&quot; &unknown; &amp</a>", "&lt; >'\" &unknown; &amp"},
      {"<a>  <![CDATA[x < y &amp; ]]></a>", "x < y &amp; "},
      {"<a>pre<![CDATA[raw]]></a>", "pre<![CDATA[raw]]>"},  // not at the start: ordinary text
      {"<a><!-- c --> t </a>", "<!-- c --> t "},             // a comment is no child element
      {"<a></a>", ""},
      {"<a>\r\n  text\r\n</a>", "\r\n  text\r\n"},
  };
  for (const auto& c : cases) {
    XmlDocument xml;
    ASSERT_TRUE(xml.SetText(c.text)) << c.text;
    ASSERT_TRUE(xml.FindElement());
    EXPECT_EQ(xml.GetData(xml.Current()), c.data) << c.text;
  }
}

TEST(XmlDocumentParse, ElementWithChildrenHasNoData) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<a>x<b>y</b>z</a>"));
  ASSERT_TRUE(xml.FindElement());
  EXPECT_EQ(xml.GetData(xml.Current()), "");
}

TEST(XmlDocumentParse, BrokenAndTruncatedDocumentsAreRefusedWithTheirReason) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"<a></b>", "End tag does not correspond to a"},
      {"<a><b></a>", "End tag does not correspond to b"},
      {"<a><b>text</b>", "Element tag not found"},
      {"<a>text", "Element tag not found"},
      {"<a><b x=\"1\"", "End of tag not found"},
      {"<a></a", "End tag not completed for element a"},
      {"<a><", "Abrupt end within tag"},
      {"<\"a\">", "Tag starts with quote"},
      {"just text", "Element tag not found"},
      {"<?xml version=\"1.0\"?>", "Element tag not found"},
      {"<!-- only a comment -->", "Element tag not found"},
      {"</a>", "Element tag not found"},
  };
  for (const auto& c : cases) {
    XmlDocument xml;
    EXPECT_FALSE(xml.SetText(c.text)) << c.text;
    EXPECT_EQ(xml.GetError(), c.error) << c.text;
    EXPECT_FALSE(xml.IsWellFormed());
    EXPECT_FALSE(xml.FindElement());
  }
}

TEST(XmlDocumentParse, EmptyTextFailsAndKeepsTheLastError) {
  XmlDocument xml;
  EXPECT_FALSE(xml.SetText("<a>"));
  const std::string error = xml.GetError();
  EXPECT_FALSE(xml.SetText(""));
  EXPECT_EQ(xml.GetError(), error);
  // A successful parse does not clear it either.
  EXPECT_TRUE(xml.SetText("<a/>"));
  EXPECT_EQ(xml.GetError(), error);
}

TEST(XmlDocumentParse, OnlyTheFirstTopElementIsRead) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<a/><b/> trailing < junk"));
  ASSERT_TRUE(xml.FindElement());
  EXPECT_FALSE(xml.FindElement());
}

TEST(XmlDocumentNavigate, OutOfElementLeavesTheElementAsChildAndIntoClearsIt) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<r><a><x/><y/></a><b/><c/></r>"));
  ASSERT_TRUE(xml.FindChildElement("a"));  // finds the top element first
  EXPECT_EQ(xml.GetTagName(xml.Current()), "r");
  ASSERT_TRUE(xml.IntoElement());
  EXPECT_EQ(xml.Level(), 1);
  ASSERT_TRUE(xml.FindChildElement("y"));
  ASSERT_TRUE(xml.OutOfElement());
  EXPECT_EQ(xml.GetTagName(xml.Child()), "a");
  EXPECT_EQ(xml.Level(), 0);
  EXPECT_FALSE(xml.OutOfElement());
  // The search goes on behind the element left.
  ASSERT_TRUE(xml.FindChildElement());
  EXPECT_EQ(xml.GetTagName(xml.Child()), "b");
  ASSERT_TRUE(xml.IntoElement());
  EXPECT_EQ(xml.GetTagName(xml.Current()), "b");
  EXPECT_EQ(xml.Child(), 0);
  ASSERT_TRUE(xml.OutOfElement());
  ASSERT_TRUE(xml.IntoElement());  // child b becomes current again, its children from the first
  EXPECT_FALSE(xml.FindChildElement());
  // Siblings of the current element, by name, case-sensitive.
  ASSERT_TRUE(xml.OutOfElement());
  ASSERT_TRUE(xml.IntoElement());
  EXPECT_FALSE(xml.FindElement("C"));
  EXPECT_TRUE(xml.FindElement("c"));
  int start = 0, end = 0;
  ASSERT_TRUE(xml.GetOffsets(start, end));
  EXPECT_EQ(xml.GetText().substr(start, end - start + 1), "<c/>");
}

TEST(XmlDocumentNavigate, SavedPositionsComeBackAndSetTextForgetsThem) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<r><a/><b/></r>"));
  EXPECT_FALSE(xml.SavePosition("p"));  // no current yet
  ASSERT_TRUE(xml.FindChildElement("b"));
  EXPECT_FALSE(xml.SavePosition(""));
  ASSERT_TRUE(xml.SavePosition("p"));
  xml.ResetPosition();
  ASSERT_TRUE(xml.RestorePosition("p"));
  EXPECT_EQ(xml.GetTagName(xml.Child()), "b");
  EXPECT_FALSE(xml.RestorePosition("q"));
  ASSERT_TRUE(xml.SetText("<r/>"));
  EXPECT_FALSE(xml.RestorePosition("p"));
}

TEST(XmlDocumentEdit, ChildOfShortEmptyElementGetsARealEndTag) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<a/>"));
  ASSERT_TRUE(xml.FindElement());
  ASSERT_TRUE(xml.AddChildElement("b", "1"));
  EXPECT_EQ(xml.GetText(), "<a>\r\n<b>1</b>\r\n</a>");
  EXPECT_EQ(xml.GetChildData(), "1");
  ASSERT_TRUE(xml.AddChildElement("c"));
  EXPECT_EQ(xml.GetText(), "<a>\r\n<b>1</b>\r\n<c/>\r\n</a>");
  ASSERT_TRUE(xml.InsertChildElement("first"));  // before child c
  EXPECT_EQ(xml.GetText(), "<a>\r\n<b>1</b>\r\n<first/>\r\n<c/>\r\n</a>");
  // The table agrees with the text: a fresh parse walks the same names.
  XmlDocument again;
  ASSERT_TRUE(again.SetText(xml.GetText()));
  xml.ResetPosition();
  for (const char* name : {"b", "first", "c"}) {
    ASSERT_TRUE(xml.FindChildElement()) << name;
    EXPECT_EQ(xml.GetTagName(xml.Child()), name);
  }
}

TEST(XmlDocumentEdit, EditsKeepLaterPositionsValid) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<r>\r\n<a v=\"1\">x</a>\r\n<b>y</b>\r\n<c><d>z</d></c>\r\n</r>\r\n"));
  ASSERT_TRUE(xml.FindChildElement("a"));
  ASSERT_TRUE(xml.SetChildAttribute("v", "longer value & more"));
  ASSERT_TRUE(xml.AddChildAttribute("w", 42));
  ASSERT_TRUE(xml.SetData(xml.Child(), "1 < 2"));
  ASSERT_TRUE(xml.FindChildElement("b"));
  EXPECT_EQ(xml.GetChildData(), "y");
  ASSERT_TRUE(xml.RemoveChildElement());  // child is a again
  EXPECT_EQ(xml.GetTagName(xml.Child()), "a");
  EXPECT_EQ(xml.GetChildAttribute("v"), "longer value & more");
  EXPECT_EQ(xml.GetChildAttribute("w"), "42");
  EXPECT_EQ(xml.GetChildData(), "1 < 2");
  ASSERT_TRUE(xml.FindChildElement("c"));
  ASSERT_TRUE(xml.IntoElement());
  ASSERT_TRUE(xml.FindChildElement("d"));
  EXPECT_EQ(xml.GetChildData(), "z");
  EXPECT_EQ(xml.GetText(),
            "<r>\r\n<a v=\"longer value &amp; more\" w=\"42\">1 &lt; 2</a>\r\n<c><d>z</d></c>\r\n</r>\r\n");
}

TEST(XmlDocumentEdit, DataOfEmptyElementAndCData) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<r><e x=\"1\"/><f>old</f><g><h/></g></r>"));
  ASSERT_TRUE(xml.FindChildElement("e"));
  ASSERT_TRUE(xml.SetData(xml.Child(), "a<b", true));
  EXPECT_EQ(xml.GetChildData(), "a<b");
  EXPECT_EQ(xml.GetChildAttribute("x"), "1");
  ASSERT_TRUE(xml.FindChildElement("f"));
  // Data holding the CDATA end marker is escaped instead.
  ASSERT_TRUE(xml.SetData(xml.Child(), "]]>", true));
  EXPECT_EQ(xml.GetChildData(), "]]>");
  ASSERT_TRUE(xml.FindChildElement("g"));
  EXPECT_FALSE(xml.SetData(xml.Child(), "no"));
  EXPECT_EQ(xml.GetText(), "<r><e x=\"1\"><![CDATA[a<b]]></e><f>]]&gt;</f><g><h/></g></r>");
}

TEST(XmlDocumentEdit, AddElementBuildsADocumentAndRefusesASecondTop) {
  XmlDocument xml;
  ASSERT_TRUE(xml.AddElement("root"));
  EXPECT_FALSE(xml.AddElement("second"));
  ASSERT_TRUE(xml.AddChildElement("a", "1"));
  ASSERT_TRUE(xml.IntoElement());
  ASSERT_TRUE(xml.AddElement("b", "2"));  // sibling of a
  EXPECT_EQ(xml.GetTagName(xml.Current()), "b");
  EXPECT_EQ(xml.GetText(), "<root>\r\n<a>1</a>\r\n<b>2</b>\r\n</root>\r\n");
}

TEST(XmlDocumentEdit, FragmentsAreParsedOrRefusedWithoutChange) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<r><a/></r>"));
  ASSERT_TRUE(xml.FindElement());
  ASSERT_TRUE(xml.AddChildFragment("junk <?xml version=\"1.0\"?>\n<f k=\"v\"><g>1</g></f>"));
  EXPECT_EQ(xml.GetTagName(xml.Child()), "f");
  EXPECT_EQ(xml.GetChildFragment(), "<f k=\"v\"><g>1</g></f>");
  ASSERT_TRUE(xml.InsertChildFragment("<i/>"));
  const std::string before = xml.GetText();
  EXPECT_EQ(before, "<r><a/><i/><f k=\"v\"><g>1</g></f></r>");
  for (const char* bad : {"<x><y></x>", "<x>", "</r>", "no markup", "<x></x", "<r>"}) {
    EXPECT_FALSE(xml.AddChildFragment(bad)) << bad;
    EXPECT_FALSE(xml.InsertChildFragment(bad)) << bad;
    EXPECT_EQ(xml.GetText(), before) << bad;
  }
  // Still navigable after the refusals.
  xml.ResetPosition();
  ASSERT_TRUE(xml.FindChildElement("f"));
  ASSERT_TRUE(xml.IntoElement());
  ASSERT_TRUE(xml.FindChildElement("g"));
  EXPECT_EQ(xml.GetChildData(), "1");
}

TEST(XmlDocumentEdit, RemoveElementMakesThePreviousSiblingCurrent) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<r>\n <a/>\n <b/>\n <c/>\n</r>"));
  ASSERT_TRUE(xml.FindChildElement("b"));
  ASSERT_TRUE(xml.IntoElement());
  ASSERT_TRUE(xml.RemoveElement());
  EXPECT_EQ(xml.GetTagName(xml.Current()), "a");
  EXPECT_TRUE(xml.FindElement("c"));
  ASSERT_TRUE(xml.RemoveElement());
  EXPECT_FALSE(xml.FindElement());  // a has no sibling left
  EXPECT_EQ(xml.GetText(), "<r>\n <a/>\n </r>");
  xml.ResetPosition();
  ASSERT_TRUE(xml.FindChildElement("a"));
  ASSERT_TRUE(xml.RemoveChildElement());
  EXPECT_EQ(xml.Child(), 0);
  EXPECT_FALSE(xml.FindChildElement());
}

TEST(XmlDocumentEdit, CopyIsIndependent) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<r><a/></r>"));
  ASSERT_TRUE(xml.FindChildElement("a"));
  XmlDocument copy = xml;
  ASSERT_TRUE(copy.AddChildAttribute("k", "v"));
  EXPECT_EQ(xml.GetText(), "<r><a/></r>");
  EXPECT_EQ(copy.GetChildAttribute("k"), "v");
}

class XmlDocumentFile : public DesktopFixture {
 protected:
  static bool XmlLintAccepts(const fs::path& file) {
    std::string cmd = "xmllint --noout '" + file.string() + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
  }
};

TEST_F(XmlDocumentFile, UneditedDocumentIsSavedByteForByte) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<!-- c -->\n<r a=\"1\">\t<x>\xe4&amp;</x>"
      "<![CDATA[ignored]]><y/>\n</r>\n";
  WriteAll(c_ / "in.xml", text);
  XmlDocument xml;
  ASSERT_TRUE(xml.LoadFile("C:\\in.xml"));
  ASSERT_TRUE(xml.SaveFile("C:\\out.xml"));
  EXPECT_EQ(ReadAll(c_ / "out.xml"), text);
}

TEST_F(XmlDocumentFile, EditedDocumentIsWellFormedAndReadsBackTheSame) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<doc/>\r\n"));
  ASSERT_TRUE(xml.FindElement());
  const std::string tricky = "a < b & c > \"d\" 'e'";
  ASSERT_TRUE(xml.AddAttribute("title", tricky));
  ASSERT_TRUE(xml.AddChildElement("text", tricky));
  ASSERT_TRUE(xml.AddChildElement("raw"));
  ASSERT_TRUE(xml.SetData(xml.Child(), "if (a < b && c > d)", true));
  ASSERT_TRUE(xml.AddChildFragment("<list><item n=\"1\"/><item n=\"2\">two</item></list>"));
  ASSERT_TRUE(xml.AddChildElement("gone", "x"));
  ASSERT_TRUE(xml.RemoveChildElement());
  ASSERT_TRUE(xml.SaveFile("C:\\saved.xml"));
  EXPECT_TRUE(XmlLintAccepts(c_ / "saved.xml")) << xml.GetText();

  XmlDocument back;
  ASSERT_TRUE(back.LoadFile("C:\\saved.xml"));
  EXPECT_EQ(back.GetText(), xml.GetText());
  ASSERT_TRUE(back.FindElement("doc"));
  EXPECT_EQ(back.GetAttribute(back.Current(), "title"), tricky);
  ASSERT_TRUE(back.FindChildElement("text"));
  EXPECT_EQ(back.GetChildData(), tricky);
  ASSERT_TRUE(back.FindChildElement("raw"));
  EXPECT_EQ(back.GetChildData(), "if (a < b && c > d)");
  ASSERT_TRUE(back.FindChildElement("list"));
  EXPECT_FALSE(back.FindChildElement("gone"));
}

TEST_F(XmlDocumentFile, MissingFileLeavesTheDocumentAndUnwritablePathFails) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetText("<keep/>"));
  EXPECT_FALSE(xml.LoadFile("C:\\missing.xml"));
  EXPECT_EQ(xml.GetText(), "<keep/>");
  EXPECT_FALSE(xml.SaveFile("C:\\no such folder\\x.xml"));
  WriteAll(c_ / "broken.xml", "<a><b></a>");
  EXPECT_FALSE(xml.LoadFile("C:\\broken.xml"));
  EXPECT_EQ(xml.GetError(), "End tag does not correspond to b");
}

}  // namespace
