// The Ostrel IGC library as a host sees it: loaded with dlopen, its exports bound by their
// plain names, its message boxes answered by the headless host.
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/headless.h"
#include "test_flights.h"
#include "test_keys.h"
#include "base/last_error.h"
#include "host/icon_sheet.h"
#include "ui/icons.h"
#include "ui/message_box.h"

namespace {

namespace fs = std::filesystem;

struct Box {
  std::wstring caption, text;
};

class IgcDllHost : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = dlopen(XJQ_TEST_DLL, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    platform::ui::ClearMessageBoxAnswers();
    platform::ui::ClearShownMessageBoxes();
    platform::ui::SetMessageBoxFallback([](UINT, const std::wstring&) { return IDOK; });
    folder_ = fs::temp_directory_path() / ("xjq_host_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    platform::ui::SetMessageBoxFallback({});
    if (library_) dlclose(library_);
    fs::remove_all(folder_);
  }

  template <typename F>
  F* Export(const char* name) {
    void* entry = dlsym(library_, name);
    EXPECT_NE(entry, nullptr) << name;
    return reinterpret_cast<F*>(entry);
  }

  void Initialize(int quiet) { Export<void(void*, int)>("InitializeDLL")(nullptr, quiet); }
  int Validate(const std::string& path) { return Export<int(const char*)>("ValidateLog")(path.c_str()); }

  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }

  std::vector<Box> Boxes() {
    std::vector<Box> boxes;
    for (const auto& shown : platform::ui::ShownMessageBoxes()) boxes.push_back({shown.caption, shown.text});
    platform::ui::ClearShownMessageBoxes();
    return boxes;
  }

  platform::host::HeadlessHost host_;
  void* library_ = nullptr;
  fs::path folder_;
};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

const std::vector<std::string> kFlight = {
    "AXJQ1TK FLIGHT:1", "HFDTE170826", "HFGTYGLIDERTYPE:Test 1", "HOPLTPILOT:Somebody",
    "B1101355206343N00006198WA0058700558", "B1101455206345N00006200WA0058800559", "LXJQTEST",
    "LCU::a foreign comment"};

TEST_F(IgcDllHost, ExportsTheWholeSetUnderPlainNames) {
  for (const char* name : {"IdentifyDLL", "InitializeDLL", "SetWindowDLL", "LoadIconDLL", "KeepAwakeIntervalDLL",
                           "UseSerialOptionsDLL", "SerialOptionsDLL", "SerialConnectFR", "KeepAwakeFR", "IdentifyFR",
                           "IdentifyLogFR", "DownloadLogFR", "DisconnectFR", "UseConvertLog", "ConvertLog",
                           "ValidateLog"})
    EXPECT_NE(dlsym(library_, name), nullptr) << name;
}

TEST_F(IgcDllHost, IdentifyDLLCutsToTheBuffer) {
  auto identify = Export<int(char*, int)>("IdentifyDLL");
  char buffer[200];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(identify(buffer, 0), 0);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(identify(buffer, 10), 9);
  EXPECT_STREQ(buffer, "XJQ|Ostre");
  EXPECT_EQ(identify(buffer, 200), 62);
  EXPECT_STREQ(buffer, "XJQ|Ostrel Avionics|Lumen Recorder & KLMN Recorders|0622X||IGC");
}

TEST_F(IgcDllHost, UnsupportedRoutinesSayHowInAnErrorBox) {
  Initialize(1);
  EXPECT_EQ(Export<int()>("SerialOptionsDLL")(), -1);
  EXPECT_EQ(Export<int(const char*)>("SerialConnectFR")("COM1"), 0);
  char buffer[10];
  EXPECT_EQ(Export<int(char*, int)>("IdentifyFR")(buffer, 10), 0);
  EXPECT_EQ(Export<int(int, const char*)>("DownloadLogFR")(1, "x.igc"), 0);
  EXPECT_EQ(Export<int(const char*, const char*)>("ConvertLog")("a", "b"), 0);
  EXPECT_EQ(Export<int()>("KeepAwakeFR")(), 0);
  EXPECT_EQ(Export<int(int, char*, int)>("IdentifyLogFR")(1, buffer, 10), 0);
  Export<void()>("DisconnectFR")();
  EXPECT_EQ(Export<int()>("KeepAwakeIntervalDLL")(), 0);
  EXPECT_EQ(Export<int()>("UseSerialOptionsDLL")(), 0);
  EXPECT_EQ(Export<int()>("UseConvertLog")(), 0);
  std::vector<Box> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 5u);
  const wchar_t* texts[] = {L"Routine SerialOptionsDLL not supported.",
                            L"Routine SerialConnectFR not supported in this DLL version.",
                            L"Routine IdentifyFR not supported in this DLL version.",
                            L"Routine DownloadLogFR not supported in this DLL version.",
                            L"Routine ConvertLog not supported."};
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].caption, L"IGC_XJQ.DLL: Error");
    EXPECT_EQ(boxes[i].text, texts[i]);
  }
}

TEST_F(IgcDllHost, AGenuineSignedFilePassesWithoutABoxQuietOrNot) {
  std::string path = Write("good.igc", SignedLumenFile(kFlight, kTestKeys[0]));
  for (int quiet : {0, 1}) {
    Initialize(quiet);
    EXPECT_EQ(Validate(path), 1) << quiet;
    EXPECT_TRUE(Boxes().empty()) << quiet;
  }
}

TEST_F(IgcDllHost, ATamperedFileFailsWithABoxEvenWhenQuiet) {
  std::string text = SignedLumenFile(kFlight, kTestKeys[0]);
  text.replace(text.find("0058700558"), 10, "0068700558");
  std::string path = Write("tampered.igc", text);
  for (int quiet : {0, 1}) {
    Initialize(quiet);
    EXPECT_EQ(Validate(path), 0);
    std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"IGC_XJQ.DLL: Validation Failed");
    EXPECT_EQ(boxes[0].text, L"File " + Wide(path) +
                                 L"\r\n\r\nValidation check failed.\r\n\r\nDigital signature does not match.  "
                                 L"File has probably been tampered with");
  }
}

TEST_F(IgcDllHost, WarningsOfAGenuineFileShowOnlyWhenNotQuiet) {
  Records flight = StandardFlight();
  flight[5] = "HFDTM101GPSDATUM:OTHER";
  flight[6] = "I013636REX";
  for (size_t i : {8, 10, 11}) flight[i].pop_back();
  std::string path = (folder_ / "warnings.igc").string();
  WriteRecords(path, Signed(path, flight));
  Initialize(1);
  EXPECT_EQ(Validate(path), 1);
  EXPECT_TRUE(Boxes().empty());
  Initialize(0);
  EXPECT_EQ(Validate(path), 1);
  std::vector<Box> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, L"IGC_XJQ.DLL: Validation Passed");
  EXPECT_EQ(boxes[0].text,
            L"File " + Wide(path) +
                L"\r\n\r\nValidation check passed, data indicated as correct.\r\n\r\n"
                L"The following fixes are not recorded as being relative to the WGS84\r\n"
                L"geodetic datum.  Care should be taken that these fixes are not used\r\n"
                L"to validate the flight.\r\n\r\n"
                L"   3 fixes from 17-08-26 11:01:35 UTC to 17-08-26 11:01:55 UTC inclusive.");
  platform::ui::SetMessageBoxFallback({});
  ASSERT_TRUE(host_.Script("screenshot xjq_validation_passed.png\nkey 13"));
  EXPECT_EQ(Validate(path), 1);
  EXPECT_TRUE(fs::exists("xjq_validation_passed.png"));
}

// The box as the user sees it, answered with Enter by the script.
TEST_F(IgcDllHost, TheFailedBoxShowsTheReasonOnItsOwnLines) {
  std::string text = SignedLumenFile(kFlight, kTestKeys[0]);
  text.replace(text.find("HFDTE170826"), 11, "HFDTE180826");
  std::string path = Write("tampered.igc", text);
  Initialize(0);
  platform::ui::SetMessageBoxFallback({});
  ASSERT_TRUE(host_.Script("screenshot xjq_validation_failed.png\nkey 13"));
  EXPECT_EQ(Validate(path), 0);
  EXPECT_TRUE(fs::exists("xjq_validation_failed.png"));
  ASSERT_EQ(Boxes().size(), 1u);
}

TEST_F(IgcDllHost, AFileThatCannotBeOpenedNamesItself) {
  Initialize(1);
  std::string path = (folder_ / "missing.igc").string();
  EXPECT_EQ(Validate(path), 0);
  std::vector<Box> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"File " + Wide(path) + L"\r\n\r\nValidation check failed.\r\n\r\nIGCReader: cannot "
                               L"open input file '" + Wide(path) + L"'");
}

TEST_F(IgcDllHost, TheReleaseBuildKnowsNoTestKey) {
  void* release = dlopen(XJQ_DLL, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(release, nullptr) << dlerror();
  auto initialize = reinterpret_cast<void (*)(void*, int)>(dlsym(release, "InitializeDLL"));
  auto validate = reinterpret_cast<int (*)(const char*)>(dlsym(release, "ValidateLog"));
  initialize(nullptr, 1);
  EXPECT_EQ(validate(Write("signed.igc", SignedLumenFile(kFlight, kTestKeys[0])).c_str()), 0);
  std::vector<Box> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(L"Serial number 1TK outside set with known public keys"), std::wstring::npos);
  dlclose(release);
}

}  // namespace

namespace {

TEST_F(IgcDllHost, LoadIconDllHandsOutTheLibrarysOwnIconThatTheHostDraws) {
  void* handle = Export<void*()>("LoadIconDLL")();
  auto icon = static_cast<HICON>(handle);
  ASSERT_TRUE(platform::ui::IsIcon(icon)) << "a real icon, not a resource number";
  EXPECT_EQ(Export<void*()>("LoadIconDLL")(), handle) << "the library's resource icon is shared";
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm{};
  GetObject(info.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 32);
  EXPECT_EQ(bm.bmHeight, 32);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  platform::ui::IconPixels pixels;
  ASSERT_TRUE(platform::ui::GetIconPixels(icon, pixels));
  EXPECT_EQ(pixels.alpha[0], 0) << "the corners are transparent";
  EXPECT_EQ(pixels.alpha[16 * 32 + 8], 255) << "the seal is opaque";
  EXPECT_TRUE(DestroyIcon(icon) || GetLastError() == ERROR_INVALID_ICON_HANDLE) << "the host cannot free it";
  EXPECT_TRUE(platform::ui::IsIcon(icon));
  EXPECT_TRUE(platform::host::WriteIconSheet(icon, fs::path("icon_shots") / "igc_xjq_icon.png"));
}

}  // namespace
