// The rule validator of the KLMN/F recorders' files. These files carry no signature: their
// proof is the strict layout that the recorder always follows, the check byte of the LXJQT
// record and the security code of the single G record, recomputed from the flight. Two
// passes over the file: pass 1 collects what pass 2 needs up front, pass 2 walks the records
// in their prescribed order and checks every field. Fixes not known to be relative to WGS84
// become warning lines, not failures.
#pragma once

#include <cstdint>
#include <memory>

#include "igc/XJQ/igc_reader.h"
#include "igc/XJQ/klmnf_time.h"
#include "igc/XJQ/record_types.h"

// Replaces the warning list with the non-WGS84 warning lines; raises a tString reason.
void ValidateKLMNF(IGCReader& reader, const char* ownRevision, tVector<tString>& warnings);

// The one-byte check value of the LXJQT record, from the start date-time's month, hour and
// minute and the UTC correction's four bytes.
uint8_t LXJQTCheckByte(int month, int hour, int minute, int32_t utcCorrection);

// Fixes to warn about: runs of consecutive fixes not known to be relative to WGS84.
struct tDTTimeRange {
  long count = 0;
  KDateTime first, last;
  bool closed = false;
  tDTTimeRange* next = nullptr;
};

class tDTimeRangeList {
 public:
  tDTimeRangeList() = default;
  ~tDTimeRangeList();
  tDTimeRangeList(const tDTimeRangeList&) = delete;
  tDTimeRangeList& operator=(const tDTimeRangeList&) = delete;
  void Add(const KDateTime& at);
  void Close();
  const tDTTimeRange* First() const { return head_; }

 private:
  tDTTimeRange* head_ = nullptr;
  tDTTimeRange* tail_ = nullptr;
};

struct KPosition {
  int quadrant = 0;  // bit 0 south, bit 1 west
  int latDegrees = 0, latMinutes = 0;  // minutes in hundredths
  int lonDegrees = 0, lonMinutes = 0;
  bool IsNull() const { return latDegrees == 0 && latMinutes == 0 && lonDegrees == 0 && lonMinutes == 0; }
};

class KLMNFValidator {
 public:
  // Runs both passes. With compareSecurityCode false the G record is read but not compared:
  // the recorder's side of the security code, for the tests' own files.
  KLMNFValidator(IGCReader& reader, const char* ownRevision, bool compareSecurityCode = true);
  ~KLMNFValidator();

  tVector<tString> ReportNonWGS84Fixes() const;
  // The security code computed over the file (8 bytes).
  const uint8_t* SecurityState() const { return security_; }

  int ClassifyRecord(const char* line) const { return ClassifyLine(line, model_); }
  int ReadRecord(const int* expected, const int* skipped);
  int ReadOneRecord(int expected, const int* skipped);
  static tString ExpectedRecordsText(const int* expected, const int* skipped) {
    return ::ExpectedRecordsText(expected, skipped);
  }
  void NextLine();
  bool LineStarts(const char* prefix) const;

 private:
  struct Declaration;

  void Run();
  void ScanHeaders();
  void ValidateRecords();
  void ValidateHeaders(int type);
  void ValidateBody(int type);

  // Field parsers (position counts from 1 for the record letter).
  const char* Field(int position, int count) const;
  KDate ParseDate(int position) const;
  KTime ParseTime(int position) const;
  KDateTime ParseDateTime(int position) const;
  int32_t ParseUtcCorrection(int position) const;
  int ParseHexByte(int position) const;
  KPosition ParseLatLong(int position) const;
  bool ParseValidity(int position) const;
  int ParseAlt(int position) const;
  tString ParseThreeLetterCode(int position) const;
  void ParseDatumName(int position, char name[9]) const;
  tString ParseText(int position, int maxLength) const;

  // Record rules.
  void ApplyAXJQRule();
  void ApplyHFFXARule();
  void ApplyPilotRule(const char* longName, int column, int width);
  void ApplyHFDTMRule();
  void ApplyRevisionRule(const char* longName);
  void ApplyFRTypeRule();
  void ApplyReceiverRule();
  void ApplyIRule();
  void ApplyDeclarationRule();
  void ApplyTaskPoint(int kind, int bit);
  void ApplyTimeSequence(int position);
  void ApplyDatumChangeRule(int type);
  void ApplyDatumNameRule();
  void ApplyEventRule();
  void ApplyFixRule();
  void ApplySecurityRule();

  // Security code.
  void MixSecurityByte(uint8_t byte);
  void MixSecurityWord(int value);
  void MixDateTime(const KDateTime& at);
  void MixPosition(const KPosition& position);
  void MixDeclaration();
  void MixStandardFix(const KDateTime& at, int pressure, bool hasPosition, const KPosition& position,
                      bool gpsValid, int gps);
  void MixMiniatureFix(const KDateTime& at, int pressure, bool hasPosition, const KPosition& position,
                       bool gpsValid, int gps);

  IGCReader& reader_;
  tString ownRevision_;
  bool compareSecurityCode_;
  const char* line_ = nullptr;
  int length_ = 0;
  int pass_ = 0;
  KDate flightDate_;
  KTime firstFixTime_;
  int32_t utcCorrection_ = 0;
  int checkByte_ = 0;
  bool datumInformation_ = false;
  bool datumChanges_ = false;
  char serial_[10] = {};
  int model_ = kModelUnknown;
  int rexFirst_ = 0, rexSecond_ = 0, rexLast_ = 0;
  int headerDatumCode_ = 0;
  bool headerDatumSeen_ = false;
  int currentDatumCode_ = 0;
  bool wgs84_ = false;
  int datumChangesSeen_ = 0;
  bool eventPending_ = false;
  KTime eventTime_;
  int eventCode_ = 0;
  KPosition previousMiniature_;
  bool previousMiniatureSet_ = false;
  KDateTime start_;
  uint8_t security_[8] = {};
  KDateTime previousRecord_;
  tDTimeRangeList nonWgs84_;
  std::unique_ptr<Declaration> declaration_;
};
