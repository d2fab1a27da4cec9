#include "recorder_session.h"

#include <vector>

RecorderSession& Session() {
  static RecorderSession session;
  return session;
}

bool RecorderSession::Identify(int tries, unsigned pauseMs, std::string* identity) {
  std::vector<uint8_t> r;
  if (!port.TransactBinary("i", r, 11, true, tries, pauseMs, 0, 0)) return false;
  char seal = static_cast<char>(r[10]);
  ModelType = (seal == 's' || seal == 'u' || seal == 'e') ? 1 : (seal == 'S' || seal == 'U' || seal == 'E') ? 2 : 0;
  if (!identity) return true;
  std::string prefix(reinterpret_cast<const char*>(r.data()), 3);
  std::string text(reinterpret_cast<const char*>(r.data()), 6);
  text += "|Varnesto ";
  if (prefix == "YXG") text += "tovanto(gliders)";
  if (prefix == "YXP") text += "tovanto(paragliders)";
  text += std::string(" HW v") + static_cast<char>(r[6]) + "." + static_cast<char>(r[7]) + ", FW v" +
          static_cast<char>(r[8]) + "." + static_cast<char>(r[9]);
  if (seal == 'S' || seal == 's') {
    text += "|SEALED";
    SealState = 1;
  } else if (seal == 'E' || seal == 'e') {
    text += "|ERROR";
    SealState = 2;
  } else {
    text += "|UNSEALED";
    SealState = 3;
  }
  *identity = text;
  return true;
}
