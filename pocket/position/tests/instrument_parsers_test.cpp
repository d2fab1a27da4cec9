// Flight computer sentences, the binary position packet and the window command.
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "position_fixture.h"
#include "base/ticks_time.h"
#include "pocket/core/atmosphere.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/main_window.h"
#include "pocket/position/thread_pos.h"
#include "ui/window_api.h"

namespace {

using postest::Wide;

constexpr double kKnot = 1852.0 / 3600.0;  // m/s

class InstrumentParsers : public postest::LoggedTest {
 protected:
  postest::FakePeers peers_;
  CThreadPos pos_{&peers_};
};

TEST_F(InstrumentParsers, Qm22Subtypes) {
  igInputFlags = kInputVario | kInputWind;
  igWindConfidence = 70;
  EXPECT_TRUE(pos_.ParsePQMC(Wide("PQMC,PDA1,100,2.5,270,20,80")));
  EXPECT_EQ(pos_.Record().baroAltitude, short(PressureToAltitude(1013.25f) + 100));
  EXPECT_FLOAT_EQ(pos_.Record().vario, 2.5f);
  ASSERT_EQ(peers_.windSamples.size(), 1u);
  EXPECT_FLOAT_EQ(peers_.windSamples[0].first, 20);
  EXPECT_FLOAT_EQ(peers_.windSamples[0].second, float(270 / kRadToDeg));

  // Below the confidence, without a direction, or with the flags off: no wind, no vario.
  EXPECT_TRUE(pos_.ParsePQMC(Wide("PQMC,PDA1,100,2.5,270,20,69")));
  EXPECT_TRUE(pos_.ParsePQMC(Wide("PQMC,PDA1,100,2.5,,20,99")));
  igInputFlags = 0;
  EXPECT_TRUE(pos_.ParsePQMC(Wide("PQMC,PDA1,100,2.5,270,20,99")));
  EXPECT_EQ(peers_.windSamples.size(), 1u);
  EXPECT_EQ(pos_.Record().vario, FLT_MAX);

  EXPECT_FALSE(pos_.ParsePQMC(Wide("PQMC,SET,1020.5")));
  EXPECT_FLOAT_EQ(peers_.qnh, 1020.5f);
  EXPECT_FALSE(pos_.ParsePQMC(Wide("PQMC,SET,0")));  // garbage cannot replace the QNH
  EXPECT_FLOAT_EQ(peers_.qnh, 1020.5f);

  peers_.currentTime = 4321;
  EXPECT_FALSE(pos_.ParsePQMC(Wide("PQMC,POLAR,1.5,-2.5,3.5")));
  EXPECT_EQ(gInstrumentPolarB, -2.5);
  EXPECT_EQ(gFlightComputerPolar[1], -2.5);  // what the settings file keeps
  EXPECT_EQ(peers_.polarTime, 4321);
  EXPECT_EQ(peers_.polarSets, 0);  // applied only when the polar comes from the instrument
  igInputFlags = kInputPolar;
  EXPECT_FALSE(pos_.ParsePQMC(Wide("PQMC,POLAR,1.5,-2.5,3.5")));
  EXPECT_EQ(peers_.polarSets, 1);
  EXPECT_EQ(peers_.polar[2], 3.5);
  EXPECT_FALSE(pos_.ParsePQMC(Wide("PQMC,OTHER,1")));
}

// Cambridge 302: 1 wind to deg, 2 wind 0.01 m/s, 6 QNH, 7 airspeed cm/s, 8 vario and
// 9 averager in 0.1 kn with offset 200, 11 MacCready 0.1 kn, 13 bugs.
TEST_F(InstrumentParsers, Cambridge302) {
  igInputFlags = kInputWind | kInputQnh | kInputVario | kInputAverager | kInputMacCready | kInputBugs;
  EXPECT_TRUE(pos_.ParseW(Wide("w,90,1000,x,x,x,1013,2500,210,220,x,10,x,5")));
  ASSERT_EQ(peers_.windSamples.size(), 1u);
  EXPECT_FLOAT_EQ(peers_.windSamples[0].first, 360);
  EXPECT_FLOAT_EQ(peers_.windSamples[0].second, float(90 / kRadToDeg + kPi));
  EXPECT_FLOAT_EQ(peers_.qnh, 1013);
  EXPECT_EQ(peers_.airspeeds, std::vector<float>{90});
  EXPECT_NEAR(pos_.Record().vario, kKnot, 1e-5);  // 210: one knot
  EXPECT_NEAR(pos_.Record().averager, 2 * kKnot, 1e-5);
  ASSERT_EQ(peers_.macCready.size(), 1u);
  EXPECT_NEAR(peers_.macCready[0], kKnot, 1e-5);
  EXPECT_EQ(peers_.bugs, 5);
  EXPECT_EQ(peers_.recalculations, 1);
  const std::vector<std::pair<PeerThumb, double>> boxes = {
      {PeerThumb::Qnh, 1013}, {PeerThumb::Tas, 90}, {PeerThumb::MacCready, kKnot}};
  ASSERT_EQ(peers_.thumbValues.size(), boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(peers_.thumbValues[i].first, boxes[i].first);
    EXPECT_NEAR(peers_.thumbValues[i].second, boxes[i].second, 1e-9);
  }

  // Ranges open at both ends, unchanged bugs, no wind, the goal optimisation owning the
  // MacCready value.
  bogOptimiseMcForGoal = TRUE;
  EXPECT_TRUE(pos_.ParseW(Wide("w,90,0,x,x,x,1100,35000,200,200,x,10,x,5")));
  EXPECT_FLOAT_EQ(peers_.qnh, 1013);
  EXPECT_EQ(peers_.airspeeds.size(), 1u);
  EXPECT_EQ(pos_.Record().vario, 0.0f);
  EXPECT_EQ(peers_.macCready.size(), 1u);
  EXPECT_EQ(peers_.recalculations, 1);
  EXPECT_EQ(peers_.windSamples.size(), 1u);
  EXPECT_TRUE(pos_.ParseW(Wide("w,90,0,x,x,x,900,0,200,200,x,10,x,5")));
  EXPECT_FLOAT_EQ(peers_.qnh, 1013);

  igInputFlags = 0;
  EXPECT_TRUE(pos_.ParseW(Wide("w,90,1000,x,x,x,1013,2500,210,220,x,10,x,7")));
  EXPECT_EQ(pos_.Record().vario, FLT_MAX);
  EXPECT_EQ(pos_.Record().averager, -1.0f);
  EXPECT_EQ(peers_.bugs, 5);
}

// Borgelt B50: 1 airspeed kn, 2 vario kn, 3 MacCready kn, 5 bugs, 6 ballast factor,
// 9 altitude ft.
TEST_F(InstrumentParsers, B50) {
  igInputFlags = kInputVario | kInputMacCready | kInputBugs | kInputBallast | kInputB50Altitude;
  EXPECT_TRUE(pos_.ParsePBB50(Wide("PBB50,50,2,1,x,5,1.2,x,x,3280")));
  EXPECT_EQ(peers_.airspeeds, std::vector<float>{float(50 * 1.852)});
  EXPECT_NEAR(pos_.Record().vario, 2 * kKnot, 1e-5);
  EXPECT_NEAR(peers_.macCready.at(0), kKnot, 1e-5);
  EXPECT_EQ(peers_.bugs, 5);
  EXPECT_FLOAT_EQ(peers_.takeOffMass, 480);
  EXPECT_EQ(peers_.recalculations, 2);
  EXPECT_EQ(pos_.Record().baroAltitude, 1000);

  EXPECT_TRUE(pos_.ParsePBB50(Wide("PBB50,50,2,1,x,5,1.2,x,x,")));
  EXPECT_EQ(pos_.Record().baroAltitude, kNoBaroAltitudeB50);
  EXPECT_EQ(peers_.recalculations, 2);  // bugs and mass unchanged
  igInputFlags = 0;
  EXPECT_TRUE(pos_.ParsePBB50(Wide("PBB50,50,2,1,x,5,1.2,x,x,3280")));
  EXPECT_EQ(pos_.Record().baroAltitude, kNoBaroAltitudeB50);
  EXPECT_EQ(pos_.Record().vario, FLT_MAX);
}

// Which flight computer is chosen decides whether its sentences count.
TEST_F(InstrumentParsers, DispatchFollowsTheFlightComputer) {
  igInputFlags = kInputB50Altitude;
  igFlightComputer = kFlightComputerB50;
  pos_.ProcessSentence(Wide("PBB50,50,2,1,x,5,1.2,x,x,3280"));
  EXPECT_TRUE(pos_.Record().baroAltitudeValid);
  pos_.ProcessSentence(Wide("PBB50,50,2,1,x,5,1.2,x,x,"));
  EXPECT_FALSE(pos_.Record().baroAltitudeValid);
  igFlightComputer = kFlightComputerQm22;
  pos_.ProcessSentence(Wide("PBB50,50,2,1,x,5,1.2,x,x,3280"));
  EXPECT_FALSE(pos_.Record().baroAltitudeValid);
  pos_.ProcessSentence(Wide("PQMC,PDA1,100"));
  EXPECT_TRUE(pos_.Record().baroAltitudeValid);
  peers_.airspeeds.clear();
  pos_.ProcessSentence(Wide("w,90,1000,x,x,x,1013,2500"));
  EXPECT_TRUE(peers_.airspeeds.empty());
}

std::string Packet(short altitude, short speed, short track, const BYTE lat[4], const BYTE lon[4], size_t length) {
  std::string p = "$w-";
  p.resize(length, '\0');
  auto put16 = [&](size_t at, short v) {
    if (at + 1 < p.size()) p[at] = char(v & 0xFF), p[at + 1] = char((uint16_t(v) >> 8) & 0xFF);
  };
  put16(13, altitude);
  put16(31, speed);
  put16(33, track);
  for (size_t i = 0; i < 4; ++i) {
    if (35 + i < p.size()) p[35 + i] = char(lat[i]);
    if (39 + i < p.size()) p[39 + i] = char(lon[i]);
  }
  return p;
}

TEST_F(InstrumentParsers, BinaryPacket) {
  const BYTE lat[4] = {0x80, 0x00, 0x00, 0x00};
  const BYTE lon[4] = {0x80, 0x10, 0x00, 0x00};
  SYSTEMTIME clock{};
  clock.wYear = 2026, clock.wMonth = 6, clock.wDay = 1, clock.wHour = 10, clock.wMinute = 20, clock.wSecond = 30;
  ASSERT_TRUE(SetLocalTime(&clock));
  EXPECT_TRUE(pos_.ParseBinaryPacket(Wide(Packet(-120, 1234, 3600 - 1, lat, lon, 60))));
  const PositionRecord& r = pos_.Record();
  EXPECT_NEAR(r.time, 10 * 3600 + 20 * 60 + 30, 2);  // the device's clock
  EXPECT_DOUBLE_EQ(r.latitude, DecodeInstrumentFloat(0x80, 0, 0, 0));
  EXPECT_DOUBLE_EQ(r.longitude, -DecodeInstrumentFloat(0x80, 0x10, 0, 0));
  EXPECT_EQ(r.baroAltitude, -120);
  EXPECT_EQ(r.gpsAltitude, kNoAltitude);
  EXPECT_FLOAT_EQ(r.groundSpeed, 123.4f);
  EXPECT_FLOAT_EQ(r.track, float(359.9 / kRadToDeg));
  EXPECT_EQ(r.vario, FLT_MAX);

  // Exactly 43 bytes hold the whole position; one fewer is refused before any read.
  pos_.ResetInput();
  EXPECT_TRUE(pos_.ParseBinaryPacket(Wide(Packet(5, 0, 0, lat, lon, 43))));
  pos_.ResetInput();
  EXPECT_FALSE(pos_.ParseBinaryPacket(Wide(Packet(5, 0, 0, lat, lon, 42))));
  EXPECT_EQ(pos_.Record().time, -1);
}

// A packet stream: each position packet closes a group.
TEST_F(InstrumentParsers, PacketStreamThroughTheRing) {
  const BYTE lat[4] = {0x80, 0x00, 0x00, 0x00};
  const BYTE lon[4] = {0x80, 0x10, 0x00, 0x00};
  const std::string stream = Packet(300, 0, 0, lat, lon, 50) + Packet(301, 0, 0, lat, lon, 50) + "$w\x19";
  pos_.AppendReceived(reinterpret_cast<const BYTE*>(stream.data()), int(stream.size()));
  ASSERT_EQ(pos_.Protocol(), kProtocolPackets);
  int fixes = 0;
  for (CString p = pos_.GetNextPacket(); !p.IsEmpty(); p = pos_.GetNextPacket()) fixes += pos_.ProcessSentence(p);
  EXPECT_EQ(fixes, 2);
  EXPECT_EQ(pos_.Record().baroAltitude, 301);
  EXPECT_TRUE(pos_.Record().baroAltitudeValid);
}

// The companion program's command moves the main window, but any device on the line
// could send it: the window never leaves the screen.
TEST_F(InstrumentParsers, WindowCommandIsClampedToTheScreenAndLogged) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = L"PsfsTestWindow";
  RegisterClass(&wc);
  HWND main = CreateWindow(L"PsfsTestWindow", L"main", WS_VISIBLE | WS_POPUP, 0, 0, 240, 320, nullptr, nullptr,
                           nullptr, nullptr);
  HWND other = CreateWindow(L"PsfsTestWindow", L"other", WS_VISIBLE | WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  pgMainWnd = main;
  struct Case {
    const char* sentence;
    int left, top;
    bool visible;
    HWND atCorner;  // the window seen at (5, 5) afterwards
  } cases[] = {
      {"PSFS,HWND_TOPMOST,10,20,SWP_NOMOVE|SWP_NOZORDER", 0, 0, true, other},  // 0x7: neither moved nor raised
      {"PSFS,HWND_TOPMOST,0,0,SWP_NOMOVE", 0, 0, true, main},
      {"PSFS,HWND_NOTOPMOST,0,0,SWP_NOMOVE", 0, 0, true, main},
      {"PSFS,HWND_BOTTOM,0,0,SWP_NOMOVE", 0, 0, true, other},
      {"PSFS,HWND_TOP,-5000,99999999999,SWP_NOZORDER", 0, 319, true, other},
      {"PSFS,ANYWHERE,239,0,BOGUS|SWP_HIDEWINDOW|", 239, 0, false, other},
      {"PSFS,HWND_TOP,3,4,SWP_SHOWWINDOW|SWP_NOACTIVATE", 3, 4, true, main},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    EXPECT_TRUE(pos_.ParsePSFS(Wide(c.sentence)));
    RECT r{};
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.right - r.left, 240);  // never resized
    EXPECT_EQ(bool(IsWindowVisible(main)), c.visible);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), c.atCorner);
  }
  pgMainWnd = nullptr;
  DestroyWindow(other);
  DestroyWindow(main);
  EXPECT_NE(LogText().find("I: Executed SetWindowPos(HWND_TOPMOST, 10, 20, 0, 0, SWP_NOMOVE|SWP_NOZORDER|SWP_NOSIZE);\r\n"),
            std::string::npos);
  EXPECT_NE(LogText().find("I: Executed SetWindowPos(HWND_TOP, 0, 319, 0, 0, SWP_NOZORDER|SWP_NOSIZE);\r\n"),
            std::string::npos);
}

}  // namespace
