// For the test programs of the lower layers, which run their code without the program
// above it: installs a module's do-nothing link fakes at the start of every test, before the
// test's fixture is made, so that a test installs only the fakes it looks at. A link the
// test uninstalls and its code then uses still fails the test (unwired_link_failure.cpp).
#pragma once
#include <gtest/gtest.h>

namespace linkfakes {

class CInstallBeforeEachTest : public ::testing::EmptyTestEventListener {
 public:
  explicit CInstallBeforeEachTest(void (*install)()) : m_install(install) {}
  void OnTestStart(const ::testing::TestInfo&) override { m_install(); }

 private:
  void (*m_install)();
};

// For a static initialiser of the test program: `install` runs before every test.
inline bool InstallBeforeEachTest(void (*install)()) {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CInstallBeforeEachTest(install));
  return true;
}

}  // namespace linkfakes
