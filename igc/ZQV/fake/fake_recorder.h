// A scripted recorder on a pseudo-terminal pair: the library opens the slave side as its
// serial port, a thread answers on the master side. It serves the identify reply, a flight
// directory and one prepared IGC file per flight; a test can rewrite any answer on its way
// out (cut it, corrupt it) and reads back every command the library sent.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeRecorder {
 public:
  struct Flight {
    std::string entry;               // the 124-byte directory reply
    std::vector<std::string> lines;  // the prepared IGC file as the recorder serves it
  };

  FakeRecorder();
  ~FakeRecorder();
  FakeRecorder(const FakeRecorder&) = delete;
  FakeRecorder& operator=(const FakeRecorder&) = delete;

  const std::string& DevicePath() const { return slavePath_; }

  void SetIdentify(const std::string& reply11);
  void AddFlight(unsigned number, const Flight& flight);
  // The answer (the exact bytes) to a command may be rewritten: return what goes out.
  void SetMutator(std::function<std::string(const std::string& command, const std::string& answer)> mutate);
  // Seconds of silence: the recorder answers nothing while set.
  void SetSilent(bool silent) { silent_ = silent; }
  std::vector<std::string> Commands();
  void ClearCommands();

  // Builders for the recorder's frames.
  static std::string Framed(const std::string& data);
  static std::string TextFrame(const std::string& text);
  static std::string Entry(const std::string& name, const std::string& date, const std::string& start,
                           const std::string& end, const std::string& pilot, const std::string& cid,
                           const std::string& cclass, unsigned record, unsigned radius, unsigned interval,
                           unsigned nearInterval, char option);

 private:
  void Serve();
  std::string Answer(const std::string& command);

  int master_ = -1;
  int slave_ = -1;
  int wake_[2] = {-1, -1};
  std::string slavePath_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::mutex mutex_;
  std::string identify_;
  std::map<unsigned, Flight> flights_;
  std::function<std::string(const std::string&, const std::string&)> mutate_;
  std::vector<std::string> commands_;
  // The selected flight and how far the recorder has prepared it.
  int selected_ = -1;
  int progress_ = 0;
};
