#include "screen_twin.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "host/sound.h"
#include "pocket/core/main_window.h"
#include "pocket/infobox/thumbs.h"
#include "pocket/map/display.h"
#include "pocket/map/drawn_arrivals.h"
#include "pocket/map/paint_lock.h"
#include "ui/control_common.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/window_api.h"
#include "ui/window_sight.h"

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

// Whether any of the view's client rectangle `r` shows: the view draws only where no
// window in front of it lies.
bool ShownOfView(HWND view, RECT r) {
  if (view == nullptr) return false;
  POINT origin{0, 0};
  ClientToScreen(view, &origin);
  OffsetRect(&r, origin.x, origin.y);
  for (const RECT& part : platform::ui::VisibleParts(view, r))
    if (part.right > part.left && part.bottom > part.top) return true;
  return false;
}

// The window in front of the map view: the frontmost visible window overlapping it (a
// dialog, message box, menu page or popup menu: a popup is in front without being the
// foreground window), else a foreground window that is not the view's own; null for none.
HWND WindowInFrontOfView(HWND view) {
  if (view == nullptr) return nullptr;
  const std::vector<HWND> front = platform::ui::WindowsInFrontOf(view);
  if (!front.empty()) return front.front();
  const HWND foreground = GetForegroundWindow();
  // A window in front that is gone or hidden covers nothing.
  if (foreground == nullptr || !IsWindow(foreground) || !IsWindowVisible(foreground)) return nullptr;
  HWND root = view;
  while (HWND parent = GetParent(root)) root = parent;
  return foreground != root ? foreground : nullptr;
}

}  // namespace

std::string ScreenTwinText() {
  std::string text;
  for (const PaintedThumb& painted : PaintedThumbs()) {
    if (!ShownOfView(pgMainWnd, painted.rc)) continue;
    std::string line;
    for (const CString& part : painted.pThumb->DrawnLines()) {
      if (!line.empty()) line += " | ";
      line += Narrow(part);
    }
    text += line + "\n";
  }
  return text;
}

namespace {

// Read from the window tree, not asked of the window: the screenshot clock's thread must
// not wait for a user-interface thread that is busy (the loading behind the start-up window).
CString WindowText(HWND window) { return CString(platform::ui::TextOf(window).c_str()); }

// One line per line of the text, each after `mark`; none for an empty text.
void AddLines(std::string& out, const CString& text, const char* mark = "") {
  std::string narrow = Narrow(text);
  for (size_t at = 0; !narrow.empty(); narrow.erase(0, at + 1)) {
    at = narrow.find('\n');
    std::string line = narrow.substr(0, at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out += mark + line + "\n";
    if (at == std::string::npos) break;
  }
}

// What a control shows: its text; for a combo box the chosen entry; for a list box every
// entry, the selected one marked. The two lists are asked by message, as only they know
// their entries.
void AddControl(std::string& out, HWND control) {
  wchar_t kind[16] = {};
  GetClassName(control, kind, 16);
  if (CString(kind).CompareNoCase(WC_COMBOBOX) == 0) {
    std::wstring shown(size_t(std::max<LRESULT>(SendMessage(control, WM_GETTEXTLENGTH, 0, 0), 0)) + 1, L'\0');
    shown.resize(size_t(SendMessage(control, WM_GETTEXT, WPARAM(shown.size()), reinterpret_cast<LPARAM>(shown.data()))));
    AddLines(out, CString(shown.c_str()));
    return;
  }
  if (CString(kind).CompareNoCase(WC_LISTBOX) != 0) {
    AddLines(out, WindowText(control));
    return;
  }
  const int entries = int(SendMessage(control, LB_GETCOUNT, 0, 0));
  const int selected = int(SendMessage(control, LB_GETCURSEL, 0, 0));
  for (int i = 0; i < entries; ++i) {
    const LRESULT length = SendMessage(control, LB_GETTEXTLEN, WPARAM(i), 0);
    if (length == LB_ERR) continue;
    std::wstring entry(size_t(length) + 1, L'\0');
    entry.resize(size_t(SendMessage(control, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(entry.data()))));
    AddLines(out, CString(entry.c_str()), i == selected ? "> " : "");
  }
}

}  // namespace

std::string FrontWindowTwinText() {
  const HWND front = WindowInFrontOfView(pgMainWnd);
  if (front == nullptr) return {};
  std::string text;
  AddLines(text, WindowText(front));
  for (HWND child = GetWindow(front, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) AddControl(text, child);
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
  RECT view{};
  if (pgMainWnd == nullptr || !GetClientRect(pgMainWnd, &view) || !ShownOfView(pgMainWnd, view) ||
      (ScreenIndex() != 0 && ScreenIndex() != 1))
    return {};
  std::string text;
  for (const DrawnArrival& label : DrawnArrivals()) text += Narrow(label.waypoint) + " | " + Narrow(label.text) + "\n";
  return text;
}

bool WriteMapArrivalsTwin(const std::filesystem::path& picture, const std::string& text) {
  return WriteSideTwin(picture, ".map.txt", text);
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
