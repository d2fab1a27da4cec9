// Finding and opening the map files at start-up, and building the projections from
// their headers, with the default area for levels that have no usable file.
#include <gtest/gtest.h>

#include "map_fixture.h"
#include "pocket/core/data_folders.h"

using namespace maptest;

namespace {

class MapFilesTest : public MapTest {
 protected:
  std::vector<BYTE> SmallMap(const mapmaker::MapSpec& spec = TestSpec()) {
    mapmaker::Picture picture(300, 200, RGB(10, 20, 30));
    return BuildFile(picture, spec);
  }
  static bool IsDefault(const CProjection& p) {
    MapFileHeader h;
    CProjection::SetDefaultHeader(h);
    CProjection d;
    d.SetFromHeader(h);
    return p.iWidth == d.iWidth && p.iHeight == d.iHeight && p.dScaleX == d.dScaleX && p.dScaleY == d.dScaleY &&
           p.dLat0 == d.dLat0 && p.dLon0 == d.dLon0 && p.iX0 == d.iX0 && p.iY0 == d.iY0;
  }
};

TEST_F(MapFilesTest, WithoutAnyFileEveryLevelUsesTheDefaultAreaAndZoomFactor) {
  SetZoomFactor(1, 0, 0.75);
  FindMapFiles();
  gProjections.Load(FALSE);
  const std::string log = LogText();
  for (int level = 0; level < 4; ++level)
    EXPECT_NE(log.find("I: ZL" + std::to_string(level) + " -> not available, not available\r\n"), std::string::npos)
        << log;
  EXPECT_NE(log.find("I: pSorvaneRA.map -> not available\r\n"), std::string::npos);
  const double expected[4] = {0.125, 0.25, 0.5, 1.0};
  for (int level = 0; level < 4; ++level) EXPECT_EQ(GetZoomFactor(0, level), expected[level]);
  for (int level = 4; level < 8; ++level) EXPECT_EQ(GetZoomFactor(0, level), 3.0);  // untouched
  EXPECT_EQ(GetZoomFactor(1, 0), 0.75);  // map screen 1 keeps its own
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(IsDefault(gProjections.Get(i))) << i;
  for (int i = 4; i < 8; ++i) EXPECT_EQ(&gProjections.Get(i), &gProjections.Get(3));
  for (auto& screen : gZoomMapFiles)
    for (CFileNoThrow* file : screen) EXPECT_EQ(file, nullptr);
  EXPECT_FALSE(bogTerrainMapOpen);
}

TEST_F(MapFilesTest, FilesAreFoundOnTheCardFirstAndLevelThreeServesLevelsFourToSeven) {
  mapmaker::MapSpec other = TestSpec();
  other.corners[3] = {2000, -1000, 47.0, 12.0};
  PutDataFile("pSorvane0.map", SmallMap(), true);
  PutDataFile("pSorvane0.map", SmallMap(other));  // the card's copy wins
  PutDataFile("pSorvane3.map", SmallMap(other));
  FindMapFiles();
  gProjections.Load(FALSE);

  const std::string log = LogText();
  EXPECT_NE(log.find("I: ZL0 -> \\Storage Card\\qv_Data\\pSorvane0.map, \\Storage Card\\qv_Data\\pSorvane0.map\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("I: ZL3 -> \\qv_Data\\pSorvane3.map, \\qv_Data\\pSorvane3.map\r\n"), std::string::npos);
  EXPECT_EQ(gMapFilePaths[0], CString(L"\\Storage Card\\qv_Data\\pSorvane0.map"));
  EXPECT_EQ(gMapFilePaths[4 + 3], CString(L"\\qv_Data\\pSorvane3.map"));
  EXPECT_TRUE(gMapFilePaths[1].IsEmpty());

  for (int screen = 0; screen < 2; ++screen) {
    ASSERT_NE(gZoomMapFiles[screen][3], nullptr);
    for (int level = 4; level < 8; ++level) EXPECT_EQ(gZoomMapFiles[screen][level], gZoomMapFiles[screen][3]);
  }
  EXPECT_NE(gZoomMapFiles[0][0], gZoomMapFiles[1][0]);  // each screen reads its own file object

  // Levels with a file keep their zoom factor; the others fall back.
  EXPECT_EQ(GetZoomFactor(0, 0), 3.0);
  EXPECT_EQ(GetZoomFactor(0, 1), 0.25);
  EXPECT_EQ(GetZoomFactor(0, 3), 3.0);
  EXPECT_EQ(gProjections.Get(0).iWidth, 300);
  EXPECT_NEAR(gProjections.Get(0).dScaleX, 1000.0 / Rad(1.0), 1e-6);
  EXPECT_NEAR(gProjections.Get(3).dScaleX, 2000.0 / Rad(2.0), 1e-6);
  EXPECT_EQ(&gProjections.Get(7), &gProjections.Get(3));
  EXPECT_TRUE(IsDefault(gProjections.Get(1)));
}

TEST_F(MapFilesTest, AnUnusableFileIsRefusedWithALogLineAndTheLevelActsAsWithoutFile) {
  struct Case {
    const char* what;
    std::vector<BYTE> (*make)(std::vector<BYTE>);
    const char* reason;
  } cases[] = {
      {"truncated", [](std::vector<BYTE> f) { f.resize(f.size() - 10); return f; }, "beyond the file"},
      {"header only", [](std::vector<BYTE> f) { f.resize(40); return f; }, "header has 40 of 72 bytes"},
      {"corners share a latitude", [](std::vector<BYTE> f) {
         f[2 * 30] = f[2 * 6];  // corner 3's latitude degrees := corner 0's
         f[2 * 30 + 1] = f[2 * 6 + 1];
         return f;
       }, "share a latitude"},
      {"corners share a longitude", [](std::vector<BYTE> f) {
         f[2 * 33] = f[2 * 9];
         f[2 * 33 + 1] = f[2 * 9 + 1];
         return f;
       }, "share a longitude"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseMapFiles();
    PutDataFile("pSorvane2.map", c.make(SmallMap()));
    PutDataFile("pSorvane3.map", c.make(SmallMap()));
    FindMapFiles();
    ASSERT_NE(gZoomMapFiles[0][2], nullptr);  // opening does not read the header
    gProjections.Load(FALSE);

    const std::string log = LogText();
    EXPECT_NE(log.find("E: Map file \\qv_Data\\pSorvane2.map refused: "), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    for (int screen = 0; screen < 2; ++screen) {
      EXPECT_EQ(gZoomMapFiles[screen][2], nullptr);
      EXPECT_TRUE(gMapFilePaths[screen * 4 + 2].IsEmpty());
      for (int level = 3; level < 8; ++level) EXPECT_EQ(gZoomMapFiles[screen][level], nullptr) << level;
    }
    EXPECT_EQ(GetZoomFactor(0, 2), 0.5);
    EXPECT_TRUE(IsDefault(gProjections.Get(2)));
    EXPECT_TRUE(IsDefault(gProjections.Get(6)));
  }
}

TEST_F(MapFilesTest, OpenMapFileReusesTheObjectAndDropsItWhenTheNameIsGone) {
  PutDataFile("hot.map", SmallMap());
  CFileNoThrow* file = nullptr;
  EXPECT_EQ(OpenMapFile(file, L"hot.map"), CString(L"\\qv_Data\\hot.map"));
  ASSERT_NE(file, nullptr);
  CFileNoThrow* const first = file;
  EXPECT_EQ(OpenMapFile(file, L"hot.map"), CString(L"\\qv_Data\\hot.map"));
  EXPECT_EQ(file, first);
  EXPECT_TRUE(file->IsOpen());
  EXPECT_TRUE(OpenMapFile(file, L"missing.map").IsEmpty());
  EXPECT_EQ(file, nullptr);
}

TEST_F(MapFilesTest, SetZoomMapFileMovesTheMagnifiedLevelsWithLevelThree) {
  PutDataFile("pSorvane3.map", SmallMap());
  PutDataFile("region.map", SmallMap());
  SetZoomMapFile(L"pSorvane3.map", 3);
  SetZoomMapFile(L"region.map", 3);
  for (int screen = 0; screen < 2; ++screen) {
    ASSERT_NE(gZoomMapFiles[screen][3], nullptr);
    EXPECT_EQ(gZoomMapFiles[screen][3]->GetPath(), CString(L"\\qv_Data\\region.map"));
    for (int level = 4; level < 8; ++level) EXPECT_EQ(gZoomMapFiles[screen][level], gZoomMapFiles[screen][3]);
    EXPECT_EQ(gMapFilePaths[screen * 4 + 3], CString(L"\\qv_Data\\region.map"));
  }
  SetZoomMapFile(L"gone.map", 3);
  for (int level = 3; level < 8; ++level) EXPECT_EQ(gZoomMapFiles[0][level], nullptr);
}

TEST_F(MapFilesTest, TheTerrainFileGetsProjectionEight) {
  PutDataFile("pSorvaneRA.map", SmallMap());
  FindMapFiles();
  gProjections.Load(FALSE);
  EXPECT_NE(LogText().find("I: pSorvaneRA.map -> \\qv_Data\\pSorvaneRA.map\r\n"), std::string::npos);
  EXPECT_NE(pgTerrainMapFile, nullptr);
  EXPECT_TRUE(bogTerrainMapOpen);
  EXPECT_EQ(gProjections.Get(kTerrainProjection).iWidth, 300);
  EXPECT_TRUE(IsDefault(gProjections.Get(0)));
}

}  // namespace
