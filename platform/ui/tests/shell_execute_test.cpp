// Opening addresses: every request is recorded for the caller's tests, and the opener that
// is installed decides; without a desktop nothing is started.
#include <gtest/gtest.h>

#include "ui/shell_execute.h"

namespace {

using platform::ui::ShellRequest;

TEST(ShellExecute, RequestsAreRecordedAndAnsweredByTheOpener) {
  platform::ui::ClearShellRequests();
  std::vector<std::wstring> opened;
  platform::ui::SetShellOpener([&](const ShellRequest& r) {
    opened.push_back(r.file);
    return r.file.rfind(L"http", 0) == 0;
  });
  const auto ok = reinterpret_cast<ULONG_PTR>(
      ShellExecute(nullptr, L"open", L"http://example.org/a b", nullptr, nullptr, SW_SHOWMAXIMIZED));
  const auto refused =
      reinterpret_cast<ULONG_PTR>(ShellExecute(nullptr, nullptr, L"readme.txt", L"-x", nullptr, SW_SHOWNORMAL));
  platform::ui::SetShellOpener(nullptr);
  EXPECT_GT(ok, 32u);
  EXPECT_EQ(refused, static_cast<ULONG_PTR>(SE_ERR_NOASSOC));
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"http://example.org/a b", L"readme.txt"}));
  auto requests = platform::ui::ShellRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].verb, L"open");
  EXPECT_EQ(requests[0].show, SW_SHOWMAXIMIZED);
  EXPECT_EQ(requests[1].verb, L"");
  EXPECT_EQ(requests[1].parameters, L"-x");
}

TEST(ShellExecute, TheDefaultOpenerTakesOnlyWebAndMailAddresses) {
  platform::ui::SetShellOpener(nullptr);
  for (LPCTSTR file : {L"/bin/sh", L"file:///etc/passwd", L"; rm -rf /"})
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(ShellExecute(nullptr, L"open", file, nullptr, nullptr, SW_SHOW)),
              static_cast<ULONG_PTR>(SE_ERR_NOASSOC))
        << file;
  EXPECT_LE(reinterpret_cast<ULONG_PTR>(ShellExecute(nullptr, L"open", L"", nullptr, nullptr, SW_SHOW)), 32u);
}

}  // namespace
