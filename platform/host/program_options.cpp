#include "host/program_options.h"

#include <charconv>
#include <cstdio>

namespace platform::host {
namespace {

// The column at which the usage text's explanations begin.
constexpr size_t kHelpColumn = 24;

std::string Synopsis(const OptionSpec& spec) {
  return spec.placeholder.empty() ? spec.name : spec.name + " " + spec.placeholder;
}

bool ParseCount(const std::string& text, int maxCount, int& value) {
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && stop == end && value >= 1 && value <= maxCount;
}

}  // namespace

void ProgramOptions::Add(OptionSpec spec) { specs_.push_back(std::move(spec)); }

const OptionSpec* ProgramOptions::Find(const std::string& name) const {
  for (const OptionSpec& spec : specs_)
    if (spec.name == name) return &spec;
  return nullptr;
}

bool ProgramOptions::Parse(int argc, const char* const* argv, std::string* error) {
  values_.clear();
  help_ = false;
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      help_ = true;
      return true;
    }
    const OptionSpec* spec = Find(argument);
    if (!spec) {
      if (argument.rfind('-', 0) == 0) return fail("unknown option " + argument);
      return fail("unexpected argument " + argument);
    }
    if (spec->kind == OptionKind::Switch) {
      values_[spec->name] = "";
      continue;
    }
    if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0)
      return fail(spec->name + " needs a value (" + spec->placeholder + ")");
    const std::string value = argv[++i];
    if (spec->kind == OptionKind::Count) {
      int number = 0;
      if (!ParseCount(value, spec->maxCount, number))
        return fail(spec->name + " wants a whole number from 1 to " + std::to_string(spec->maxCount) + ", not \"" +
                    value + "\"");
    }
    values_[spec->name] = value;
  }
  for (const OptionSpec& spec : specs_)
    if (spec.required && !Has(spec.name)) return fail(spec.name + " is required");
  return true;
}

int ProgramOptions::ParseOrExitCode(int argc, const char* const* argv) {
  std::string error;
  if (!Parse(argc, argv, &error)) {
    std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), error.c_str(), Usage().c_str());
    return 2;
  }
  if (help_) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  return -1;
}

std::string ProgramOptions::Text(const std::string& name, const std::string& fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

int ProgramOptions::Count(const std::string& name, int fallback) const {
  auto it = values_.find(name);
  const OptionSpec* spec = Find(name);
  int value = fallback;
  if (it == values_.end() || !spec || !ParseCount(it->second, spec->maxCount, value)) return fallback;
  return value;
}

std::string ProgramOptions::Usage() const {
  std::string text = "usage: " + program_;
  for (const OptionSpec& spec : specs_)
    if (spec.required) text += ' ' + Synopsis(spec);
  text += " [options]\n";
  auto line = [&text](const std::string& synopsis, const std::string& help) {
    std::string start = "  " + synopsis;
    start += start.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - start.size(), ' ') : "  ";
    text += start + help + "\n";
  };
  for (const OptionSpec& spec : specs_) line(Synopsis(spec), spec.help);
  line("--help", "show this text");
  return text;
}

}  // namespace platform::host
