#include "zqv_test_support.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace zqv_test {

std::filesystem::path FixtureDir() { return std::filesystem::path(SORVANE_SOURCE_DIR) / "igc/ZQV/tests/fixtures"; }

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::filesystem::path TempDir(const std::string& name) {
  // CTest runs every test in a process of its own, side by side: each gets its own folder.
  std::filesystem::path dir = std::filesystem::current_path() / ("zqv_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteKeyTable(const std::filesystem::path& file) {
  std::string hex = ReadAll(FixtureDir() / "test_modulus.hex");
  std::string table(64000, '\0');
  for (size_t i = 0; i < 64; ++i) table[i] = static_cast<char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  WriteAll(file, table);
}

}  // namespace zqv_test
