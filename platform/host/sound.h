// Wave playback by file name. The file name goes through the pocket path namespace (a
// program path such as "\Program Files\x\gong.wav"). A missing or unreadable file plays
// nothing and returns FALSE; a NULL name stops what is playing.
//
//   SND_SYNC       wait until the sound has played
//   SND_ASYNC      start and return at once; a new sound replaces the one playing
//   SND_NODEFAULT  no fall-back sound when the file is missing (there never is one here)
//   SND_FILENAME   the name is a file name (the only kind supported)
//   SND_PURGE      stop what is playing
//   SND_LOOP       repeat until stopped (with SND_ASYNC)
//   SND_NOSTOP     do not interrupt a sound already playing: return FALSE instead
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/wintypes.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_FILENAME 0x00020000L
#define SND_RESOURCE 0x00040004L
#define SND_PURGE 0x0040

BOOL sndPlaySound(LPCTSTR soundName, UINT flags);
BOOL PlaySound(LPCTSTR soundName, HMODULE module, DWORD flags);

namespace platform::host {

// One playback request, as the headless backend records it.
struct PlayedSound {
  std::wstring name;  // the program path as given; empty for a stop request
  DWORD flags = 0;
  bool found = false;  // the file existed and was a wave file that played
};

// The requests since the last ClearPlayedSounds, oldest first (headless backend; the window
// backend records too, so a test can run against either). Only the most recent
// kPlayedSoundsKept are kept: a long run (traffic warnings for hours) must not grow it.
inline constexpr std::size_t kPlayedSoundsKept = 256;
std::vector<PlayedSound> PlayedSounds();
void ClearPlayedSounds();

// Called for every request that found its wave file and played it, after it was recorded,
// on the thread that asked for it (a program keeps its own list of what was heard). Null:
// none.
using SoundListener = void (*)(const PlayedSound& sound);
void SetSoundListener(SoundListener listener);

// Where sounds go: the headless backend records only; the audio backend also plays through
// the host's audio device. Installed by the host at start-up.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // Plays one decoded wave file; `wait` asks to return only after it has played.
  virtual void Play(const std::vector<unsigned char>& waveFile, bool wait, bool loop) = 0;
  virtual void Stop() = 0;
};
// Installs the sink (nullptr restores the recording-only behaviour). Not owned.
void SetSoundSink(SoundSink* sink);

}  // namespace platform::host
