// Typed resources registered as data: lookup by identifier and type, sizes, stable data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/last_error.h"
#include "ui/resources.h"
#include "ui/string_table.h"

namespace {

std::string Bytes(HRSRC found) {
  HGLOBAL loaded = LoadResource(nullptr, found);
  const char* data = static_cast<const char*>(LockResource(loaded));
  return std::string(data, SizeofResource(nullptr, found));
}

TEST(Resources, AreFoundByIdentifierAndTypeNameWhateverTheCaseOrSpelling) {
  const char picture[] = "\x89PNG pixels";
  platform::ui::RegisterResource(4101, L"PNG", picture, sizeof picture - 1);
  struct Case {
    LPCTSTR name;
    LPCTSTR type;
  } cases[] = {
      {MAKEINTRESOURCE(4101), L"PNG"},
      {MAKEINTRESOURCE(4101), L"png"},
      {L"#4101", L"Png"},
  };
  for (const auto& c : cases) {
    HRSRC found = FindResource(nullptr, c.name, c.type);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Bytes(found), "\x89PNG pixels");
  }
}

TEST(Resources, IntegerTypesAndTextTypesAreSeparate) {
  platform::ui::RegisterResource(4102, MAKEINTRESOURCE(10), "raw", 3);
  EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(4102), MAKEINTRESOURCE(10)), nullptr);
  EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(4102), L"#10"), nullptr);
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(4102), L"10"), nullptr);
}

TEST(Resources, MissingNameOrTypeIsNotFoundWithItsOwnError) {
  platform::ui::RegisterResource(4103, L"JPG", "x", 1);
  SetLastError(0);
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(4104), L"JPG"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(4103), L"NOSUCHTYPE"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(FindResource(nullptr, nullptr, L"JPG"), nullptr);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

TEST(Resources, KeepTheirOwnCopyAndTheFirstRegistration) {
  char source[] = "first";
  platform::ui::RegisterResource(4105, L"DATA", source, 5);
  std::memcpy(source, "xxxxx", 5);  // the caller's buffer may go away
  HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(4105), L"DATA");
  const void* before = LockResource(LoadResource(nullptr, found));
  platform::ui::RegisterResource(4105, L"DATA", "second!", 7);
  EXPECT_EQ(Bytes(FindResource(nullptr, MAKEINTRESOURCE(4105), L"DATA")), "first");
  EXPECT_EQ(LockResource(LoadResource(nullptr, found)), before);
}

TEST(Resources, AnEmptyResourceHasSizeZeroAndAnAddress) {
  platform::ui::RegisterResource(4106, L"DATA", nullptr, 0);
  HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(4106), L"DATA");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, found), 0u);
  EXPECT_NE(LockResource(LoadResource(nullptr, found)), nullptr);
}

TEST(StringTable, AForgottenStringIsUnknownAgainAndItsTextStaysReadable) {
  platform::ui::RegisterString(4102, L"first");
  const std::wstring* handedOut = platform::ui::FindString(4102);
  ASSERT_NE(handedOut, nullptr);
  platform::ui::ForgetString(4102);
  EXPECT_EQ(platform::ui::FindString(4102), nullptr);
  EXPECT_EQ(*handedOut, L"first");
  platform::ui::RegisterString(4102, L"second");
  TCHAR buffer[32];
  EXPECT_EQ(LoadString(nullptr, 4102, buffer, 32), 6);
  EXPECT_STREQ(buffer, L"second");
  platform::ui::ForgetString(4102);
}

TEST(Resources, DoNotDisturbTheStringTable) {
  platform::ui::RegisterString(4101, L"a string");
  platform::ui::RegisterResource(4101, L"TEXT", "bytes", 5);
  TCHAR buffer[32];
  EXPECT_EQ(LoadString(nullptr, 4101, buffer, 32), 8);
  EXPECT_STREQ(buffer, L"a string");
  EXPECT_EQ(Bytes(FindResource(nullptr, MAKEINTRESOURCE(4101), L"TEXT")), "bytes");
}

}  // namespace
