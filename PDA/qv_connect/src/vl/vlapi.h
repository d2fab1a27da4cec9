// The Volkslogger programming kit as this program sees it: the records it reads and fills and
// the eight operations the driver calls. The kit owns the protocol with the recorder, its
// database image and its flight conversion; the driver relies only on what is written here.
// The kit reaches the line and the user through VLA_SYS (vla_sys.h).
//
// This is the program's own description of the kit's calls; MakeVlaKit gives the kit the
// build carries (see vla_kit.cpp).
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

// Kit results the driver maps (VlaErrorToSerError); any other number is an unknown error.
enum VlaResult : int {
  VLA_OK = 0,
  VLA_FILE_ERROR = 1,  // writing the flight file failed
  VLA_PORT_ERROR = 2,  // the port is not open or a write failed
  VLA_CHECKSUM = 4,
  VLA_CANCELLED = 8,
  VLA_PROTOCOL = 9,
  VLA_NO_ANSWER = 13,
};

struct VlaDeviceInfo {
  unsigned serial = 0;
  int firmwareMajor = 0;
  int firmwareMinor = 0;
  int firmwareSubrelease = 0;
};

// Waypoint attribute bits.
enum : uint8_t {
  VLA_WPT_LANDABLE = 1,
  VLA_WPT_HARD_SURFACE = 2,
  VLA_WPT_AIRPORT = 4,
  VLA_WPT_CHECKPOINT = 8,
};

struct VlaWaypoint {
  char name[7] = {};  // 6 characters and the terminator
  float latitude = 0;   // degrees, north positive
  float longitude = 0;  // degrees, east positive
  uint8_t attributes = 0;
};

inline constexpr int kVlaRouteSlots = 10;

struct VlaRoute {
  char name[15] = {};  // 14 characters and the terminator
  VlaWaypoint waypoints[kVlaRouteSlots];
};

struct VlaDeclaration {
  char pilot[65] = {};
  char gliderId[8] = {};
  char gliderType[13] = {};
  char compClass[13] = {};
  char compId[4] = {};
  VlaWaypoint takeoff;
  VlaWaypoint start;
  VlaWaypoint finish;
  int turnpointCount = 0;
  VlaWaypoint turnpoints[kVlaRouteSlots];
};

inline constexpr int kVlaMaxWaypoints = 500;
inline constexpr int kVlaMaxRoutes = 25;

struct VlaDatabase {
  std::vector<VlaWaypoint> waypoints;  // at most 500
  std::vector<VlaRoute> routes;        // at most 25
  VlaDeclaration declaration;
};

struct VlaDirEntry {
  std::tm first{};  // broken-down times of the first and last fix
  std::tm last{};
  char pilot[65] = {};
  char secondText[65] = {};
  char fileName[13] = {};
};

class VLAPI {
 public:
  virtual ~VLAPI() = default;

  // Looks for a Volkslogger on the port that VLA_SYS::set_port named: VLA_OK when one
  // answered within `timeoutSeconds`; the port is then open at `baud`.
  virtual int open(int port, int timeoutSeconds, int connectFlag, long baud) = 0;
  // Ends a connect attempt that failed.
  virtual int send_cancel() = 0;
  // Closes the link and the port; `closingCommand` 1 also tells the recorder.
  virtual int close(int closingCommand) = 0;
  virtual int read_device_info() = 0;
  virtual int read_database() = 0;
  virtual int write_database() = 0;
  virtual int read_flight_directory() = 0;
  // Writes flight `index` as an IGC file at `fileName` (narrow, at most 259 bytes);
  // `secure` asks for the recorder's signed file.
  virtual int read_flight_to_igc(const char* fileName, int index, int secure) = 0;

  // What the reads fill and write_database sends.
  VlaDeviceInfo deviceInfo;
  VlaDatabase database;
  std::vector<VlaDirEntry> directory;
};

// The kit of this build, made with its option to send the closing command on close.
std::unique_ptr<VLAPI> MakeVlaKit(bool closingCommand);
