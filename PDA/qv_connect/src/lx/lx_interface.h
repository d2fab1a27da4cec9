// The LX-family driver: one class for three recorder names (type 0 "Feniko", 1 "Larivex",
// 2 "LX20, TR8800, LX7000, LX7007"), all with settings prefix "LX". Its protocol comes with
// the drivers' own work; until then it reports its table row and finds no recorder.
#pragma once

#include "PDA/qv_connect/src/common/driver_stub.h"

class CLXInterface : public CDriverWithoutProtocol {
 public:
  explicit CLXInterface(int type);
  int Type() const { return m_type; }

 private:
  int m_type;
};
