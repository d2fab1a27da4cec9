// The rule validator of the KLMN/F recorders' files: two passes over the file through the
// reader, record order by the expected-record mechanism, field rules per record.
#pragma once

#include "igc/XJQ/igc_reader.h"
#include "igc/XJQ/record_types.h"

// Replaces the warning list with the non-WGS84 warning lines; raises a tString reason.
void ValidateKLMNF(IGCReader& reader, const char* ownRevision, tVector<tString>& warnings);

class KLMNFValidator {
 public:
  KLMNFValidator(IGCReader& reader, const char* ownRevision);

  int ClassifyRecord(const char* line) const { return ClassifyLine(line, model_); }
  // The kind of the next accepted record; skipped kinds are passed over. Lists end with 0.
  int ReadRecord(const int* expected, const int* skipped);
  int ReadOneRecord(int expected, const int* skipped);
  static tString ExpectedRecordsText(const int* expected, const int* skipped) {
    return ::ExpectedRecordsText(expected, skipped);
  }

  void NextLine();
  bool LineStarts(const char* prefix) const;

  int model() const { return model_; }
  void setModel(int model) { model_ = model; }

 private:
  struct Date {
    int year = 0, month = 0, day = 0;
  };
  struct Time {
    int hour = 0, minute = 0, second = 0;
  };

  void Run();
  void ScanHeaders();
  void ValidateRecords();
  void ApplyAXJQRule();
  Date ParseDate(const char* text) const;
  Time ParseTime(const char* text) const;
  long ParseUtcCorrection(const char* text, int count) const;
  int ParseHexByte(const char* text) const;
  const char* Field(int position, int count) const;  // guards short lines

  IGCReader& reader_;
  tString ownRevision_;
  const char* line_ = nullptr;
  int length_ = 0;
  int pass_ = 0;
  int model_ = kModelUnknown;
  Date flightDate_;
  Time firstFixTime_;
  long utcCorrection_ = 0;
  int checkByte_ = 0;
  bool datumInformation_ = false;
  bool datumChanges_ = false;
  char serial_[10] = {};
};
