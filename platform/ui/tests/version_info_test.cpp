// Version resources: the program's block is found by GetFileVersionInfo and read back with
// VerQueryValue, fixed information, translation and texts alike.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ui/version_info.h"

namespace {

platform::ui::VersionResource Sample() {
  platform::ui::VersionResource r;
  const WORD file[4] = {2, 17, 0, 417};
  std::memcpy(r.fileVersion, file, sizeof file);
  r.strings = {{L"CompanyName", L"Sorvane"}, {L"FileVersion", L"2.17.0.0417"}, {L"Comments", L""}};
  return r;
}

TEST(VersionInfo, TheProgramsBlockReadsBack) {
  platform::ui::RegisterVersionResource(Sample());
  DWORD handle = 7;
  const DWORD size = GetFileVersionInfoSize(nullptr, &handle);
  EXPECT_EQ(handle, 0u);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfo(nullptr, 0, size, block.data()));
  EXPECT_FALSE(GetFileVersionInfo(nullptr, 0, size - 1, block.data())) << "too small";

  LPVOID value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValue(block.data(), L"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020011u);
  EXPECT_EQ(fixed->dwFileVersionLS, 417u);

  ASSERT_TRUE(VerQueryValue(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0409);
  EXPECT_EQ(static_cast<const WORD*>(value)[1], 1252);

  struct Case {
    const wchar_t* query;
    const wchar_t* text;  // null: not in the block
  } cases[] = {{L"\\StringFileInfo\\040904E4\\FileVersion", L"2.17.0.0417"},
               {L"\\StringFileInfo\\040904e4\\companyname", L"Sorvane"},
               {L"\\StringFileInfo\\040904E4\\ProductName", nullptr},
               {L"\\StringFileInfo\\04070000\\FileVersion", nullptr},
               {L"\\StringFileInfo\\040904E4\\Comments", L""}};
  for (const Case& c : cases) {
    value = nullptr;
    const BOOL found = VerQueryValue(block.data(), c.query, &value, &length);
    EXPECT_EQ(found != FALSE, c.text != nullptr) << c.query;
    if (!found || !c.text) continue;
    EXPECT_STREQ(static_cast<const wchar_t*>(value), c.text) << c.query;
    EXPECT_EQ(length, std::wcslen(c.text) + 1) << c.query;
  }
}

TEST(VersionInfo, ALibraryWithoutABlockHasNone) {
  DWORD handle = 0;
  EXPECT_EQ(GetFileVersionInfoSize(L"no_such_library.so", &handle), 0u);
}

}  // namespace
