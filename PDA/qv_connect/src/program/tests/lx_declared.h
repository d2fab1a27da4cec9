// The LX logger of the recorder-link program tests: what its declaration holds when a test
// reads it.
#pragma once

#include <gtest/gtest.h>

#include <ctime>

#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/lx/lx_interface.h"
#include "PDA/qv_connect/src/lx/tests/fake_lx.h"

namespace qvprogram {

// The logger holds the declaration of "Pilot B" over the turnpoints TP0 to TP4, one degree
// apart.
inline void DeclareFivePoints(qvtest::FakeLX& logger) {
  CDeclaration declared;
  declared.SetPilot(L"Pilot B");
  RoutePtr route(new CRoute);
  for (int i = 0; i < 5; ++i) {
    TurnpointPtr tp(new CTurnpoint);
    tp->m_shortName.Format(L"TP%d", i);
    tp->m_latitude = 45 + i;
    tp->m_longitude = 7 + i;
    route->AddPoint(tp);
  }
  declared.SetRoute(route);
  BYTE block[kLXDeclarationSize];
  BYTE cls[kLXClassSize];
  ASSERT_TRUE(BuildLXDeclaration(declared, std::tm{}, block, cls));
  logger.declaration.assign(reinterpret_cast<char*>(block), kLXDeclarationSize);
  logger.declaration[LXD_MARK] = kLXDeclarationMark;
}

}  // namespace qvprogram
