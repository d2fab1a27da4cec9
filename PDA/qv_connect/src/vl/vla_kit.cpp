// This build carries no Volkslogger kit: the recorder's protocol, database image and flight
// conversion are the maker's and are not part of the program. In its place stands a kit that
// never finds the recorder, so the driver reports "no device" instead of guessing at bytes.
// A build with the maker's kit links its adapter to the VLAPI interface here.
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/vl/vlapi.h"

namespace {
class CAbsentVlaKit : public VLAPI {
 public:
  int open(int, int, int, long) override {
    QV_LOG_ERROR(L"no Volkslogger kit in this build\n");
    return VLA_NO_ANSWER;
  }
  int send_cancel() override { return VLA_OK; }
  int close(int) override { return VLA_OK; }
  int read_device_info() override { return VLA_NO_ANSWER; }
  int read_database() override { return VLA_NO_ANSWER; }
  int write_database() override { return VLA_NO_ANSWER; }
  int read_flight_directory() override { return VLA_NO_ANSWER; }
  int read_flight_to_igc(const char*, int, int) override { return VLA_NO_ANSWER; }
};
}  // namespace

std::unique_ptr<VLAPI> MakeVlaKit(bool) { return std::make_unique<CAbsentVlaKit>(); }
