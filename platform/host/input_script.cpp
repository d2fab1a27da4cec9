#include "host/input_script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace platform::host {
namespace {

bool ReadNumbers(std::istringstream& in, int count, long* out) {
  for (int i = 0; i < count; ++i) {
    std::string word;
    if (!(in >> word)) return false;
    try {
      std::size_t used = 0;
      out[i] = std::stol(word, &used, 10);
      if (used != word.size()) return false;
    } catch (...) {
      return false;
    }
  }
  std::string extra;
  return !(in >> extra);
}

}  // namespace

bool ParseInputScript(const std::string& script, std::vector<ScriptEvent>& events,
                      std::string& error) {
  std::vector<ScriptEvent> parsed;
  std::istringstream lines(script);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto fail = [&](const char* why) {
      error = "line " + std::to_string(number) + ": " + why + ": " + line;
      return false;
    };
    long n[3] = {0, 0, 0};
    if (word == "tap" || word == "down" || word == "move" || word == "up" || word == "hover") {
      if (!ReadNumbers(in, 2, n)) return fail("expected x y");
      int x = static_cast<int>(n[0]), y = static_cast<int>(n[1]);
      auto kind = word == "tap"     ? ScriptEvent::Tap
                  : word == "down"  ? ScriptEvent::Down
                  : word == "move"  ? ScriptEvent::Move
                  : word == "hover" ? ScriptEvent::Hover
                                    : ScriptEvent::Up;
      parsed.push_back({kind, x, y});
    } else if (word == "hold") {
      if (!ReadNumbers(in, 3, n) || n[2] < 0) return fail("expected x y ms");
      int x = static_cast<int>(n[0]), y = static_cast<int>(n[1]);
      parsed.push_back({ScriptEvent::Down, x, y});
      parsed.push_back({ScriptEvent::Wait, 0, 0, static_cast<DWORD>(n[2])});
      parsed.push_back({ScriptEvent::Up, x, y});
    } else if (word == "key" || word == "keydown" || word == "keyup") {
      if (!ReadNumbers(in, 1, n) || n[0] <= 0 || n[0] > 255) return fail("expected a key code 1..255");
      auto kind = word == "key" ? ScriptEvent::KeyPress
                  : word == "keydown" ? ScriptEvent::KeyDown : ScriptEvent::KeyUp;
      parsed.push_back({kind, 0, 0, static_cast<DWORD>(n[0])});
    } else if (word == "wait") {
      if (!ReadNumbers(in, 1, n) || n[0] < 0) return fail("expected milliseconds");
      parsed.push_back({ScriptEvent::Wait, 0, 0, static_cast<DWORD>(n[0])});
    } else if (word == "waitlog" || word == "waitwindow") {
      std::string limit, rest;
      in >> limit;
      std::getline(in, rest);
      rest.erase(0, rest.find_first_not_of(" \t"));
      rest.erase(rest.find_last_not_of(" \t") + 1);
      std::istringstream limitIn(limit);
      if (!ReadNumbers(limitIn, 1, n) || n[0] <= 0) return fail("expected milliseconds, then the text");
      if (rest.empty()) return fail("expected the text to wait for");
      ScriptEvent e{word == "waitlog" ? ScriptEvent::WaitLog : ScriptEvent::WaitWindow, 0, 0, static_cast<DWORD>(n[0]), rest};
      e.line = number;
      parsed.push_back(e);
    } else if (word == "answer") {
      if (!ReadNumbers(in, 1, n)) return fail("expected an answer number");
      parsed.push_back({ScriptEvent::Answer, 0, 0, static_cast<DWORD>(n[0])});
    } else if (word == "text" || word == "screenshot" || word == "waitfor" || word == "waitgone") {
      std::string rest;
      std::getline(in, rest);
      rest.erase(0, rest.find_first_not_of(" \t"));
      if (word == "screenshot" && rest.empty()) return fail("expected a file name");
      if ((word == "waitfor" || word == "waitgone") && rest.empty()) return fail("expected a window's text");
      ScriptEvent e{word == "text"         ? ScriptEvent::Text
                    : word == "screenshot" ? ScriptEvent::Screenshot
                    : word == "waitfor"    ? ScriptEvent::WaitFor
                                           : ScriptEvent::WaitGone};
      e.text = rest;
      if (e.kind == ScriptEvent::WaitFor || e.kind == ScriptEvent::WaitGone) {
        e.value = kWindowWaitLimitMs;
        e.line = number;
      }
      parsed.push_back(e);
    } else {
      return fail("unknown event");
    }
  }
  events.insert(events.end(), parsed.begin(), parsed.end());
  return true;
}

}  // namespace platform::host
