// Wave playback: requests are checked, recorded and handed to the installed sink.
#include "host/sound.h"

#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

#include "base/last_error.h"
#include "base/ticks_time.h"
#include "host/wave_file.h"
#include "kernel/path_namespace.h"

namespace platform::host {
namespace {

struct SoundState {
  std::mutex lock;
  std::deque<PlayedSound> played;  // at most kPlayedSoundsKept, oldest first
  SoundSink* sink = nullptr;
  SoundListener listener = nullptr;
  // An asynchronous sound counts as playing until this tick (looping: until stopped).
  bool playing = false;
  bool looping = false;
  DWORD playingUntil = 0;
};

SoundState& State() {
  static SoundState* s = new SoundState;
  return *s;
}

// Called with the lock held.
void Record(SoundState& s, PlayedSound sound) {
  if (s.played.size() >= kPlayedSoundsKept) s.played.pop_front();
  s.played.push_back(std::move(sound));
}

bool StillPlaying(SoundState& s) {
  if (!s.playing) return false;
  if (s.looping) return true;
  return static_cast<std::int32_t>(GetTickCount() - s.playingUntil) < 0;
}

std::optional<std::vector<unsigned char>> ReadWholeFile(const std::wstring& programPath) {
  auto host = platform::ToHostPath(programPath);
  if (!host) return std::nullopt;
  std::ifstream in(*host, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

BOOL Stop() {
  auto& s = State();
  SoundSink* sink;
  {
    std::lock_guard<std::mutex> lock(s.lock);
    Record(s, PlayedSound{L"", SND_PURGE, false});
    s.playing = false;
    sink = s.sink;
  }
  if (sink) sink->Stop();
  return TRUE;
}

}  // namespace

std::vector<PlayedSound> PlayedSounds() {
  std::lock_guard<std::mutex> lock(State().lock);
  return {State().played.begin(), State().played.end()};
}

void ClearPlayedSounds() {
  std::lock_guard<std::mutex> lock(State().lock);
  State().played.clear();
  State().playing = false;
}

void SetSoundListener(SoundListener listener) {
  std::lock_guard<std::mutex> lock(State().lock);
  State().listener = listener;
}

void SetSoundSink(SoundSink* sink) {
  std::lock_guard<std::mutex> lock(State().lock);
  State().sink = sink;
}

}  // namespace platform::host

using namespace platform::host;

BOOL PlaySound(LPCTSTR name, HMODULE, DWORD flags) {
  if (!name || (flags & SND_PURGE)) return Stop();
  if (flags & (SND_MEMORY | SND_ALIAS | SND_RESOURCE) & ~SND_FILENAME) {
    // Only files are played; the other kinds have no source here.
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  auto& s = State();
  if (flags & SND_NOSTOP) {
    std::lock_guard<std::mutex> lock(s.lock);
    if (StillPlaying(s)) return FALSE;
  }
  auto file = ReadWholeFile(name);
  auto info = file ? ParseWave(*file) : std::nullopt;
  bool async = (flags & SND_ASYNC) != 0;
  bool loop = async && (flags & SND_LOOP);
  SoundSink* sink;
  SoundListener listener;
  {
    std::lock_guard<std::mutex> lock(s.lock);
    Record(s, PlayedSound{name, flags, info.has_value()});
    sink = s.sink;
    listener = s.listener;
    if (info && async) {
      s.playing = true;
      s.looping = loop;
      s.playingUntil = GetTickCount() + info->DurationMs();
    }
  }
  if (!info) {
    // A missing or broken file plays nothing (and no fall-back sound either).
    SetLastError(file ? ERROR_NOT_SUPPORTED : ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (listener) listener(PlayedSound{name, flags, true});
  if (sink) sink->Play(*file, !async, loop);
  return TRUE;
}

BOOL sndPlaySound(LPCTSTR name, UINT flags) {
  // sndPlaySound takes the low flags only; its names are always files here.
  return PlaySound(name, nullptr, (flags & (SND_ASYNC | SND_NODEFAULT | SND_LOOP | SND_NOSTOP)) |
                                      SND_FILENAME);
}
