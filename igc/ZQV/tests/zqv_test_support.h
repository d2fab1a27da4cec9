// Shared test data: the signed test flight (our own key; see fixtures/make_fixtures.sh),
// a key table holding its modulus for serial 5000, and file helpers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zqv_test {

std::filesystem::path FixtureDir();
std::vector<std::string> ReadLines(const std::filesystem::path& file);
void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
std::string ReadAll(const std::filesystem::path& file);
void WriteAll(const std::filesystem::path& file, const std::string& bytes);
// A fresh empty folder under the build tree.
std::filesystem::path TempDir(const std::string& name);
// Writes a 64000-byte key table with the test modulus in serial 5000's row.
void WriteKeyTable(const std::filesystem::path& file);

}  // namespace zqv_test
