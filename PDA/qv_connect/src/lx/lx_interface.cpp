#include "PDA/qv_connect/src/lx/lx_interface.h"

namespace {

DriverRow RowOfType(int type) {
  DriverRow row = {L"LX20, TR8800, LX7000, LX7007", L"Version 2.10", L"Keltrom Computer GmbH", 0x3C, 15, kBaud19200,
                   1, 1, 600, 100, 10, 0, 8, 37, {1, 1, 1, 0}, L""};
  if (type == 0) row.name = L"Feniko";
  else if (type == 1) row.name = L"Larivex";
  return row;
}

}  // namespace

CLXInterface::CLXInterface(int type) : CDriverWithoutProtocol(L"LX", RowOfType(type)), m_type(type) {}
