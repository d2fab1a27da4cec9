// Shared pieces of the fix store and recorder tests: links that record what the store
// hands upwards, index users that pin fixes, and a scratch device with a fix store, a
// recovery file and a straight flight to feed them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pocket/core/number_helpers.h"
#include "fix_store_link_fakes.h"
#include "pocket/position/fix_index_users.h"
#include "pocket/position/fix_store_links.h"
#include "pocket/position/fixes.h"
#include "pocket/position/flight_date.h"
#include "pocket/position/recorder_links.h"
#include "pocket/position/recovery_file.h"
#include "position_fixture.h"
#include "ui/window_api.h"

namespace fixtest {

namespace fs = std::filesystem;

// 1000 pixels per radian times (p + 1); terrain from a settable value.
struct RecordingStoreLinks : CFixStoreLinksFake {
  std::vector<std::string> calls;
  bool baroValid = true;
  bool gpsValid = true;
  int terrain = kNoElevation;
  int altitudeSource = 0;
  bool replay = false;
  double scale = 1.0;

  void LatLonToPixel(int p, double lat, double lon, float& x, float& y) override {
    x = float(lon * 1000 * (p + 1));
    y = float(lat * 1000 * (p + 1));
  }
  double ZoomScale(int) override { return scale; }
  int TerrainElevation(float, float) override { return terrain; }
  void LockTiles() override { calls.push_back("lock tiles"); }
  void UnlockTiles() override { calls.push_back("unlock tiles"); }
  void InvalidateTrackLayers() override { calls.push_back("invalidate track"); }
  void ProjectCurrentPosition() override { calls.push_back("project position"); }
  void Refresh(FixThumb t) override { calls.push_back("refresh " + std::to_string(int(t))); }
  void SetState(FixThumb t, int s) override {
    calls.push_back("state " + std::to_string(int(t)) + "=" + std::to_string(s));
  }
  void SetField(FixThumb t, int f, float) override {
    calls.push_back("field " + std::to_string(int(t)) + "." + std::to_string(f));
  }
  bool BaroValid() override { return baroValid; }
  bool GpsValid() override { return gpsValid; }
  bool ReplayActive() override { return replay; }
  int AltitudeSource() override { return altitudeSource; }
};

// Pins the fixes whose lTime is in `pinned` and records the remapped indices.
struct PinningUsers : CFixIndexUsersFake {
  std::set<int32_t> pinnedTimes;
  std::vector<int32_t> remappedTimes;
  int marks = 0, remaps = 0, clears = 0;
  float freeDistance = 0;

  void ClearRoutes() override { ++clears; }
  void MarkUsedFixes(CFixes& f) override {
    ++marks;
    for (int i = 0; i <= f.iLastFix; ++i)
      if (pinnedTimes.count(f.lTime[i])) f.shOldIndex[i] = int16_t(i);
  }
  void RemapFixIndices(const CFixes& f) override {
    ++remaps;
    remappedTimes.clear();
    for (int i = 0; i <= f.iLastFix; ++i)
      if (f.shOldIndex[i] != -1) remappedTimes.push_back(f.lTime[i]);
  }
  float FreeDistance() override { return freeDistance; }
};

// Answers the recorder's questions from a script and counts the other calls.
struct ScriptedRecorderLinks : CRecorderLinksFake {
  std::vector<int> answers;
  std::vector<std::wstring> asked;
  std::vector<std::wstring> errors;
  std::vector<std::wstring> told;
  int stops = 0, resets = 0, selections = 0;
  bool keptRecovered = false;
  std::vector<int> counts;

  int AskYesNo(const CString& text) override {
    asked.push_back(text.Str());
    if (answers.empty()) return IDNO;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  void ShowError(const CString& text) override { errors.push_back(text.Str()); }
  void TellPilot(const CString& text) override { told.push_back(text.Str()); }
  void StopWorkerThreads() override { ++stops; }
  void ResetFlightData() override { ++resets; }
  void SelectSerialSource(bool keep) override {
    ++selections;
    keptRecovered = keep;
  }
  void ShowStartupCount(int n) override { counts.push_back(n); }
};

inline constexpr double kDeg = 3.141592654 / 180.0;
// 48 30.000' N, 11 15.000' E; each step 0.010' north.
inline double LatAt(int i) { return (48.5 + i * 0.010 / 60.0) * kDeg; }
inline constexpr double kLon = (11.0 + 15.0 / 60.0) * kDeg;

class FixStoreTest : public postest::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    SetFixStoreLinks(&links_);
    SetFixIndexUsers(&users_);
    SetRecorderLinks(&recorder_);
    fixes_ = std::make_unique<CFixes>();
    rec_ = std::make_unique<CRecoveryFile>(CString(L"\\qv_Prog\\Rec.txt"));
    ASSERT_TRUE(rec_->Open(CRecoveryFile::kOpenMode, TRUE));
    rec_->pFixes = fixes_.get();
    fixes_->pRecorder = rec_.get();
  }
  void TearDown() override {
    rec_->Close();
    SetFixStoreLinks(nullptr);
    SetFixIndexUsers(nullptr);
    SetRecorderLinks(nullptr);
    LoggedTest::TearDown();
  }

  // Fix i of a straight climbing flight north: 10:00:00 + i s, baro 500 + 2i, GPS 510 + 2i.
  int AddStep(int i, int32_t t0 = 36000) {
    if (i == 0) {
      fixes_->AddFirstFix(t0, LatAt(0), kLon, 500, 510);
      fixes_->tFlightDate = FlightDateFrom(31, 12, 2009);
      return 1;
    }
    return fixes_->AddFix(t0 + i, LatAt(i), kLon, int16_t(500 + 2 * i), int16_t(510 + 2 * i), -1, -1, -1,
                          FLT_MAX);
  }
  void Fly(int count, int32_t t0 = 36000) {
    for (int i = 0; i < count; ++i) ASSERT_EQ(AddStep(i, t0), 1) << i;
  }
  std::string RecText() { return ReadHost(scratch_ / "qv_Prog" / "Rec.txt"); }
  static std::string ReadHost(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
      const size_t end = text.find("\r\n", pos);
      if (end == std::string::npos) {
        lines.push_back(text.substr(pos));
        break;
      }
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }

  RecordingStoreLinks links_;
  PinningUsers users_;
  ScriptedRecorderLinks recorder_;
  std::unique_ptr<CFixes> fixes_;
  std::unique_ptr<CRecoveryFile> rec_;
};

}  // namespace fixtest
