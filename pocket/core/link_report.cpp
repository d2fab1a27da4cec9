#include "pocket/core/link_report.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "pocket/core/log_file.h"

namespace {

std::atomic<UnwiredLinkHandler> gHandler{nullptr};

// True the first time a link is named.
bool FirstReport(const char* link) {
  static std::mutex lock;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> guard(lock);
  return reported.insert(link).second;
}

}  // namespace

void ReportUnwiredLink(const char* link) {
  if (FirstReport(link)) {
    const std::string name(link);
    const std::wstring wide(name.begin(), name.end());  // interface names are ASCII
    WriteLogLine(L"E: The link %s was used before it was installed.\r\n", wide.c_str());
  }
  if (UnwiredLinkHandler handler = gHandler.load()) handler(link);
}

void SetUnwiredLinkHandler(UnwiredLinkHandler handler) { gHandler.store(handler); }
