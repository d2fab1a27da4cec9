#include "PDA/qv_connect/src/cam/cam_interface.h"

namespace {
const DriverRow kRow = {L"Cambridge (Universal)", L"Version 2.00", L"Keltrom Computer GmbH", 0x3C, 31, kBaud57600, 1, 1,
                        241, 9, 9, 0, 12, -1, {1, 1, 1, 0}, L""};
}

CCAMInterface::CCAMInterface() : CDriverWithoutProtocol(L"CAM", kRow) {}
