// The layers a map screen draws at one zoom level (gLayerFlags), bit by bit, and their
// defaults.
#pragma once
#include <cstdint>

inline constexpr uint32_t kLayerMap = 0x1;
inline constexpr uint32_t kLayerTrack = 0x2;
inline constexpr uint32_t kLayerCrossHairs = 0x4;
inline constexpr uint32_t kLayerFaiArea = 0x8;
inline constexpr uint32_t kLayerAirspaces = 0x10;
inline constexpr uint32_t kLayerAirspacesFilled = 0x20;
inline constexpr uint32_t kLayerTask = 0x40;
inline constexpr uint32_t kLayerTaskFilled = 0x80;
inline constexpr uint32_t kLayerWaypoints = 0x100;
inline constexpr uint32_t kLayerAirports = 0x200;
inline constexpr uint32_t kLayerEmergencyFields = 0x400;
inline constexpr uint32_t kLayerOtherWaypoints = 0x800;
inline constexpr uint32_t kLayerMountainPasses = 0x1000;
inline constexpr uint32_t kLayerArrivalHeights = 0x2000;
// Arrival height of waypoint kind k (0 airport .. 3 mountain pass): this bit shifted by k.
inline constexpr uint32_t kLayerArrivalAirports = 0x4000;
inline constexpr uint32_t kLayerRouteDmstYoyo = 0x40000;
inline constexpr uint32_t kLayerRouteTriangle = 0x80000;
inline constexpr uint32_t kLayerRouteOlcYoyo = 0x100000;
inline constexpr uint32_t kLayerRouteOther = 0x200000;
inline constexpr uint32_t kLayerRouteOlcLeague = 0x400000;
// At most one optimisation route is drawn; choosing one clears all of these.
inline constexpr uint32_t kLayerRouteBits = 0x7C0000;

// By zoom level 0..7: everything but the cross hairs; waypoints from level 1; all kinds and
// arrival heights but those of other waypoints from level 2; the FAI area up to level 3;
// the raster map up to level 5.
inline constexpr uint32_t kDefaultLayerFlags[8] = {0xFB, 0x7FB, 0x2FFFB, 0x2FFFB, 0x2FFF3, 0x2FFF3, 0x2FFF2, 0x2FFF2};
