// qv_conn stand-in: appends its arguments as one line to qv_conn.run.txt beside itself
// (the device's program folder), waits a moment as the real program would while it talks
// to a recorder, and ends with exit code 0.
//
//   usage: qv_conn [-m1] [--stay MS]     MS: how long to stay (default 200)
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  int stayMs = 200;
  std::string line;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--stay" && i + 1 < argc) {
      stayMs = std::atoi(argv[++i]);
      continue;
    }
    if (!line.empty()) line += ' ';
    line += arg;
  }
  const std::filesystem::path self = std::filesystem::absolute(argv[0]);
  std::ofstream(self.parent_path() / "qv_conn.run.txt", std::ios::app) << line << '\n';
  std::this_thread::sleep_for(std::chrono::milliseconds(stayMs));
  return 0;
}
