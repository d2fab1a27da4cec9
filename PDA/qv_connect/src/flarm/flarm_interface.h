// The FLARM driver (no settings prefix: its keys are "baud", "port" and "timeout"). Its
// protocol comes with the drivers' own work; until then it reports its table row and finds
// no recorder.
#pragma once

#include "PDA/qv_connect/src/common/driver_stub.h"

class CFLARMInterface : public CDriverWithoutProtocol {
 public:
  CFLARMInterface();
};
