// The lower layers reach the layers above them only through link objects that the program
// installs at start-up (pocket/app/app_links.cpp, the composition root). A link used before
// it is installed answers "nothing there" through a stand-in, and that use is reported:
// one log line per link, and the handler below every time (the test build makes it a
// failed test, so a test that forgets to install its fakes shows).
#pragma once

// Reports that `link` (the interface's name) was used while none was installed.
void ReportUnwiredLink(const char* link);

using UnwiredLinkHandler = void (*)(const char* link);
// null: only the log line.
void SetUnwiredLinkHandler(UnwiredLinkHandler handler);

// The installed link, or the stand-in after a report. `Link` is the interface, `installed`
// what start-up put in place (null: nothing yet).
template <class Link, class StandIn>
Link& InstalledLink(Link* installed, StandIn& standIn, const char* name) {
  if (installed != nullptr) return *installed;
  ReportUnwiredLink(name);
  return standIn;
}
