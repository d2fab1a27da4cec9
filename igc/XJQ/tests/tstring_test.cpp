// The library's text and list classes: shared bodies, appending, conversion, line breaking,
// growth.
#include <gtest/gtest.h>

#include <string>

#include "igc/XJQ/tstring.h"

namespace {

// Exercises tString, breakLines and tVector through their visible effects: body sharing and
// reference counts, pointers that stay the same when a converted form is kept, and exact
// capacities and fault texts. Library faults arrive as const char* here, while tFileError can be
// caught as a tString. The expected counts and capacities fix the present copying and growth
// rules, so changing those rules means changing these numbers.
TEST(tString, AppendingLeavesASecondCopyUnchanged) {
  tString a("abc");
  tString b(a);
  EXPECT_TRUE(a.SharesBodyWith(b));
  EXPECT_EQ(a.ReferenceCount(), 2);
  a.AppendChars("def");
  a.AppendInt(-42);
  EXPECT_STREQ(a.Chars(), "abcdef-42");
  EXPECT_STREQ(b.Chars(), "abc");
  EXPECT_EQ(b.ReferenceCount(), 1);
  a.Append(a);
  EXPECT_STREQ(a.Chars(), "abcdef-42abcdef-42");
}

TEST(tString, MakesTheMissingFormOnceAndKeepsIt) {
  tString wide(L"Gr\u00fc\u00dfe");
  const char* first = wide.Chars();
  // The literal is split before the e, which would otherwise be read as another hex digit of \xdf.
  EXPECT_STREQ(first, "Gr\xfc\xdf" "e");
  EXPECT_EQ(wide.Chars(), first);
  tString copy(wide);
  // The copy shares the body, so it gets the very form made for wide and not a second conversion.
  EXPECT_EQ(copy.Chars(), first);
  tString narrow("Gr\xfc\xdf" "e");
  EXPECT_TRUE(narrow.Equals(wide));
  EXPECT_FALSE(narrow.Equals(tString("Gruss")));
  tString mixed("x");
  mixed.Append(wide);  // wide form only on one side: appended as wide text
  EXPECT_STREQ(mixed.Chars(), "xGr\xfc\xdf" "e");
}

TEST(tString, EmptyTrimAndAssignment) {
  EXPECT_TRUE(tString().IsEmpty());
  EXPECT_TRUE(tString(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_FALSE(tString(L"x").IsEmpty());
  EXPECT_STREQ(tString(" \t a b\t ").Trim().Chars(), "a b");
  EXPECT_STREQ(tString("abcdef", 3).Chars(), "abc");
  tString a("one"), b("two");
  a = b;
  EXPECT_TRUE(a.SharesBodyWith(b));
  // Assigning a value to itself must leave the count at 2, neither dropping the body nor adding a
  // reference.
  a = a;
  EXPECT_EQ(b.ReferenceCount(), 2);
  a = "three";
  EXPECT_EQ(b.ReferenceCount(), 1);
  tFileError fault("Record too short.");
  try {
    throw fault;
  } catch (const tString& reason) {
    EXPECT_STREQ(reason.Chars(), "Record too short.");
  }
}

TEST(tString, ASecondReleaseFindsNothingToRelease) {
  tString a("x");
  a.Release();
  EXPECT_NO_THROW(a.Release());  // nothing left to release
}

TEST(tStringBodyDeathTest, DestroyingASharedBodyIsLoggedNotThrown) {
  auto destroyShared = [] {
    auto* body = new tStringBody;
    // Pretends that two strings still use the body, which the destructor has to notice. With
    // NDEBUG it just logs; otherwise the assert ends the process, hence the death test.
    body->count = 2;
    delete body;
  };
#ifdef NDEBUG
  destroyShared();
#else
  EXPECT_DEATH(destroyShared(), "~tStringBody: non-zero");
#endif
}

TEST(breakLines, KeepsEmptyLinesBetweenBreaksButNoneAtTheEnd) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\n\nb\n", {"a", "", "b"}},
      {"a\rb\r\rc", {"a", "b", "", "c"}},
      {"one", {"one"}},
      {"", {}},
      {"\n", {""}},
  };
  for (const Case& c : cases) {
    tVector<tString> lines = breakLines(tString(c.text));
    std::vector<std::string> got;
    for (int i = 0; i < lines.Count(); ++i) got.push_back(lines[i].Chars());
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST(tVector, GrowsByHalfOrTenAndGuardsItsIndex) {
  tVector<tString> list;
  EXPECT_EQ(list.Capacity(), 0);
  // Capacity grows by half or by 10, whichever is more: 0, 10, 20, 30, 45, 67. The 46th item finds
  // 45 full and adds 22.
  struct Step {
    int count, capacity;
  } steps[] = {{1, 10}, {10, 10}, {11, 20}, {40, 45}, {41, 45}, {46, 67}};
  int added = 0;
  for (const Step& s : steps) {
    while (added < s.count) {
      tString item;
      item.AppendInt(added++);
      list.Add(item);
    }
    EXPECT_EQ(list.Capacity(), s.capacity) << s.count;
  }
  EXPECT_STREQ(list[45].Chars(), "45");
  try {
    // Index 46 is refused although the capacity is 67: the limit is the count of 46.
    list[46];
    FAIL();
  } catch (const char* text) {
    EXPECT_STREQ(text, "tVector::operator[]: index out of range.");
  }
  try {
    list.ReAlloc(10);
    FAIL();
  } catch (const char* text) {
    EXPECT_STREQ(text, "tVector::ReAlloc: passed too small allocation.");
  }
  tVector<tString> copy;
  copy = list;
  EXPECT_EQ(copy.Count(), 46);
  // Assignment allocates for the items present, so the spare room of the source is not copied.
  EXPECT_EQ(copy.Capacity(), 46);
}

}  // namespace
