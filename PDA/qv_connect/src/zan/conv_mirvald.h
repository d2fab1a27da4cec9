// Turns a flight downloaded from a GP940/941 recorder (the raw ".ZAN" bytes of its flight
// memory) into an IGC file.
//
// The raw file is a stream of one-byte record markers (240..255 except 250) each followed by
// small values: plain values are byte - 33 (33..239), escaped values also allow 250 followed
// by a byte for 207..255. Fixes are delta-coded against the previous one; positions are
// counted in quarter arc-seconds (14400 a degree), north and east positive.
//
// Two passes: the first finds the date, the time of day at the start of the time counter and
// the start pressure altitude; the second writes the A, H, I, J, C, B, K, E, L and G records.
// The whole raw file follows as hexadecimal G lines.
//
// A value out of its range marks the file damaged; the conversion goes on with the value as
// decoded, and the failed check is reported through the log sink, never by stopping.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CConvMirvald {
 public:
  // level 100 error, 200 information; the text has no trailing newline.
  using LogSink = std::function<void(int level, const std::string& text)>;

  CConvMirvald() = default;
  virtual ~CConvMirvald() = default;

  void SetLogSink(LogSink sink) { m_sink = std::move(sink); }

  // Converts one raw flight into IGC text (lines end in CR LF). False, and `igc` untouched,
  // when the bytes are no raw flight (12 bytes or fewer, or not starting with the header
  // marker 254).
  bool Convert(const std::vector<uint8_t>& raw, std::string& igc);

  // Converts the file `input` into `output`; an empty `output` becomes the input path with
  // ".igc" in place of its extension. The input is read and checked before anything is
  // written; the IGC file is written under a temporary name and renamed when complete, so a
  // failure never leaves a partial or empty file and never harms a file already at the target.
  bool ConvertToIGC(const std::filesystem::path& input, std::filesystem::path& output);

  // Whether the last conversion met values out of their range.
  bool IsDamaged() const { return m_damaged; }

  // The default output path: the extension after the last '.' of the file name replaced.
  static std::filesystem::path IgcPathFor(const std::filesystem::path& input);

 private:
  struct Reader;
  struct TaskState {
    int recordCount = 0;
    int points = -1;
    int declDate[3] = {};
    int declTime[3] = {};
    int flightDate[3] = {};
    std::string lines[20];
  };
  struct State {
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    int timeOfDayAtZero = 0;
    int timeCounter = 0;
    int timeOffset = 0;
    int validity = 0;
    int gpsValue = 0;
    int gpsFlag = 0;
    int airspeed = 0;
    int enl = 0;
    int pressureAlt = 0;
    int gpsAlt = 0;
    int32_t latitude = 0;
    int32_t longitude = 0;
    int noiseToggle = 1;
    int noiseLast = 0;
    int noisePrevious = 0;
    int noiseWritten = 0;
    int storedEnl = 0;
    int powerOff = 0;
    int startPressureAlt = 0;
    TaskState task;
  };
  struct Header {
    std::string deviceType, version, hardware, firmware, gpsReceiver, pressureSensor, frType, serial;
  };

  void Reset();
  void ScanFlight(const std::vector<uint8_t>& raw);
  void ConvertRecords(const std::vector<uint8_t>& raw);
  void HandleHeader(Reader& in);
  void HandleExtended(Reader& in, size_t markerPos);
  void HandlePilotRecord(Reader& in);
  void HandleTask(const int b[24]);
  void HandleStatus(int value);
  void HandleEvent();
  void ApplyPositionBlock(const int p[4]);
  void WriteFix();
  int NoiseValue();
  std::string TimeText() const;
  void Check(bool ok, const char* condition, size_t offset);
  void Log(int level, const std::string& text);

  LogSink m_sink;
  State m_state;
  Header m_header;
  std::string m_pilot, m_gliderType, m_compClass, m_gliderId, m_compId;
  std::vector<std::string> m_lines;
  bool m_damaged = false;
  bool m_firstPass = false;  // the first pass reports nothing: the second meets the same bytes
};
