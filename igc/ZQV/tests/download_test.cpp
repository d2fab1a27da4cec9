// Identify, list and download through the exports against the scripted recorder, with the
// progress dialog live: the MD5 proof, the sealed and unsealed transfers, every failure
// keeping an existing file, cancel and re-entry from the pumped messages, and the answer of
// one exchange cut or corrupted at every byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "fake_recorder.h"
#include "gdi/surface.h"
#include "host/headless.h"
#include "igc/ZQV/exports.h"
#include "kernel/path_namespace.h"
#include "igc/ZQV/md5_digest.h"
#include "igc/ZQV/recorder_session.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "zqv_test_support.h"

namespace {

using namespace zqv_test;
namespace fs = std::filesystem;

constexpr unsigned kSealedFlight = 3;
constexpr unsigned kUnsealedFlight = 4;
constexpr unsigned kTinyFlight = 5;
constexpr unsigned kEmptyFlight = 6;
constexpr UINT kReenter = WM_APP + 37;

std::function<void()> gOnReenter;

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReenter && gOnReenter) {
    gOnReenter();
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string Md5Line(const std::vector<std::string>& body) { return "LPLTMD5" + Md5Digest().DigestLines(body); }

class ZqvDownload : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::SetProcessNamespace(platform::PathNamespace::Desktop);
    platform::gdi::SetScreenSize(640, 480);
    platform::ui::SetDialogPage(SIZE{4, 8}, SIZE{6, 13});
  }

  void SetUp() override {
    dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteKeyTable(dir_ / "keys.bin");
    SignedFileValidator::SetKeyTableFile((dir_ / "keys.bin").string());
    signed_ = ReadLines(FixtureDir() / "signed.igc");
    body_.assign(signed_.begin(), signed_.end() - 2);

    FakeRecorder::Flight sealed{FakeRecorder::Entry("73HV1ZQ1", "260817", "093000", "100512", "Test Pilot", "T1",
                                                    "Club", 0x12, 2, 4, 1, 'Y'),
                                body_};
    sealed.lines.push_back(Md5Line(body_));
    sealed.lines.push_back(signed_[signed_.size() - 2]);
    sealed.lines.push_back(signed_.back());
    fake_.AddFlight(kSealedFlight, sealed);
    FakeRecorder::Flight unsealed{sealed.entry, body_};
    unsealed.lines.push_back(Md5Line(body_));
    fake_.AddFlight(kUnsealedFlight, unsealed);
    fake_.AddFlight(kTinyFlight, FakeRecorder::Flight{sealed.entry, {"AZQV3UW", Md5Line({"AZQV3UW"})}});
    fake_.AddFlight(kEmptyFlight, FakeRecorder::Flight{sealed.entry, {}});
    fake_.SetIdentify("YXG123" "1234" "S");

    WNDCLASS wc{};
    wc.lpfnWndProc = &HostProc;
    wc.lpszClassName = L"ZqvTestHost";
    wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    RegisterClass(&wc);
    owner_ = CreateWindow(L"ZqvTestHost", L"Host", WS_VISIBLE | WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                          nullptr);
    InitializeDLL(owner_, 0);
    SetReportObserver([this](const std::string& text) { shown_.push_back(text); });
    platform::ui::SetMessageBoxFallback([](UINT, const std::wstring&) { return IDOK; });
    port_ = fake_.DevicePath();
    ASSERT_EQ(SerialConnectFR(port_.data()), 1);
    target_ = (dir_ / "flight.igc").string();
  }

  void TearDown() override {
    gOnReenter = nullptr;
    DisconnectFR();
    SetReportObserver(nullptr);
    platform::ui::SetMessageBoxFallback(nullptr);
    DestroyWindow(owner_);
    SignedFileValidator::SetKeyTableFile("");
  }

  std::string Identify() {
    char buf[128] = {};
    EXPECT_GT(IdentifyFR(buf, sizeof buf), 0);
    return buf;
  }
  std::vector<std::string> Gets() {
    std::vector<std::string> g;
    for (const std::string& c : fake_.Commands())
      if (c[0] == 'g') g.push_back(c);
    return g;
  }

  platform::host::HeadlessHost host_;
  FakeRecorder fake_;
  fs::path dir_;
  std::vector<std::string> signed_;
  std::vector<std::string> body_;
  HWND owner_ = nullptr;
  std::string port_;
  std::string target_;
  std::vector<std::string> shown_;
};

TEST_F(ZqvDownload, IdentifyAndListFlights) {
  EXPECT_EQ(Identify(), "YXG123|Varnesto tovanto(gliders) HW v1.2, FW v3.4|SEALED");
  EXPECT_EQ(Session().SealState, 1);
  EXPECT_EQ(Session().ModelType, 2);
  fake_.SetIdentify("YXP123" "1234" "u");
  EXPECT_EQ(Identify(), "YXP123|Varnesto tovanto(paragliders) HW v1.2, FW v3.4|UNSEALED");
  EXPECT_EQ(Session().SealState, 3);
  EXPECT_EQ(Session().ModelType, 1);

  char buf[128];
  ASSERT_GT(IdentifyLogFR(kSealedFlight, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "73HV1ZQ1.igc|2026-08-17|09:30:00|10:05:12|Test Pilot|T1|Club");
  ASSERT_GT(IdentifyLogFRAllData(kSealedFlight, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "73HV1ZQ1.igc|2026-08-17|09:30:00|10:05:12|00:35:12|Test Pilot|T1|Club|4;1;2;Y;18");

  std::strcpy(buf, "untouched");
  fake_.ClearCommands();
  EXPECT_EQ(IdentifyLogFR(9, buf, sizeof buf), 0) << "the recorder answers 'L' for a flight it lacks";
  EXPECT_EQ(fake_.Commands().size(), 1u);
  EXPECT_EQ(IdentifyLogFR(512, buf, sizeof buf), 0);
  EXPECT_EQ(fake_.Commands().size(), 1u) << "flight 512 is refused without an exchange";
  EXPECT_STREQ(buf, "untouched");
  EXPECT_EQ(DownloadLogFR(100, target_.data()), 0) << "an entry never read";
  EXPECT_FALSE(fs::exists(target_));

  ASSERT_GT(IdentifyLogFileAllData((FixtureDir() / "signed.igc").string().data(), buf, sizeof buf), 0);
  EXPECT_TRUE(std::string(buf).ends_with("|2026-08-17|09:30:00|10:05:12|00:35:12|Test Pilot|T1|Club")) << buf;
  EXPECT_EQ(CheckFileDependency((FixtureDir() / "signed.igc").string().data()), 1);
  EXPECT_EQ(IdentifyDLL(buf, 4), 3);
  EXPECT_STREQ(buf, "ZQV");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ZqvDownload, SealedDownloadIsProvedAndValidates) {
  Identify();
  char buf[128];
  ASSERT_GT(IdentifyLogFR(kSealedFlight, buf, sizeof buf), 0);
  fake_.ClearCommands();
  ASSERT_EQ(DownloadLogFR(kSealedFlight, target_.data()), 1) << (shown_.empty() ? "" : shown_[0]);
  EXPECT_EQ(fake_.Commands().front(), "f0003020401Yn") << "the entry's settings";
  // 17 lines, 100 per request: the body, the MD5 line, the two G records, the closing request.
  EXPECT_EQ(Gets(), (std::vector<std::string>{"g00000E", "g000E01", "g000F01", "g001001", "g001101"}));
  EXPECT_EQ(ReadLines(target_), signed_);
  EXPECT_EQ(ReadAll(target_), ReadAll(FixtureDir() / "signed.igc")) << "CR LF line ends, nothing added";
  EXPECT_EQ(ValidateLog(target_.data()), 1);
  EXPECT_FALSE(fs::exists(target_ + ".part"));

  // The recorder's MD5 line is the md5sum of the body lines joined.
  WriteAll(dir_ / "joined", [&] {
    std::string s;
    for (const std::string& l : body_) s += l;
    return s;
  }());
  std::string command = "md5sum " + (dir_ / "joined").string();
  if (FILE* p = popen(command.c_str(), "r")) {
    char out[64] = {};
    ASSERT_NE(fgets(out, sizeof out, p), nullptr);
    pclose(p);
    std::string hex(out, 32);
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ("LPLTMD5" + hex, Md5Line(body_));
  }
}

TEST_F(ZqvDownload, UnsealedOneLineAtATime) {
  fake_.SetIdentify("YXG123" "1234" "u");
  Identify();
  fake_.ClearCommands();
  ASSERT_EQ(DownloadLogFRSettings(kUnsealedFlight, target_.data(), 0, 1, 1, 0), 1);
  std::vector<std::string> expected;
  for (unsigned i = 0; i < body_.size(); ++i) {
    char c[8];
    std::snprintf(c, sizeof c, "g%04X01", i);
    expected.push_back(c);
  }
  expected.push_back("g000E01");  // MD5 line; the two blocks after it ask for nothing
  expected.push_back("g000F01");  // closing request
  EXPECT_EQ(Gets(), expected);
  EXPECT_EQ(ReadLines(target_), body_);
}

TEST_F(ZqvDownload, FailuresKeepTheExistingFile) {
  struct Case {
    const char* what;
    unsigned flight;
    int radius;
    std::function<void()> arrange;
    const char* message;
  } cases[] = {
      {"wrong MD5 line three times", kSealedFlight, 0,
       [&] {
         fake_.SetMutator([](const std::string& c, const std::string& a) {
           return c == "g000E01" ? FakeRecorder::TextFrame("LPLTMD5" + std::string(32, '0')) : a;
         });
       },
       "Transfer Failed"},
      {"total below a sealed file's three lines", kTinyFlight, 0, [] {}, "Invalid Responce"},
      {"no lines at all", kEmptyFlight, 0, [] {}, "Invalid Responce"},
      {"flight not in the recorder", 77, 0, [] {}, "The selected flight is not available"},
      {"radius out of range", kSealedFlight, 11, [] {}, "The selected flight is not available"},
      {"recorder falls silent after selecting", kSealedFlight, 0,
       [&] {
         fake_.SetMutator([](const std::string& c, const std::string& a) { return c == "p" ? std::string() : a; });
       },
       "Connection Timeout"},
      {"odd answer to the selection", kSealedFlight, 0,
       [&] {
         fake_.SetMutator([](const std::string& c, const std::string& a) { return c[0] == 'f' ? "X" : a; });
       },
       "Invalid Responce"},
  };
  Identify();
  int passes = 0;
  for (const Case& c : cases) {
    WriteAll(target_, "OLD FLIGHT\r\n");
    fake_.SetMutator(nullptr);
    c.arrange();
    shown_.clear();
    fake_.ClearCommands();
    EXPECT_EQ(DownloadLogFRSettings(static_cast<int>(c.flight), target_.data(), c.radius, 4, 1, 0), 0) << c.what;
    EXPECT_EQ(shown_, std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(ReadAll(target_), "OLD FLIGHT\r\n") << c.what;
    EXPECT_FALSE(fs::exists(target_ + ".part")) << c.what;
    if (std::string(c.what) == "wrong MD5 line three times")
      for (const std::string& g : Gets()) passes += g == "g000E01";
  }
  EXPECT_EQ(passes, 3) << "a wrong MD5 line restarts from line 0, three passes in all";
  fake_.SetMutator(nullptr);

  shown_.clear();
  EXPECT_EQ(DownloadLogFRSettings(kSealedFlight, nullptr, 0, 4, 1, 0), 0);
  EXPECT_EQ(shown_, std::vector<std::string>{"No IGC filename selected"});

  // A folder that cannot be written: refused before the recorder is asked anything.
  fake_.ClearCommands();
  std::string nowhere = (dir_ / "no-such-folder" / "f.igc").string();
  EXPECT_EQ(DownloadLogFRSettings(kSealedFlight, nowhere.data(), 0, 4, 1, 0), 0);
  EXPECT_TRUE(fake_.Commands().empty());
}

TEST_F(ZqvDownload, CancelWhileHostReentersTheLibrary) {
  Identify();
  WriteAll(target_, "OLD FLIGHT\r\n");
  struct Seen {
    int keepAwake = -1, identify = -1, test = -1, download = -1, disconnect = -1;
    bool shot = false;
  } seen;
  gOnReenter = [&] {
    size_t before = fake_.Commands().size();
    char buf[128];
    seen.keepAwake = KeepAwakeFR();
    seen.identify = IdentifyFR(buf, sizeof buf);
    seen.test = TestConnection();
    seen.download = DownloadLogFRSettings(kSealedFlight, target_.data(), 0, 4, 1, 0);
    seen.disconnect = DisconnectFR();
    EXPECT_EQ(fake_.Commands().size(), before) << "nothing reaches the port while a download runs";
    seen.shot = host_.Screenshot(fs::current_path() / "zqv_progress_dialog.png");
    // Esc in the dialog counts as Cancel.
    PostMessage(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
  };
  int polls = 0;
  fake_.SetMutator([&](const std::string& c, const std::string& a) {
    if (c == "p" && ++polls == 2) PostMessage(owner_, kReenter, 0, 0);
    return a;
  });
  shown_.clear();
  EXPECT_EQ(DownloadLogFRSettings(kSealedFlight, target_.data(), 0, 4, 1, 0), 0);
  EXPECT_EQ(seen.keepAwake, 1);
  EXPECT_EQ(seen.identify, 0);
  EXPECT_EQ(seen.test, 0);
  EXPECT_EQ(seen.download, 0);
  EXPECT_EQ(seen.disconnect, 0);
  EXPECT_TRUE(seen.shot);
  EXPECT_EQ(fake_.Commands().back(), "f0200000000Nn") << "cancel sends the abort";
  EXPECT_TRUE(shown_.empty()) << "cancel shows nothing";
  EXPECT_EQ(ReadAll(target_), "OLD FLIGHT\r\n");
  EXPECT_EQ(KeepAwakeFR(), 1) << "the device answers again after the download";
  EXPECT_FALSE(Session().busy);
}

TEST_F(ZqvDownload, HostProgressDialogExports) {
  char title[] = "Copying";
  ASSERT_EQ(CreateProgressDialog(nullptr, title), 1);
  EXPECT_EQ(DestroyProgressDialog(), 1);
  EXPECT_EQ(DestroyProgressDialog(), 1) << "no dialog, no cancel pending";
  ASSERT_EQ(CreateProgressDialog(nullptr, title), 1);
  EXPECT_FALSE(IsWindowEnabled(owner_));
  EXPECT_EQ(UpdateProgressDialog(50), 1);
  PostMessage(Session().progress.Window(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(UpdateProgressDialog(60), 0);
  EXPECT_EQ(DestroyProgressDialog(), 0);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(DestroyProgressDialog(), 0) << "the cancel stays pending until the next dialog opens";
}

// One exchange (the progress poll, 9 bytes) cut short or with one byte changed, at every
// offset: the download fails with a message and the file at the target stays as it was.
TEST_F(ZqvDownload, FaultAtEveryByteOfTheProgressAnswer) {
  Identify();
  const std::string answer = FakeRecorder::Framed("P000011");
  for (size_t k = 0; k <= answer.size() * 2 - 1; ++k) {
    bool cut = k < answer.size();
    size_t at = cut ? k : k - answer.size();
    fake_.SetMutator([&](const std::string& c, std::string a) {
      if (c != "p") return a;
      if (cut) return a.substr(0, at);
      a[at] = static_cast<char>(a[at] ^ 0x5A);
      return a;
    });
    WriteAll(target_, "OLD FLIGHT\r\n");
    shown_.clear();
    EXPECT_EQ(DownloadLogFRSettings(kSealedFlight, target_.data(), 0, 4, 1, 0), 0) << (cut ? "cut " : "flip ") << at;
    EXPECT_EQ(shown_, std::vector<std::string>{"Connection Timeout"}) << (cut ? "cut " : "flip ") << at;
    EXPECT_EQ(ReadAll(target_), "OLD FLIGHT\r\n") << (cut ? "cut " : "flip ") << at;
  }
}

}  // namespace
