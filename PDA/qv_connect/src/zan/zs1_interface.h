// The ZS1 driver (settings prefix "ZS1"): turnpoints, routes, airports, airspace and firmware,
// no flights. Its protocol comes with the drivers' own work; until then it reports its table
// row and finds no recorder.
#pragma once

#include "PDA/qv_connect/src/common/driver_stub.h"

class CZS1Interface : public CDriverWithoutProtocol {
 public:
  CZS1Interface();
};
