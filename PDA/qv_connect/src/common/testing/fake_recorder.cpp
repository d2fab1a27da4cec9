#include "PDA/qv_connect/src/common/testing/fake_recorder.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "kernel/device_folder.h"

namespace qvtest {

const char* FaultName(FaultKind kind) {
  switch (kind) {
    case FaultKind::None: return "none";
    case FaultKind::Cut: return "cut";
    case FaultKind::Flip: return "flip";
    case FaultKind::Delay: return "delay";
  }
  return "?";
}

size_t OneByteFrames(const Bytes& pending) { return pending.empty() ? 0 : 1; }

FakeRecorder::FakeRecorder(int port) {
  char path[256] = {};
  if (openpty(&m_master, &m_slave, path, nullptr, nullptr) != 0) {
    m_master = m_slave = -1;
    return;
  }
  // The line discipline must pass every byte through untouched, before the driver's side is
  // opened (which makes it raw as well).
  termios tio{};
  tcgetattr(m_slave, &tio);
  cfmakeraw(&tio);
  tcsetattr(m_slave, TCSANOW, &tio);
  // Writes must not block: an answer the driver no longer reads would keep Stop() waiting
  // for ever (WriteAll waits for room itself and gives up once stopped).
  fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
  m_name = path;
  platform::SetSerialPortDevice(port, m_name);
}

void FakeRecorder::BindPort(int port) { platform::SetSerialPortDevice(port, m_name); }

FakeRecorder::~FakeRecorder() {
  Stop();
  if (m_slave >= 0) close(m_slave);
  if (m_master >= 0) close(m_master);
}

void FakeRecorder::Start(Framer framer, Responder responder) {
  Stop();
  m_framer = std::move(framer);
  m_responder = std::move(responder);
  m_stop = false;
  m_thread = std::thread([this] { Run(); });
}

void FakeRecorder::StartScript(Framer framer, std::vector<Step> steps) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_script = std::move(steps);
    m_scriptPos = 0;
    m_scripted = true;
  }
  Start(std::move(framer), [this](const Bytes& frame) -> Bytes {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_scriptPos >= m_script.size()) {
      m_scriptErrors.push_back("frame after the end of the script");
      return {};
    }
    const Step& step = m_script[m_scriptPos];
    if (step.expect != frame) {
      m_scriptErrors.push_back("step " + std::to_string(m_scriptPos) + ": unexpected frame of " +
                               std::to_string(frame.size()) + " bytes");
      return {};
    }
    ++m_scriptPos;
    return step.answer;
  });
}

void FakeRecorder::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void FakeRecorder::SetFault(FaultPlan plan) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_fault = std::move(plan);
  m_faultStruck = false;
}

void FakeRecorder::SendRaw(const Bytes& bytes) { WriteAll(bytes); }

std::vector<Exchange> FakeRecorder::Exchanges() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_exchanges;
}

Bytes FakeRecorder::Received() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_received;
}

std::vector<std::string> FakeRecorder::ScriptErrors() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_scriptErrors;
}

bool FakeRecorder::ScriptDone() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_scripted && m_scriptPos == m_script.size();
}

int FakeRecorder::LineSpeed() const {
  termios tio{};
  if (m_slave < 0 || tcgetattr(m_slave, &tio) != 0) return 0;
  switch (cfgetospeed(&tio)) {
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
  }
}

void FakeRecorder::WriteAll(const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    pollfd p{m_master, POLLOUT, 0};
    if (poll(&p, 1, 100) < 0 || m_stop) return;
  }
}

void FakeRecorder::Run() {
  Bytes pending;
  while (!m_stop) {
    pollfd p{m_master, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(m_master, buffer, sizeof buffer);
    if (n <= 0) continue;
    pending.append(buffer, static_cast<size_t>(n));
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_received.append(buffer, static_cast<size_t>(n));
    }
    while (!pending.empty() && !m_stop) {
      const size_t length = m_framer(pending);
      if (length == 0 || length > pending.size()) break;
      const Bytes frame = pending.substr(0, length);
      pending.erase(0, length);
      Answer(frame);
    }
  }
}

void FakeRecorder::Answer(const Bytes& frame) {
  Bytes answer = m_responder(frame);
  FaultPlan fault;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    fault = m_fault;
  }
  const bool hit = fault.kind != FaultKind::None && !answer.empty() && (fault.every || !m_faultStruck) &&
                   (!fault.target || fault.target(frame)) && fault.offset < answer.size();
  Exchange exchange{frame, answer, hit};
  if (!hit) {
    WriteAll(answer);
  } else {
    m_faultStruck = true;
    switch (fault.kind) {
      case FaultKind::Cut:
        answer.resize(fault.offset);
        exchange.answer = answer;
        WriteAll(answer);
        break;
      case FaultKind::Flip:
        answer[fault.offset] = static_cast<char>(answer[fault.offset] ^ fault.flipMask);
        exchange.answer = answer;
        WriteAll(answer);
        break;
      case FaultKind::Delay:
        WriteAll(answer.substr(0, fault.offset));
        for (int waited = 0; waited < fault.delayMs && !m_stop; waited += 10)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        WriteAll(answer.substr(fault.offset));
        break;
      case FaultKind::None:
        break;
    }
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_exchanges.push_back(std::move(exchange));
}

std::vector<SweepResult> SweepFaults(FaultKind kind, size_t answerLength, const FaultPlan& base,
                                     const std::function<void(const FaultPlan&, SweepResult&)>& runOne) {
  std::vector<SweepResult> results;
  for (size_t offset = 0; offset < answerLength; ++offset) {
    FaultPlan plan = base;
    plan.kind = kind;
    plan.offset = offset;
    SweepResult result;
    result.kind = kind;
    result.offset = offset;
    const auto begin = std::chrono::steady_clock::now();
    runOne(plan, result);
    result.elapsedMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count());
    results.push_back(result);
  }
  return results;
}

std::string Describe(const std::vector<SweepResult>& results) {
  std::ostringstream out;
  for (const SweepResult& r : results)
    out << FaultName(r.kind) << " at " << r.offset << ": code " << r.code << " in " << r.elapsedMs << " ms"
        << (r.struck ? "" : " (not reached)") << (r.note.empty() ? "" : " - ") << r.note << "\n";
  return out.str();
}

}  // namespace qvtest
