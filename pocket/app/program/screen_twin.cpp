#include "screen_twin.h"

#include <cstdio>
#include <fstream>
#include <mutex>

#include "host/sound.h"
#include "pocket/core/main_window.h"
#include "pocket/infobox/thumbs.h"
#include "pocket/map/display.h"
#include "pocket/map/drawn_arrivals.h"
#include "pocket/map/paint_lock.h"
#include "pocket/map/thread_2d.h"
#include "ui/control_common.h"

namespace {

std::string Narrow(const CString& text) {
  std::string out;
  for (const wchar_t c : text.Str()) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xE0 | ((c >> 12) & 0x0F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

struct SoundLog {
  std::mutex lock;
  std::FILE* file = nullptr;
  std::chrono::steady_clock::time_point start;
};

SoundLog& Sounds() {
  static SoundLog* log = new SoundLog;  // sounds may still come from threads at exit
  return *log;
}

void NoteSound(const platform::host::PlayedSound& sound) {
  SoundLog& log = Sounds();
  std::lock_guard<std::mutex> hold(log.lock);
  if (log.file == nullptr) return;
  const std::wstring& name = sound.name;
  const size_t cut = name.find_last_of(L"\\/");
  const CString base(name.substr(cut == std::wstring::npos ? 0 : cut + 1).c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - log.start).count();
  std::fprintf(log.file, "%.1f %s\n", seconds, Narrow(base).c_str());
  std::fflush(log.file);
}

}  // namespace

std::string ScreenTwinText() {
  if (ViewCoveredByAnotherWindow(pgMainWnd)) return {};
  std::string text;
  for (const PaintedThumb& painted : PaintedThumbs()) {
    std::string line;
    for (const CString& part : painted.pThumb->DrawnLines()) {
      if (!line.empty()) line += " | ";
      line += Narrow(part);
    }
    text += line + "\n";
  }
  return text;
}

bool WriteScreenTwin(const std::filesystem::path& picture, const std::string& text) {
  std::filesystem::path twin = picture;
  twin.replace_extension(".txt");
  std::ofstream out(twin, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return !out.fail();
}

void WriteScreenTwinNow(const std::filesystem::path& picture) {
  std::string text, arrivals;
  {
    CSingleLock paint(&gPaintLock, TRUE);
    text = ScreenTwinText();
    arrivals = MapArrivalsTwinText();
  }
  if (!WriteScreenTwin(picture, text)) std::fprintf(stderr, "pSorvane: cannot write the text of %s\n", picture.c_str());
  if (!WriteMapArrivalsTwin(picture, arrivals))
    std::fprintf(stderr, "pSorvane: cannot write the map text of %s\n", picture.c_str());
  if (!WriteFrontWindowTwin(picture, FrontWindowTwinText()))
    std::fprintf(stderr, "pSorvane: cannot write the window text of %s\n", picture.c_str());
}

std::string FrontWindowTwinText() {
  const HWND front = GetForegroundWindow();
  if (front == nullptr || !ViewCoveredByAnotherWindow(pgMainWnd)) return {};
  std::string text;
  for (HWND control = GetWindow(front, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    if (!IsWindowVisible(control)) continue;
    std::string line = Narrow(CString(platform::ui::TextOf(control).c_str()));
    for (size_t at = line.find_first_of("\r\n"); at != std::string::npos; at = line.find_first_of("\r\n", at)) {
      const size_t end = line.find_first_not_of("\r\n", at);
      line.replace(at, (end == std::string::npos ? line.size() : end) - at, " | ");
      at += 3;
    }
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

namespace {

// Writes `text` beside `picture` with the extension `extension`; nothing when it is empty.
bool WriteSideTwin(const std::filesystem::path& picture, const char* extension, const std::string& text) {
  if (text.empty()) return true;
  std::filesystem::path twin = picture;
  twin.replace_extension(extension);
  std::ofstream out(twin, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return !out.fail();
}

}  // namespace

bool WriteFrontWindowTwin(const std::filesystem::path& picture, const std::string& text) {
  return WriteSideTwin(picture, ".window.txt", text);
}

std::string MapArrivalsTwinText() {
  if (ViewCoveredByAnotherWindow(pgMainWnd) || (ScreenIndex() != 0 && ScreenIndex() != 1)) return {};
  std::string text;
  for (const DrawnArrival& label : DrawnArrivals()) text += Narrow(label.waypoint) + " | " + Narrow(label.text) + "\n";
  return text;
}

bool WriteMapArrivalsTwin(const std::filesystem::path& picture, const std::string& text) {
  return WriteSideTwin(picture, ".map.txt", text);
}

void StartSoundLog(const std::filesystem::path& folder, std::chrono::steady_clock::time_point start) {
  SoundLog& log = Sounds();
  {
    std::lock_guard<std::mutex> hold(log.lock);
    if (log.file != nullptr) std::fclose(log.file);
    log.file = std::fopen((folder / "sounds.txt").c_str(), "w");
    log.start = start;
    if (log.file == nullptr) std::fprintf(stderr, "pSorvane: cannot write %s\n", (folder / "sounds.txt").c_str());
  }
  platform::host::SetSoundListener(&NoteSound);
}

void StopSoundLog() {
  platform::host::SetSoundListener(nullptr);
  SoundLog& log = Sounds();
  std::lock_guard<std::mutex> hold(log.lock);
  if (log.file != nullptr) std::fclose(log.file);
  log.file = nullptr;
}
