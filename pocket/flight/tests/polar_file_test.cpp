// Polar files: the number sequence, the point limit, and every way a file can be refused.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "polar_fakes.h"
#include "pocket/core/tests/core_fixture.h"

namespace {

class PolarFileTest : public coretest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    polartest::Messages().clear();
    SetCoreMessageHandler(polartest::RecordMessage);
    polar = new CPolar();
  }
  void TearDown() override {
    delete polar;
    SetCoreMessageHandler(nullptr);
    DeviceTest::TearDown();
  }
  void WritePolar(const std::string& file, const std::string& text) {
    coretest::WriteBytes(root_ / "qv_Data" / file, text);
  }
  std::wstring LastMessage() const {
    return polartest::Messages().empty() ? std::wstring() : polartest::Messages().back();
  }
  bool AllFinite() const {
    for (int i = 0; i < CPolar::kMcSteps; ++i)
      if (!std::isfinite(polar->afSpeedToFly[i]) || !std::isfinite(polar->afGlideRatio[i])) return false;
    return std::isfinite(polar->fC0) && std::isfinite(polar->fC1) && std::isfinite(polar->fC2);
  }

  CPolar* polar = nullptr;
};

}  // namespace

TEST_F(PolarFileTest, ReadsMassBallastAndPointsAcrossLinesAndSeparators) {
  WritePolar("Mine.plr.txt",
             "* my glider\r\n"
             "350,100\r\n"
             "80,-0.6\r\n"
             "120\t1.0\r\n"     // a positive sink is a sink
             "  160 -2.0  \r\n"
             "*180,-5\r\n");
  polar->Load(L"Mine.plr");
  EXPECT_TRUE(polartest::Messages().empty());
  EXPECT_FALSE(polar->HadFileError());
  EXPECT_EQ(polar->sPolarName, CString(L"Mine.plr"));
  EXPECT_STREQ(polar->sDesc.name, L"Mine.plr");
  EXPECT_EQ(polar->GetIniText(FALSE), CString(L"Polar=Mine.plr"));
  EXPECT_FLOAT_EQ(polar->sDesc.mass, 350);
  EXPECT_FLOAT_EQ(polar->fTakeOffMass, 350);
  EXPECT_FLOAT_EQ(polar->sDesc.ballast, 100);
  ASSERT_EQ(polar->iPointCount, 3);
  const double sinks[] = {-0.6, -1.0, -2.0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(polar->adSpeed[i], 80 + 40 * i);
    EXPECT_DOUBLE_EQ(polar->adSink[i], sinks[i]);
    EXPECT_NEAR(polar->SinkAt(float(80 + 40 * i)), -sinks[i] * 3.6, 1e-3);
  }
}

TEST_F(PolarFileTest, KeepsTwentyNinePoints) {
  std::string text = "400,0\n";
  // 31 points on one parabola, the last two far off it: they must not count.
  for (int i = 0; i < 31; ++i) {
    const double v = 70 + 5 * i;
    const double w = i < 29 ? -(0.5 + 0.0002 * (v - 80) * (v - 80)) : -9.0;
    text += std::to_string(v) + "," + std::to_string(w) + "\n";
  }
  WritePolar("Many.plr.txt", text);
  polar->Load(L"Many.plr");
  EXPECT_EQ(polar->iPointCount, 29);
  EXPECT_NEAR(polar->SinkAt(100), (0.5 + 0.0002 * 400) * 3.6, 1e-3);
}

TEST_F(PolarFileTest, RefusedFilesFlyTheDefaultRow) {
  const struct {
    const char* file;
    const char* text;
    const wchar_t* name;
    const wchar_t* message;
    float mass;  // take-off mass afterwards
  } cases[] = {
      // A speed below 10 km/h: the file's mass stays.
      {"Slow.plr.txt", "300,0\n80,-0.6\n5,-1\n160,-2\n", L"Slow.plr", L"Polar file'Slow.plr'contains errors!", 300},
      // Too few points to fit a parabola.
      {"Two.plr.txt", "300,0\n80,-0.6\n160,-2\n", L"Two.plr", L"Polar file'Two.plr'contains errors!", 300},
      // Three points at one speed: a singular fit.
      {"Same.plr.txt", "300,0\n90,-0.6\n90,-1\n90,-2\n", L"Same.plr", L"Polar file'Same.plr'contains errors!", 300},
      // Points curving upwards are no sink polar.
      {"Up.plr.txt", "300,0\n80,-2\n120,-1.9\n160,-1\n", L"Up.plr", L"Polar file'Up.plr'contains errors!", 300},
      // A mass of 0 would scale the polar into nothing.
      {"Zero.plr.txt", "0,0\n80,-0.6\n120,-1\n160,-2\n", L"Zero.plr", L"Polar file'Zero.plr'contains errors!", 315},
      // Masses no glider has.
      {"Nan.plr.txt", "nan,0\n80,-0.6\n120,-1\n160,-2\n", L"Nan.plr", L"Polar file'Nan.plr'contains errors!", 315},
      {"Huge.plr.txt", "1e30,0\n80,-0.6\n120,-1\n160,-2\n", L"Huge.plr", L"Polar file'Huge.plr'contains errors!", 315},
      {"Inf.plr.txt", "-inf,0\n80,-0.6\n120,-1\n160,-2\n", L"Inf.plr", L"Polar file'Inf.plr'contains errors!", 315},
      // Damaged points are skipped; too few remain.
      {"Holes.plr.txt", "300,0\n80,-0.6\n1e30,-1\n160,nan\n", L"Holes.plr", L"Polar file'Holes.plr'contains errors!",
       300},
      // No figures at all: no point, as with too few.
      {"Empty.plr.txt", "", L"Empty.plr", L"Polar file'Empty.plr'contains errors!", 315},
      {"Remarks.plr.txt", "* my glider\r\n\r\n*\r\n", L"Remarks.plr", L"Polar file'Remarks.plr'contains errors!", 315},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    polartest::Messages().clear();
    WritePolar(c.file, c.text);
    polar->Load(c.name);
    EXPECT_TRUE(polar->HadFileError());
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_FLOAT_EQ(polar->sDesc.mass, 315);
    EXPECT_FLOAT_EQ(polar->fTakeOffMass, c.mass);
    EXPECT_EQ(polar->iPointCount, 3);
    EXPECT_TRUE(AllFinite());
    // The default row flies, and the settings keep the pilot's file for the next start.
    EXPECT_FALSE(polar->FliesChosenPolar());
    EXPECT_EQ(polar->StoredName(), CString(c.name));
  }
}

// A point with a non-finite or impossible number is left out with a log line; the others
// make the polar.
TEST_F(PolarFileTest, PointsWithBadNumbersAreSkipped) {
  const char* bad[] = {"inf,-1", "nan,-1", "1e30,-1", "100,nan", "100,-inf", "100,-1e30", "100,25"};
  for (const char* point : bad) {
    SCOPED_TRACE(point);
    WritePolar("Bad.plr.txt", std::string("350,1e300\n80,-0.6\n") + point + "\n120,-1.0\n160,-2.0\n");
    polar->Load(L"Bad.plr");
    EXPECT_FALSE(polar->HadFileError());
    EXPECT_EQ(polar->iPointCount, 3);
    EXPECT_NEAR(polar->SinkAt(120), 3.6, 1e-3);
    EXPECT_FLOAT_EQ(polar->sDesc.ballast, 0);
    EXPECT_TRUE(AllFinite());
    EXPECT_NE(LogText().find("out of range, skipped"), std::string::npos);
  }
  EXPECT_NE(LogText().find("ballast 1e300 out of range"), std::string::npos);
}

TEST_F(PolarFileTest, MissingAndUnsafeNamesAreNotOpened) {
  // A missing file: the data-folder search tells the user; the default row flies.
  polar->Load(L"Absent.plr");
  EXPECT_EQ(polar->iPointCount, 3);
  EXPECT_FLOAT_EQ(polar->sDesc.mass, 315);
  EXPECT_TRUE(AllFinite());
  // A settings value that tries to leave the data folders is refused before any lookup.
  coretest::WriteBytes(root_ / "Outside.plr.txt", "300,0\n80,-0.6\n120,-1\n160,-2\n");
  for (const wchar_t* name : {L"..\\Outside.plr", L"\\Outside.plr", L"sub/Outside.plr", L"C:Outside.plr"}) {
    polartest::Messages().clear();
    polar->Load(name);
    EXPECT_TRUE(polar->HadFileError()) << name;
    EXPECT_FLOAT_EQ(polar->sDesc.mass, 315) << name;
    ASSERT_EQ(polartest::Messages().size(), 1u);
    EXPECT_NE(LastMessage().find(L" not found!"), std::wstring::npos);
  }
  EXPECT_NE(LogText().find("refused"), std::string::npos);
  // ".plr" counts only in that exact case: "X.PLR" is a built-in name that matches no row.
  polartest::Messages().clear();
  polar->Load(L"Mine.PLR");
  EXPECT_TRUE(polartest::Messages().empty());
  EXPECT_STREQ(polar->sDesc.name, L"1-26E");
}

// The glider the pilot chose stays his setting whenever the program flies the default row
// in its place; a choice that can be flown, or a reset, replaces it.
TEST_F(PolarFileTest, TheStoredNameIsThePilotsChoice) {
  WritePolar("Mine.plr.txt", "350,100\n80,-0.6\n120,-1.0\n160,-2.0\n");
  const std::wstring longName(45, L'x');
  WritePolar(std::string(45, 'x') + ".plr.txt", "350,100\n80,-0.6\n120,-1.0\n160,-2.0\n");
  const struct {
    std::wstring asked;
    bool flown;
  } cases[] = {
      {L"ASW 12", false},        // listed without figures
      {L"Ventus 2ax", false},
      {L"No such glider", false},  // no row of that name
      {L"Absent.plr", false},    // no such file
      {L"LS 4", true},
      {L"Mine.plr", true},
      {longName + L".plr", true},  // longer than the type name the polar keeps
      {L"1-26E", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.asked.c_str()).Str());
    polar->Load(c.asked.c_str());
    EXPECT_EQ(polar->FliesChosenPolar(), c.flown ? TRUE : FALSE);
    EXPECT_EQ(polar->StoredName(), CString(c.asked.c_str()));
    if (!c.flown) {
      EXPECT_STREQ(polar->sDesc.name, L"1-26E");
    }
  }
  polar->Reset();
  EXPECT_EQ(polar->StoredName(), CString(L"1-26E"));
  EXPECT_TRUE(polar->FliesChosenPolar());
}
