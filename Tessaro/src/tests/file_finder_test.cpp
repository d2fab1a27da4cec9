#include "Tessaro/src/FileFinder.h"

#include <gtest/gtest.h>

#include "Desktop/src/tools/tests/desktop_fixture.h"

namespace {

class FileFinderTest : public DesktopFixture {
 protected:
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const auto& e : finder_.entries) out.push_back(e.path);
    return out;
  }
  void Find(const std::string& root, const std::string& mask, bool recursive = false) {
    finder_.recursive = recursive;
    finder_.ClearFolders();
    ASSERT_TRUE(finder_.SetRoot(root));
    finder_.ClearFiles();
    ASSERT_TRUE(finder_.FindFiles(mask));
  }
  CFileFinder finder_;
};

TEST_F(FileFinderTest, RootLosesItsBackslashAndTheMaskIsSearchedInIt) {
  WriteAll(c_ / "Data" / "us.lan", "x");
  WriteAll(c_ / "Data" / "de.LAN", "x");
  WriteAll(c_ / "Data" / "notes.txt", "x");
  WriteAll(c_ / "Data" / "Sub" / "deep.lan", "x");
  Find("C:\\Data\\", "*.lan");
  EXPECT_EQ(finder_.root, "C:\\Data");
  EXPECT_EQ(finder_.folders, std::vector<std::string>{"C:\\Data"});
  finder_.Sort(CFileFinder::kSortName, false);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"C:\\Data\\de.LAN", "C:\\Data\\us.lan"}));
  // A one-character root keeps its backslash.
  CFileFinder f;
  f.SetRoot("\\");
  EXPECT_EQ(f.root, "\\");
}

TEST_F(FileFinderTest, RecursiveSearchGoesDeepestFirstAndRootLast) {
  fs::create_directories(c_ / "Root" / "A" / "B");
  WriteAll(c_ / "Root" / "r.txt", "1");
  WriteAll(c_ / "Root" / "A" / "a.txt", "1");
  WriteAll(c_ / "Root" / "A" / "B" / "b.txt", "1");
  Find("C:\\Root", "*.txt", true);
  EXPECT_EQ(finder_.folders, (std::vector<std::string>{"C:\\Root\\A\\B", "C:\\Root\\A", "C:\\Root"}));
  EXPECT_EQ(Paths(), (std::vector<std::string>{"C:\\Root\\A\\B\\b.txt", "C:\\Root\\A\\a.txt", "C:\\Root\\r.txt"}));
}

TEST_F(FileFinderTest, FoldersMatchingTheMaskAreListedWithTheirAttribute) {
  fs::create_directories(c_ / "Set" / "sounds");
  WriteAll(c_ / "Set" / "a.wav", "1");
  Find("C:\\Set", "*.*");
  finder_.Sort(CFileFinder::kSortName, false);
  ASSERT_EQ(Paths(), (std::vector<std::string>{"C:\\Set\\a.wav", "C:\\Set\\sounds"}));
  EXPECT_FALSE(finder_.entries[0].IsFolder());
  EXPECT_TRUE(finder_.entries[1].IsFolder());
}

TEST_F(FileFinderTest, NoMatchOrNoFolderGivesAnEmptyList) {
  fs::create_directories(c_ / "Empty");
  Find("C:\\Empty", "*.lan");
  EXPECT_TRUE(finder_.entries.empty());
  Find("C:\\Missing", "*.lan");
  EXPECT_TRUE(finder_.entries.empty());
  Find("", "*.lan");
  EXPECT_TRUE(finder_.entries.empty());
}

TEST_F(FileFinderTest, SortsByNameTimeAndSizeBothWays) {
  WriteAll(c_ / "S" / "b.dat", std::string(30, 'x'));
  WriteAll(c_ / "S" / "A.dat", std::string(10, 'x'));
  WriteAll(c_ / "S" / "c.dat", std::string(20, 'x'));
  const auto base = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(c_ / "S" / "c.dat", base);
  fs::last_write_time(c_ / "S" / "A.dat", base + std::chrono::hours(1));
  fs::last_write_time(c_ / "S" / "b.dat", base + std::chrono::hours(2));
  Find("C:\\S", "*.dat");
  using V = std::vector<std::string>;
  struct Case {
    int kind;
    bool descending;
    V order;
  } cases[] = {
      {CFileFinder::kSortName, false, {"A.dat", "b.dat", "c.dat"}},
      {CFileFinder::kSortName, true, {"c.dat", "b.dat", "A.dat"}},
      {CFileFinder::kSortTime, false, {"c.dat", "A.dat", "b.dat"}},
      {CFileFinder::kSortTime, true, {"b.dat", "A.dat", "c.dat"}},
      {CFileFinder::kSortSize, false, {"A.dat", "c.dat", "b.dat"}},
      {CFileFinder::kSortSize, true, {"b.dat", "c.dat", "A.dat"}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(finder_.Sort(c.kind, c.descending));
    V names;
    for (const auto& p : Paths()) names.push_back(p.substr(p.rfind('\\') + 1));
    EXPECT_EQ(names, c.order) << c.kind << " " << c.descending;
  }
  const V before = Paths();
  EXPECT_TRUE(finder_.Sort(4, false));
  EXPECT_EQ(Paths(), before);
  EXPECT_EQ(finder_.entries[0].size, 30u);
}

}  // namespace
