// A program's command line: one table of every option it knows (its own and the host's),
// checked all at once, and the one usage text made from that table.
//
//   ProgramOptions options("pSorvane");
//   options.Add({"--device", OptionKind::Text, "DIR", "the device folder", true});
//   AddHostOptions(options);
//   if (int exit = options.ParseOrExitCode(argc, argv); exit >= 0) return exit;
//
// Values follow their option as the next argument. A value may not begin with "--", so a
// forgotten value is reported instead of swallowing the next option.
#pragma once

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace platform::host {

enum class OptionKind {
  Switch,  // no value
  Text,    // any value (a path, a name)
  Count,   // a whole number from 1 to the option's maximum
};

struct OptionSpec {
  std::string name;         // with its dashes: "--run-seconds"
  OptionKind kind = OptionKind::Switch;
  std::string placeholder;  // how the usage names the value: "N", "DIR"
  std::string help;         // one line for the usage text
  bool required = false;
  int maxCount = INT_MAX;   // the largest value of a Count
};

class ProgramOptions {
 public:
  explicit ProgramOptions(std::string program) : program_(std::move(program)) {}

  void Add(OptionSpec spec);

  // Reads the arguments after the program name. False with `error` set for an unknown
  // option, a missing or bad value, a stray argument or a missing required option. A
  // "--help" anywhere makes it true at once, with HelpAsked set.
  bool Parse(int argc, const char* const* argv, std::string* error);

  // Parse as a program's main wants it: -1 to go on; 0 after printing the usage for
  // --help on standard output; 2 after printing the error and the usage on standard error.
  int ParseOrExitCode(int argc, const char* const* argv);

  bool HelpAsked() const { return help_; }
  bool Has(const std::string& name) const { return values_.count(name) > 0; }
  std::string Text(const std::string& name, const std::string& fallback = {}) const;
  int Count(const std::string& name, int fallback = 0) const;

  // "usage: program REQUIRED [options]" and one line per option.
  std::string Usage() const;

 private:
  const OptionSpec* Find(const std::string& name) const;

  std::string program_;
  std::vector<OptionSpec> specs_;
  std::map<std::string, std::string> values_;
  bool help_ = false;
};

}  // namespace platform::host
