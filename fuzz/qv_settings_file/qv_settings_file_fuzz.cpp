// The recorder-link program's settings file and the glide computer's settings lines are read
// from storage the user can write to. Any content must parse without a fault, and what the
// store writes must read back to the very same bytes.
#include <cstdint>
#include <string>

#include "PDA/qv_connect/src/common/ini_items.h"
#include "PDA/qv_connect/src/common/ini_store.h"
#include "base/codepage.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CIniStore store;
  store.Parse(platform::DecodeUtf16Le(bytes.data(), bytes.size() - bytes.size() % 2));
  const std::string written = store.Serialize();
  CIniStore again;
  again.Parse(platform::DecodeUtf16Le(written.data(), written.size()));
  Check(again.Serialize() == written);  // a saved file reads back to the same bytes

  std::string value;
  FindSharedValue(bytes, "pilot_name", &value);
  Check(value.size() <= bytes.size());  // a shared value is part of the text
  return 0;
}
