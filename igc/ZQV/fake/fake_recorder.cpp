#include "fake_recorder.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace {

uint8_t Xor(const std::string& s) {
  uint8_t x = 0;
  for (char c : s) x ^= static_cast<uint8_t>(c);
  return x;
}

// Command lengths after '@': the frame carries no terminator, so the recorder knows them.
size_t CommandLength(char first) {
  switch (first) {
    case 'i':
    case 'p':
      return 1;
    case 'l':
      return 5;
    case 'f':
      return 13;
    case 'g':
      return 7;
    default:
      return 0;
  }
}

}  // namespace

FakeRecorder::FakeRecorder() {
  termios raw{};
  cfmakeraw(&raw);
  char name[128] = {};
  if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) throw std::runtime_error("openpty");
  slavePath_ = name;
  if (pipe(wake_) != 0) throw std::runtime_error("pipe");
  thread_ = std::thread([this] { Serve(); });
}

FakeRecorder::~FakeRecorder() {
  stop_ = true;
  char c = 1;
  (void)!write(wake_[1], &c, 1);
  thread_.join();
  close(master_);
  close(slave_);
  close(wake_[0]);
  close(wake_[1]);
}

void FakeRecorder::SetIdentify(const std::string& reply11) {
  std::lock_guard<std::mutex> lock(mutex_);
  identify_ = reply11;
}

void FakeRecorder::AddFlight(unsigned number, const Flight& flight) {
  std::lock_guard<std::mutex> lock(mutex_);
  flights_[number] = flight;
}

void FakeRecorder::SetMutator(std::function<std::string(const std::string&, const std::string&)> mutate) {
  std::lock_guard<std::mutex> lock(mutex_);
  mutate_ = std::move(mutate);
}

std::vector<std::string> FakeRecorder::Commands() {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

void FakeRecorder::ClearCommands() {
  std::lock_guard<std::mutex> lock(mutex_);
  commands_.clear();
}

std::string FakeRecorder::Framed(const std::string& data) {
  std::string f = "@" + data;
  f += static_cast<char>(Xor(f));
  return f;
}

std::string FakeRecorder::TextFrame(const std::string& text) {
  std::string f = "@" + text + "*";
  f += static_cast<char>(Xor(f));
  return f;
}

std::string FakeRecorder::Entry(const std::string& name, const std::string& date, const std::string& start,
                                const std::string& end, const std::string& pilot, const std::string& cid,
                                const std::string& cclass, unsigned record, unsigned radius, unsigned interval,
                                unsigned nearInterval, char option) {
  auto pad = [](std::string s, size_t n) {
    s.resize(n, '_');
    return s;
  };
  char tail[16];
  std::snprintf(tail, sizeof tail, "%04X%02X%02X%02X%c_", record, radius, interval, nearInterval, option);
  return pad(name, 8) + pad(date, 6) + pad(start, 6) + pad(end, 6) + pad(pilot, 32) + pad("", 24) + pad("", 10) +
         pad(cid, 4) + pad(cclass, 16) + tail;
}

std::string FakeRecorder::Answer(const std::string& command) {
  char kind = command[0];
  if (kind == 'i') return identify_.size() == 11 ? Framed(identify_) : std::string();
  if (kind == 'l') {
    unsigned n = static_cast<unsigned>(std::stoul(command.substr(1, 4), nullptr, 16));
    auto it = flights_.find(n);
    return it == flights_.end() ? std::string("L") : Framed(it->second.entry);
  }
  if (kind == 'f') {
    unsigned n = static_cast<unsigned>(std::stoul(command.substr(1, 4), nullptr, 16));
    if (n == 0x200) {
      selected_ = -1;
      return "A";
    }
    if (!flights_.count(n)) return "O";
    selected_ = static_cast<int>(n);
    progress_ = 0;
    return "Q";
  }
  if (kind == 'p') {
    // The recorder reports its work in a few steps: assembled at 100, sealed at 201.
    static const int kSteps[] = {40, 100, 150, 201};
    for (int step : kSteps)
      if (step > progress_) {
        progress_ = step;
        break;
      }
    size_t total = selected_ >= 0 ? flights_[static_cast<unsigned>(selected_)].lines.size() : 0;
    char data[8];
    std::snprintf(data, sizeof data, "P%02X%04zX", progress_ & 0xFF, total);
    return Framed(data);
  }
  if (kind == 'g') {
    if (selected_ < 0) return "L";
    const std::vector<std::string>& lines = flights_[static_cast<unsigned>(selected_)].lines;
    size_t index = std::stoul(command.substr(1, 4), nullptr, 16);
    size_t count = std::stoul(command.substr(5, 2), nullptr, 16);
    if (index >= lines.size()) return "L";
    std::string text;
    for (size_t i = index; i < index + count && i < lines.size(); ++i) text += (i > index ? "$" : "") + lines[i];
    return TextFrame(text);
  }
  return {};
}

void FakeRecorder::Serve() {
  std::string buffer;
  while (!stop_) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) break;
    if (!(fds[0].revents & POLLIN)) continue;
    char chunk[256];
    ssize_t got = read(master_, chunk, sizeof chunk);
    if (got <= 0) continue;
    buffer.append(chunk, static_cast<size_t>(got));
    for (;;) {
      size_t at = buffer.find('@');
      if (at == std::string::npos) {
        buffer.clear();
        break;
      }
      buffer.erase(0, at);
      if (buffer.size() < 2) break;
      size_t n = CommandLength(buffer[1]);
      if (n == 0) {
        buffer.erase(0, 1);
        continue;
      }
      if (buffer.size() < n + 2) break;
      std::string frame = buffer.substr(0, n + 1);
      bool good = Xor(frame) == static_cast<uint8_t>(buffer[n + 1]);
      buffer.erase(0, n + 2);
      if (!good) continue;
      std::string command = frame.substr(1);
      std::string answer;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(command);
        answer = Answer(command);
        if (mutate_) answer = mutate_(command, answer);
      }
      if (silent_ || answer.empty()) continue;
      const char* p = answer.data();
      size_t left = answer.size();
      while (left > 0) {
        ssize_t w = write(master_, p, left);
        if (w <= 0) break;
        p += w;
        left -= static_cast<size_t>(w);
      }
    }
  }
}
