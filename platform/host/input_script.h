// The headless host's input script: one event per line.
//
//   line              event
//   tap x y           stylus down, then up, at screen pixel (x, y)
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
//   waitfor text      waits until a visible top-level window has that text (the rest of the
//                     line, its caption), at most 30 s; then the script goes on either way
//   waitgone text     waits until no visible top-level window has that text, at most 30 s
//   screenshot file   writes the screen as PNG
//   answer n          the next message box without an answer returns n (IDOK 1, IDYES 6...)
//
// Blank lines and lines starting with '#' are ignored; keywords are case-insensitive.
#pragma once

#include <string>
#include <vector>

#include "base/wintypes.h"

namespace platform::host {

struct ScriptEvent {
  enum Kind { Down, Move, Up, Hover, KeyDown, KeyUp, KeyPress, Text, Wait, Screenshot, Answer, WaitFor, WaitGone };
  ScriptEvent(Kind k, int px = 0, int py = 0, DWORD v = 0, std::string t = {})
      : kind(k), x(px), y(py), value(v), text(std::move(t)) {}
  Kind kind;
  int x = 0;
  int y = 0;
  DWORD value = 0;   // key code, milliseconds or answer
  std::string text;  // file name (UTF-8), typed text or a window's text
};

// Parses a script. On an unknown keyword or a bad number, returns false with `error` naming
// the line ("line 3: ...") and leaves `events` as it was.
bool ParseInputScript(const std::string& script, std::vector<ScriptEvent>& events,
                      std::string& error);

}  // namespace platform::host
