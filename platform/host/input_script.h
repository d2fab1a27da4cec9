// The headless host's input script: one event per line.
//
//   line              event
//   tap x y           stylus down at screen pixel (x, y), then up as soon as the down is
//                     handled, ahead of any paint or timer: a quick tap however slowly a busy
//                     machine runs the program
//   down x y          stylus down
//   move x y          stylus moved (while down)
//   up x y            stylus up
//   hover x y         mouse pointer moved to (x, y) without a button pressed
//   hold x y ms       stylus down, `ms` milliseconds, up (tap-and-hold)
//   key n             key press (down, character, up); n is the key code: 13 Enter,
//                     27 Escape, 37..40 cursor keys, 193..207 the hardware keys
//   keydown n         key down only
//   keyup n           key up only
//   text abc          characters typed (the rest of the line)
//   wait ms           lets `ms` milliseconds pass, with the timers falling due on the way
//   waitlog ms text   waits until the program's log writes a line that holds `text` (the rest
//                     of the line), looking at the lines written after the one the previous
//                     `waitlog` matched (from the program's start for the first); the script
//                     fails when `ms` milliseconds pass first
//   waitwindow ms text  waits until the window in front (an open popup menu or dropped list,
//                     whose text is the entries it shows, else the foreground window) shows
//                     `text` in its caption or in a visible control's text; the script fails
//                     when `ms` milliseconds pass first
//   waitfor text      waits until a visible top-level window has exactly that caption (the
//                     rest of the line); the script fails when 30 s pass first
//   waitgone text     waits until no visible top-level window has that caption; likewise
//   screenshot file   writes the screen as PNG
//   answer n          the next message box without an answer returns n (IDOK 1, IDYES 6...)
//
// Blank lines and lines starting with '#' are ignored; keywords are case-insensitive.
// A script that fails stops there: the host says why on standard error (naming the line),
// ends the run as at the script's end and reports the failure (HeadlessHost::ScriptFailed).
// The waits' milliseconds pass on the script's clock: real time where the program asks for
// it (HostOptions::realClock), otherwise the virtual clock that only waits move.
#pragma once

#include <string>
#include <vector>

#include "base/wintypes.h"

namespace platform::host {

// How long a `waitfor` or `waitgone` waits for its window before the script fails.
constexpr DWORD kWindowWaitLimitMs = 30000;

struct ScriptEvent {
  enum Kind {
    Tap, Down, Move, Up, Hover, KeyDown, KeyUp, KeyPress, Text, Wait, WaitLog, WaitWindow, WaitFor, WaitGone, Screenshot,
    Answer
  };
  ScriptEvent(Kind k, int px = 0, int py = 0, DWORD v = 0, std::string t = {})
      : kind(k), x(px), y(py), value(v), text(std::move(t)) {}
  Kind kind;
  int x = 0;
  int y = 0;
  DWORD value = 0;   // key code, milliseconds (a wait's, or a wait's limit) or answer
  std::string text;  // file name (UTF-8), typed text or the text a wait waits for
  int line = 0;      // the script's line, for a failure's message
};

// Parses a script. On an unknown keyword or a bad number, returns false with `error` naming
// the line ("line 3: ...") and leaves `events` as it was.
bool ParseInputScript(const std::string& script, std::vector<ScriptEvent>& events,
                      std::string& error);

}  // namespace platform::host
