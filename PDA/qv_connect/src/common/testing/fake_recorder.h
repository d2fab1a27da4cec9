// A scripted fake flight recorder for driver tests: a peer thread on the far side of a
// pseudo-terminal pair whose near side is bound to a COM port number, so the driver under test
// opens it with the real serial port object and its real time-outs.
//
// The peer collects what the driver writes, cuts it into frames with the test's framer and
// answers each frame with the test's responder (a callback, or a script of expected frames and
// answers). One fault can be planned: a chosen answer is cut, has one byte flipped, or is
// delayed at a byte offset. `SweepFaults` runs one exchange with a fault at every offset.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

using Bytes = std::string;  // raw bytes, not text

// How many leading bytes of `pending` form one complete frame; 0 when more must come.
using Framer = std::function<size_t(const Bytes& pending)>;
// The answer to one frame (may be empty: no answer).
using Responder = std::function<Bytes(const Bytes& frame)>;

enum class FaultKind { None, Cut, Flip, Delay };

const char* FaultName(FaultKind kind);

struct FaultPlan {
  FaultKind kind = FaultKind::None;
  size_t offset = 0;  // byte of the answer where the fault strikes
  int delayMs = 0;    // Delay: the pause before byte `offset`
  uint8_t flipMask = 0xFF;
  // Which answers are hit: those to frames the predicate accepts (all when unset), and of
  // these the first one only, or every one (`every`).
  std::function<bool(const Bytes& frame)> target;
  bool every = false;
};

// One frame the fake received and what it sent back (after any fault).
struct Exchange {
  Bytes frame;
  Bytes answer;
  bool faulted = false;
};

// Frames of one byte each: the simplest framer, for byte-at-a-time handshakes.
size_t OneByteFrames(const Bytes& pending);

class FakeRecorder {
 public:
  // Opens a pseudo-terminal pair and binds its near side to COM<port>.
  explicit FakeRecorder(int port = 1);
  ~FakeRecorder();
  FakeRecorder(const FakeRecorder&) = delete;
  FakeRecorder& operator=(const FakeRecorder&) = delete;

  bool Ok() const { return m_master >= 0; }
  const std::string& DeviceName() const { return m_name; }

  // Starts the peer thread; the framer and responder are called on it.
  void Start(Framer framer, Responder responder);
  // A script: each expected frame in turn gets its answer; a frame out of order is recorded
  // as a script error and gets no answer.
  struct Step {
    Bytes expect;
    Bytes answer;
  };
  void StartScript(Framer framer, std::vector<Step> steps);
  void Stop();

  void SetFault(FaultPlan plan);
  // Sends bytes unasked (from any thread).
  void SendRaw(const Bytes& bytes);

  std::vector<Exchange> Exchanges() const;
  // All bytes received so far, framed or not.
  Bytes Received() const;
  std::vector<std::string> ScriptErrors() const;
  bool ScriptDone() const;
  // Whether the planned fault has struck.
  bool FaultStruck() const { return m_faultStruck; }
  // The line speed the driver has set on its side (bits per second), 0 when unknown.
  int LineSpeed() const;

 private:
  void Run();
  void Answer(const Bytes& frame);
  void WriteAll(const Bytes& bytes);

  int m_master = -1;
  int m_slave = -1;  // kept open so the driver's closing and reopening never hangs the line up
  std::string m_name;
  Framer m_framer;
  Responder m_responder;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_lock;
  FaultPlan m_fault;
  std::atomic<bool> m_faultStruck{false};
  std::vector<Exchange> m_exchanges;
  Bytes m_received;
  std::vector<Step> m_script;
  size_t m_scriptPos = 0;
  std::vector<std::string> m_scriptErrors;
  bool m_scripted = false;
};

// The outcome of one exchange run under a fault.
struct SweepResult {
  FaultKind kind = FaultKind::None;
  size_t offset = 0;
  int code = 0;          // what the driver operation answered
  long elapsedMs = 0;    // how long it took
  bool struck = false;   // whether the fault was reached at all
  std::string note;      // anything the test wants to keep (a file left behind, ...)
};

// Runs `runOne` once per byte offset 0..answerLength-1 with a fault of `kind` at that offset
// (built from `base`, which supplies the target and the delay), and collects the results.
// `runOne` sets up its own fake with the plan, runs the exchange and fills code and note.
std::vector<SweepResult> SweepFaults(FaultKind kind, size_t answerLength, const FaultPlan& base,
                                     const std::function<void(const FaultPlan&, SweepResult&)>& runOne);

// "Flip at 3: code 9 in 212 ms" lines for failure messages.
std::string Describe(const std::vector<SweepResult>& results);

}  // namespace qvtest
