// The recorder library as the desktop host sees it: a shared object loaded with dlopen whose
// thirty exports are bound by name. The host identifies the scripted recorder on a
// pseudo-terminal, lists a flight, downloads it and validates the file. The library finds
// its key table beside itself, so the test loads a copy from a folder that holds our own
// test key.
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/last_error.h"
#include "fake_recorder.h"
#include "Desktop/src/tools/ModuleVersion.h"
#include "kernel/dynamic_library.h"
#include "host/icon_sheet.h"
#include "zqv_test_support.h"

namespace {

using namespace zqv_test;
namespace fs = std::filesystem;

const char* const kExports[] = {
    "IdentifyDLL",         "LoadIconDLL",          "InitializeDLL",           "SetWindowDLL",
    "KeepAwakeIntervalDLL", "UseSerialOptionsDLL", "SerialOptionsDLL",        "SerialConnectFR",
    "SerialOpenPortFR",    "KeepAwakeFR",          "TestConnection",          "IdentifyFR",
    "IdentifyLogFR",       "IdentifyLogFRAllData", "IdentifyLogFileAllData",  "CheckFileDependency",
    "DownloadLogFRSettings", "DownloadLogFR",      "DisconnectFR",            "UseConvertLog",
    "ConvertLog",          "ValidateLog",          "MaxDownloadInterval",     "MaxDownloadIntervalInbound",
    "DefaultDownloadInterval", "MinDownloadInterval", "MaxRadius",            "CreateProgressDialog",
    "UpdateProgressDialog", "DestroyProgressDialog",
};

class IgcHost : public ::testing::Test {
 protected:
  // Loaded once and kept, as the desktop host keeps its recorder libraries: the library's
  // per-thread state (message queue, last error) lives until the thread ends.
  static void SetUpTestSuite() {
    libDir_ = TempDir("igc_host_lib");
    fs::copy_file(IGC_ZQV_LIBRARY, libDir_ / "libIGC-ZQV.so");
    WriteKeyTable(libDir_ / "zqv_keys.bin");
    lib_ = dlopen((libDir_ / "libIGC-ZQV.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  void SetUp() override {
    ASSERT_NE(lib_, nullptr) << dlerror();
    dir_ = TempDir("igc_host");
  }
  template <typename F>
  F* Bind(const char* name) {
    void* p = dlsym(lib_, name);
    EXPECT_NE(p, nullptr) << name;
    return reinterpret_cast<F*>(p);
  }

  static inline fs::path libDir_;
  static inline void* lib_ = nullptr;
  fs::path dir_;
};

TEST_F(IgcHost, EveryExportIsBoundByName) {
  for (const char* name : kExports) EXPECT_NE(dlsym(lib_, name), nullptr) << name;
  EXPECT_EQ(Bind<int()>("KeepAwakeIntervalDLL")(), 320);
  EXPECT_EQ(Bind<int()>("MaxDownloadInterval")(), 20);
  EXPECT_EQ(Bind<int()>("MaxDownloadIntervalInbound")(), 4);
  EXPECT_EQ(Bind<int()>("DefaultDownloadInterval")(), 4);
  EXPECT_EQ(Bind<int()>("MinDownloadInterval")(), 1);
  EXPECT_EQ(Bind<int()>("MaxRadius")(), 10);
  EXPECT_EQ(Bind<int()>("UseConvertLog")(), 0);
  EXPECT_EQ(Bind<int()>("UseSerialOptionsDLL")(), 0);
  EXPECT_EQ(Bind<int()>("DisconnectFR")(), 1) << "without a connect";
  EXPECT_EQ(dlsym(lib_, "_ZN12RecorderPort4OpenERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEjbb"), nullptr)
      << "only the exports leave the library";
  char buf[80];
  ASSERT_EQ(Bind<int(char*, int)>("IdentifyDLL")(buf, sizeof buf), 49);
  EXPECT_STREQ(buf, "ZQV|Varnesto Tovanto|JQZ 1.0, ZJX 1.0|1.0|IGC|IGC");
}

TEST_F(IgcHost, LoadIconDllHandsOutIcon4002ThatTheHostDraws) {
  auto icon = static_cast<HICON>(Bind<HANDLE()>("LoadIconDLL")());
  ASSERT_TRUE(platform::ui::IsIcon(icon)) << "a real icon, not the resource number";
  EXPECT_EQ(Bind<HANDLE()>("LoadIconDLL")(), icon) << "shared";
  platform::ui::IconPixels pixels;
  ASSERT_TRUE(platform::ui::GetIconPixels(icon, pixels));
  EXPECT_EQ(pixels.width, 32);
  EXPECT_EQ(pixels.alpha[0], 0) << "the corners are transparent";
  EXPECT_EQ(pixels.alpha[31 * 32 + 16], 0) << "below the box";
  EXPECT_EQ(pixels.alpha[20 * 32 + 4], 255) << "the box";
  EXPECT_FALSE(DestroyIcon(icon)) << "the library's icon is not the host's to free";
  EXPECT_TRUE(platform::ui::IsIcon(icon));
  EXPECT_TRUE(platform::host::WriteIconSheet(icon, fs::path("icon_shots") / "igc_zqv_icon.png"));
}

// What a host's standard error shows when ValidateLog runs in a fresh process that loads the
// library from `dir`. The library's "Validation Failed" box then waits for a user nobody
// plays, so the process is ended once the line has come (or after a minute at most).
std::string StandardErrorOfValidation(const fs::path& dir, const fs::path& igc) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    void* lib = dlopen((dir / "libIGC-ZQV.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) _exit(3);
    std::string path = igc.string();
    reinterpret_cast<int (*)(char*)>(dlsym(lib, "ValidateLog"))(path.data());
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string said;
  pollfd readable{pipeEnds[0], POLLIN, 0};
  char buffer[512];
  while (said.find('\n') == std::string::npos && poll(&readable, 1, 60000) > 0) {
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, static_cast<size_t>(n));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(pipeEnds[0]);
  return said;
}

TEST_F(IgcHost, TheLibrarysVersionBlockReadsBackThroughTheHostsCalls) {
  // The host finds its recorder libraries in its plug-in folder, by their bare names.
  platform::SetPlugInFolder(libDir_);
  CModuleVersion version;
  ASSERT_TRUE(version.Load(L"libIGC-ZQV.so")) << platform::LastLibraryErrorText();
  EXPECT_EQ(version.FixedInfo().dwFileType, VFT_DLL);
  EXPECT_EQ(version.FixedInfo().dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(version.Language(), 0x0409);
  EXPECT_EQ(version.CodePage(), 1252);
  EXPECT_EQ(version.GetValue("FileVersion"), "1.0.0.0");
  EXPECT_EQ(version.GetValue("CompanyName"), "Varnesto Tovanto");
  EXPECT_EQ(version.GetValue("Trademarks"), "");
}

TEST_F(IgcHost, AMissingOrShortKeyTableIsReportedWithItsPath) {
  struct Case {
    const char* name;
    int keyBytes;  // -1: no key table at all
    const char* says;
  } cases[] = {{"igc_host_nokeys", -1, "cannot be read"}, {"igc_host_emptykeys", 0, "holds no key for serial"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = TempDir(c.name);
    fs::copy_file(IGC_ZQV_LIBRARY, dir / "libIGC-ZQV.so", fs::copy_options::overwrite_existing);
    if (c.keyBytes >= 0) WriteAll(dir / "zqv_keys.bin", std::string(static_cast<size_t>(c.keyBytes), '\x7f'));
    const std::string said = StandardErrorOfValidation(dir, FixtureDir() / "signed.igc");
    EXPECT_NE(said.find((dir / "zqv_keys.bin").string()), std::string::npos) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

TEST_F(IgcHost, IdentifyListDownloadValidate) {
  std::vector<std::string> signedLines = ReadLines(FixtureDir() / "signed.igc");
  std::vector<std::string> body(signedLines.begin(), signedLines.end() - 2);
  std::string joined;
  for (const std::string& l : body) joined += l;
  // The recorder's MD5 line, from the independent tool where it is installed.
  std::string md5;
  WriteAll(dir_ / "joined", joined);
  if (FILE* p = popen(("md5sum " + (dir_ / "joined").string()).c_str(), "r")) {
    char out[64] = {};
    if (fgets(out, sizeof out, p)) md5.assign(out, 32);
    pclose(p);
  }
  ASSERT_EQ(md5.size(), 32u) << "md5sum";
  for (char& c : md5) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  FakeRecorder fake;
  fake.SetIdentify("YXG123" "1234" "S");
  FakeRecorder::Flight flight{
      FakeRecorder::Entry("73HV1ZQ1", "260817", "093000", "100512", "Test Pilot", "T1", "Club", 7, 1, 2, 1, 'N'),
      body};
  flight.lines.push_back("LPLTMD5" + md5);
  flight.lines.push_back(signedLines[signedLines.size() - 2]);
  flight.lines.push_back(signedLines.back());
  fake.AddFlight(0, flight);

  ASSERT_EQ(Bind<int(void*, int)>("InitializeDLL")(nullptr, 0), 1);
  std::string port = fake.DevicePath();
  ASSERT_EQ(Bind<int(char*)>("SerialConnectFR")(port.data()), 1);
  char buf[128];
  ASSERT_GT(Bind<int(char*, int)>("IdentifyFR")(buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "YXG123|Varnesto tovanto(gliders) HW v1.2, FW v3.4|SEALED");
  ASSERT_GT(Bind<int(int, char*, int)>("IdentifyLogFRAllData")(0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "73HV1ZQ1.igc|2026-08-17|09:30:00|10:05:12|00:35:12|Test Pilot|T1|Club|2;1;1;N;7");

  std::string target = (dir_ / "73HV1ZQ1.igc").string();
  ASSERT_EQ(Bind<int(int, char*)>("DownloadLogFR")(0, target.data()), 1);
  EXPECT_EQ(ReadAll(target), ReadAll(FixtureDir() / "signed.igc"));
  EXPECT_EQ(Bind<int(char*)>("CheckFileDependency")(target.data()), 1);
  EXPECT_EQ(Bind<int(char*)>("ValidateLog")(target.data()), 1) << "signed with our own test key";
  ASSERT_GT(Bind<int(char*, char*, int)>("IdentifyLogFileAllData")(target.data(), buf, sizeof buf), 0);
  EXPECT_TRUE(std::string(buf).ends_with("|2026-08-17|09:30:00|10:05:12|00:35:12|Test Pilot|T1|Club")) << buf;
  EXPECT_EQ(Bind<int()>("KeepAwakeFR")(), 1);
  EXPECT_EQ(Bind<int()>("TestConnection")(), 1);
  EXPECT_EQ(Bind<int()>("DisconnectFR")(), 1);
  EXPECT_EQ(Bind<int()>("TestConnection")(), 0) << "the port is forgotten after disconnect";
}

}  // namespace
