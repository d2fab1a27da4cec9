// The Cambridge driver (settings prefix "CAM"). Its protocol comes with the drivers' own
// work; until then it reports its table row and finds no recorder.
#pragma once

#include "PDA/qv_connect/src/common/driver_stub.h"

class CCAMInterface : public CDriverWithoutProtocol {
 public:
  CCAMInterface();
};
