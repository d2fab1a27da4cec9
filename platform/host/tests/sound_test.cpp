// Wave playback requests in the headless backend.
#include <gtest/gtest.h>

#include <fstream>

#include "base/last_error.h"
#include "host/headless.h"
#include "host/sound.h"
#include "host/wave_file.h"
#include "kernel/device_folder.h"

namespace {

using platform::host::PlayedSounds;

// A mono 8-bit wave of `ms` milliseconds at 8 kHz.
std::vector<unsigned char> Wave(int ms) {
  std::uint32_t data = static_cast<std::uint32_t>(8 * ms);
  auto le32 = [](std::vector<unsigned char>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(x >> (8 * i)));
  };
  auto le16 = [](std::vector<unsigned char>& v, std::uint16_t x) {
    v.push_back(static_cast<unsigned char>(x));
    v.push_back(static_cast<unsigned char>(x >> 8));
  };
  std::vector<unsigned char> v{'R', 'I', 'F', 'F'};
  le32(v, 36 + data);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  le32(v, 16);
  le16(v, 1);
  le16(v, 1);
  le32(v, 8000);
  le32(v, 8000);
  le16(v, 1);
  le16(v, 8);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  le32(v, data);
  v.resize(v.size() + data, 128);
  return v;
}

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("sound_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Sounds");
    Write("Sounds/gong.wav", Wave(500));
    Write("Sounds/broken.wav", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V', 'E'});
    ASSERT_TRUE(platform::SetDeviceRoot(root));
    platform::host::ClearPlayedSounds();
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void Write(const char* name, const std::vector<unsigned char>& bytes) {
    std::ofstream(root / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path root;
  platform::host::HeadlessHost host;
};

TEST_F(Sound, PlaysFilesFromTheDeviceAndRecordsEveryRequestInOrder) {
  EXPECT_TRUE(sndPlaySound(L"\\Sounds\\GONG.wav", SND_ASYNC | SND_NODEFAULT));
  EXPECT_TRUE(PlaySound(L"\\Sounds\\gong.wav", nullptr, SND_FILENAME | SND_SYNC));
  EXPECT_FALSE(sndPlaySound(L"\\Sounds\\missing.wav", SND_ASYNC));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(sndPlaySound(L"\\Sounds\\broken.wav", SND_ASYNC));
  EXPECT_FALSE(sndPlaySound(L"\\..\\outside.wav", SND_ASYNC));  // never leaves the device
  EXPECT_TRUE(sndPlaySound(nullptr, 0));
  auto played = PlayedSounds();
  ASSERT_EQ(played.size(), 6u);
  EXPECT_EQ(played[0].name, L"\\Sounds\\GONG.wav");
  EXPECT_TRUE(played[0].found);
  EXPECT_TRUE(played[0].flags & SND_ASYNC);
  EXPECT_TRUE(played[1].found);
  EXPECT_FALSE(played[1].flags & SND_ASYNC);
  EXPECT_FALSE(played[2].found);
  EXPECT_FALSE(played[3].found);
  EXPECT_FALSE(played[4].found);
  EXPECT_TRUE(played[5].name.empty());  // the stop
}

// The listener hears what was played, not the requests that played nothing.
std::vector<std::wstring>& Heard() {
  static std::vector<std::wstring> heard;
  return heard;
}

TEST_F(Sound, TheListenerHearsOnlySoundsThatPlayed) {
  Heard().clear();
  platform::host::SetSoundListener([](const platform::host::PlayedSound& s) { Heard().push_back(s.name); });
  sndPlaySound(L"\\Sounds\\gong.wav", SND_ASYNC);
  sndPlaySound(L"\\Sounds\\missing.wav", SND_ASYNC);
  sndPlaySound(L"\\Sounds\\broken.wav", SND_ASYNC);
  sndPlaySound(L"\\Sounds\\gong.wav", SND_ASYNC | SND_NOSTOP);  // refused: still playing
  sndPlaySound(nullptr, 0);
  PlaySound(L"\\Sounds\\gong.wav", nullptr, SND_FILENAME | SND_SYNC);
  platform::host::SetSoundListener(nullptr);
  sndPlaySound(L"\\Sounds\\gong.wav", SND_ASYNC);
  EXPECT_EQ(Heard(), (std::vector<std::wstring>{L"\\Sounds\\gong.wav", L"\\Sounds\\gong.wav"}));
}

TEST_F(Sound, NoStopRefusesWhileAnAsynchronousSoundStillPlays) {
  ASSERT_TRUE(sndPlaySound(L"\\Sounds\\gong.wav", SND_ASYNC));
  EXPECT_FALSE(sndPlaySound(L"\\Sounds\\gong.wav", SND_ASYNC | SND_NOSTOP));
  host.Wait(600);  // the half-second sound has ended on the virtual clock
  host.RunPending();
  EXPECT_TRUE(sndPlaySound(L"\\Sounds\\gong.wav", SND_ASYNC | SND_NOSTOP));
  EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));
  EXPECT_TRUE(sndPlaySound(L"\\Sounds\\gong.wav", SND_ASYNC | SND_NOSTOP));
}

TEST_F(Sound, KeepsOnlyTheMostRecentRequestsInALongRun) {
  const std::size_t requests = 4 * platform::host::kPlayedSoundsKept + 3;
  for (std::size_t i = 0; i < requests; ++i) {
    const std::wstring name = L"\\Sounds\\traffic" + std::to_wstring(i) + L".wav";
    sndPlaySound(i % 2 ? name.c_str() : L"\\Sounds\\gong.wav", SND_ASYNC);
  }
  sndPlaySound(nullptr, 0);
  auto played = PlayedSounds();
  ASSERT_EQ(played.size(), platform::host::kPlayedSoundsKept);
  EXPECT_TRUE(played.back().name.empty());  // the stop, newest last
  EXPECT_TRUE(played[played.size() - 2].found);  // the last gong (an even request)
  EXPECT_EQ(played[played.size() - 3].name,
            L"\\Sounds\\traffic" + std::to_wstring(requests - 2) + L".wav");
  platform::host::ClearPlayedSounds();
  EXPECT_TRUE(PlayedSounds().empty());
}

TEST(WaveFile, TellsPlayableFilesAndTheirLength) {
  auto ok = platform::host::ParseWave(Wave(250));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->DurationMs(), 250u);
  struct Case {
    const char* why;
    std::vector<unsigned char> bytes;
  } bad[] = {
      {"empty", {}},
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"no chunks", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"chunk past the end", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : bad) EXPECT_FALSE(platform::host::ParseWave(c.bytes)) << c.why;
  auto noData = Wave(10);
  noData[36] = 'x';  // "data" renamed: no samples
  EXPECT_FALSE(platform::host::ParseWave(noData));
}

}  // namespace
