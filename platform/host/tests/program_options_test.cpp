// The command-line table: values, numbers and their bounds, and the one usage text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "host/program_options.h"

namespace {

using platform::host::OptionKind;
using platform::host::ProgramOptions;

ProgramOptions Tool() {
  ProgramOptions options("tool");
  options.Add({"--in", OptionKind::Text, "FILE", "the input", true});
  options.Add({"--times", OptionKind::Count, "N", "how often", false, 100});
  options.Add({"--quiet", OptionKind::Switch, "", "says nothing"});
  platform::host::AddHostOptions(options);
  return options;
}

bool Parse(ProgramOptions& options, std::vector<std::string> args, std::string* error = nullptr) {
  args.insert(args.begin(), "tool");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return options.Parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(ProgramOptions, CountsTakeWholeNumbersWithinTheirBounds) {
  struct Case {
    const char* value;
    bool accepted;
  } cases[] = {{"1", true},   {"100", true}, {"101", false}, {"0", false},  {"-1", false},         {"+5", false},
               {" 5", false}, {"5 ", false}, {"0x10", false}, {"", false}, {"4294967297", false}, {"007", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("--times \"") + c.value + "\"");
    ProgramOptions options = Tool();
    std::string error;
    EXPECT_EQ(Parse(options, {"--in", "a", "--times", c.value}, &error), c.accepted) << error;
    if (!c.accepted) {
      EXPECT_EQ(error.rfind("--times wants a whole number from 1 to 100", 0), 0u) << error;
    }
  }
}

TEST(ProgramOptions, ValuesSwitchesAndTheHostsOptionsAreRead) {
  ProgramOptions options = Tool();
  ASSERT_TRUE(Parse(options, {"--times", "3", "--in", "x y", "--script", "s.txt", "--scale", "4", "--times", "7"}));
  EXPECT_EQ(options.Text("--in"), "x y");
  EXPECT_EQ(options.Count("--times"), 7);  // the last one counts
  EXPECT_FALSE(options.Has("--quiet"));
  const platform::host::HostOptions host = platform::host::HostOptionsFrom(options);
  EXPECT_TRUE(host.headless);  // a script implies it
  EXPECT_EQ(host.script, "s.txt");
  EXPECT_EQ(host.scale, 4);
  EXPECT_EQ(host.screenshots, ".");

  ProgramOptions defaults = Tool();
  ASSERT_TRUE(Parse(defaults, {"--in", "a", "--quiet"}));
  EXPECT_TRUE(defaults.Has("--quiet"));
  EXPECT_EQ(defaults.Count("--times", 9), 9);
  EXPECT_FALSE(platform::host::HostOptionsFrom(defaults).headless);
  EXPECT_EQ(platform::host::HostOptionsFrom(defaults).scale, 2);
}

TEST(ProgramOptions, HelpEndsTheReadingWhereItStands) {
  ProgramOptions options = Tool();
  EXPECT_FALSE(Parse(options, {"--bogus", "--help"}));  // the unknown option comes first
  EXPECT_FALSE(options.HelpAsked());
  EXPECT_TRUE(Parse(options, {"--help", "--bogus"}));  // no --in needed either
  EXPECT_TRUE(options.HelpAsked());
}

TEST(ProgramOptions, TheUsageNamesTheRequiredOptionsAndLinesUpTheExplanations) {
  EXPECT_EQ(Tool().Usage(),
            "usage: tool --in FILE [options]\n"
            "  --in FILE             the input\n"
            "  --times N             how often\n"
            "  --quiet               says nothing\n"
            "  --headless            run without a window\n"
            "  --script FILE         headless, with the steps of FILE (tap, key, wait, waitlog, waitwindow, screenshot...)\n"
            "  --screenshots DIR     where screenshots go (default: here)\n"
            "  --scale N             window pixels per screen pixel (1 to 8; default 2)\n"
            "  --help                show this text\n");
}

}  // namespace
