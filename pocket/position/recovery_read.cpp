// Reading an interrupted flight back from the recovery file at start-up.
//
// Only B records are read back (layout in igc_records.h), at most one per 4 s of flight
// time except those with a wind part, which are always taken. A line that is cut short
// or damaged is logged and skipped; every intact record around it is restored.
#include <cwctype>

#include "fixes.h"
#include "flight_date.h"
#include "igc_records.h"
#include "kernel/sync_classes.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/file_helpers.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/text_format.h"
#include "pocket/core/text_parse.h"
#include "pocket/flight/wind_store.h"
#include "recorder_links.h"
#include "recovery_file.h"
#include "ui/window_api.h"

namespace {
constexpr int kMinRecoveredLength = 38;
constexpr int kMinTimeStep = 4;
constexpr int kCountEvery = 100;
constexpr int kLoggedChars = 80;
// More lines than any header has: a longer run of lines before the first B record is no
// header cut short.
constexpr size_t kMaxHeaderLines = 256;
const wchar_t kRecoverQuestion[] = L"Airborne?\r\n\r\n(Recover flight made so far NOW?)";

bool Digits(const CString& line, int first, int count) {
  for (int i = first; i < first + count; ++i)
    if (!std::iswdigit(wint_t(line.GetAt(i)))) return false;
  return true;
}

// "%05d" of a value from -9999 to 99999.
bool AltitudeField(const CString& line, int first) {
  return (line.GetAt(first) == L'-' || std::iswdigit(wint_t(line.GetAt(first)))) && Digits(line, first + 1, 4);
}

// What a B record must hold to be read back: a time of day, a position on the earth, two
// altitudes and the average climb; the climb rate and the wind part when long enough.
bool IntactRecord(const CString& line) {
  const int length = line.GetLength();
  if (!IgcBTimeAndPositionValid(line)) return false;
  if (!AltitudeField(line, 25) || !AltitudeField(line, 30) || !Digits(line, 35, 3)) return false;
  if (length >= kIgcBLength && !Digits(line, 38, 3)) return false;
  if (length == kIgcBWindLength && !Digits(line, 41, 6)) return false;
  return true;
}

// The date of the flight's header line "HFDTEddmmyy" (years 2000 to 2099); 0 for any other
// line.
int32_t HeaderFlightDate(const CString& line) {
  if (line.GetLength() < 11 || line.Left(5) != L"HFDTE" || !Digits(line, 5, 6)) return 0;
  const int day = StringToShort(line.Mid(5, 2));
  const int month = StringToShort(line.Mid(7, 2));
  const int year = StringToShort(line.Mid(9, 2));
  if (day < 1 || day > 31 || month < 1 || month > 12) return 0;
  return FlightDateFrom(day, month, 2000 + year);
}

// A log line shows the record as far as it is printable.
CString Printable(const CString& line) {
  CString text;
  for (int i = 0; i < line.GetLength() && i < kLoggedChars; ++i) {
    const wchar_t c = line.GetAt(i);
    text += (c < 0x20 || c == 0x7f) ? L'?' : c;
  }
  return text;
}
}  // namespace

BOOL CRecoveryFile::TakeRecoveredLine(const CString& line, int32_t& lastTime, bool& first) {
  if (line.IsEmpty() || line.GetAt(0) != L'B') return FALSE;
  if (line.GetLength() < kMinRecoveredLength) {
    WriteLogLine(L"E: Rec.txt record too short: %s\r\n", Printable(line).GetString());
    return FALSE;
  }
  if (!IntactRecord(line)) {
    WriteLogLine(L"E: Rec.txt record damaged: %s\r\n", Printable(line).GetString());
    return FALSE;
  }
  const int32_t t = ParseHhmmss(line.Mid(1, 6));
  const int32_t compared = t < lastTime ? t + 86400 : t;
  const bool withWind = line.GetLength() == kIgcBWindLength;
  if (!withWind && !first && compared < lastTime + kMinTimeStep) return FALSE;
  const double lat = ParseIgcCoordinate(line.Mid(7, 8));
  const double lon = ParseIgcCoordinate(line.Mid(15, 9));
  const int16_t baro = StringToShort(line.Mid(25, 5));
  const int16_t gps = StringToShort(line.Mid(30, 5));
  const int16_t climb10 = int16_t(StringToShort(line.Mid(35, 3)) - 500);
  const int16_t vario10 =
      line.GetLength() >= kIgcBLength ? int16_t(StringToShort(line.Mid(38, 3)) - 500) : climb10;
  if (first) {
    pFixes->AddFirstFix(t, lat, lon, baro, gps);
    first = false;
  } else {
    pFixes->AddRecoveredFix(&t, &lat, &lon, &baro, &gps, &climb10, &vario10);
  }
  lastTime = t;
  if (withWind && pgWind) {
    const float speed = float(StringToShort(line.Mid(41, 3))) * 0.1f;
    const float direction = float(double(StringToShort(line.Mid(44, 3))) / kRadToDeg);
    pgWind->AddSample(speed, direction);
  }
  return TRUE;
}

// A crash can leave half a line at the end, and a crash while the flight was stored its L
// and G records. Neither is read back as part of the flight, and the continuing flight must
// not append its records to them: the file is cut behind its last whole line that is no L
// or G record.
void CRecoveryFile::EndAtLastRecord() {
  const long length = GetLength();
  if (length <= 0) return;
  constexpr long kTail = 4096;
  const long from = length > kTail ? length - kTail : 0;
  char tail[kTail];
  if (m_file.SeekNT(LONG(from), 0) != from) return;
  const int got = m_file.ReadNT(tail, UINT(length - from));
  if (got != int(length - from)) return;
  auto lineEnd = [&](int at) { return tail[at] == '\n' || tail[at] == '\r'; };
  int end = got;
  while (end > 0 && !lineEnd(end - 1)) --end;
  // Whole lines of a store that did not end: from the first of them that the tail holds.
  for (;;) {
    int text = end;
    while (text > 0 && lineEnd(text - 1)) --text;
    int start = text;
    while (start > 0 && !lineEnd(start - 1)) --start;
    if (start == text || (start == 0 && from > 0) || (tail[start] != 'L' && tail[start] != 'G')) break;
    end = start;
  }
  if (end < got && (end > 0 || from == 0)) SetLength(from + end);
  SeekToEnd();
  // Cut between CR and LF: the line was read back, so it is completed.
  if (end > 0 && tail[end - 1] == '\r') WriteBytes("\n", 1);
}

int CRecoveryFile::Recover() {
  CRecorderLinks& links = RecorderLinks();
  int lines = 0;
  const bool hadContent = GetLength() > 0;
  if (hadContent) {
    SeekToBegin();
    // In test mode too the pilot decides: the file may hold a real flight.
    const int answer = links.AskYesNo(CString(kRecoverQuestion));
    if (answer == IDNO) {
      SetLength(0);
    } else if (answer != IDYES) {
      // Not answered (the program was stopped while it asked): the flight stays in the
      // file, to be offered again at the next start.
      WriteLogLine(L"I: The offer to recover the flight was not answered; Rec.txt is kept.\r\n");
    } else {
      links.ResetFlightData();
      pFixes->Reset();
      int32_t lastTime = 0;
      bool first = true;
      // The lines before the first B record: a header, or the start of one when the flight
      // was cut before its first fix was written.
      BegunHeader header{true, {}};
      int32_t flightDate = 0;
      while (GetState() == kLineOpen || GetState() == kLineReading) {
        const CString line = ReadLine();
        if (GetState() == kLineEof) break;  // a last line without its line end is not used
        if (header.begun) {
          if (!line.IsEmpty() && line.GetAt(0) == L'B')
            header = BegunHeader{};
          else if (header.lines.size() < kMaxHeaderLines)
            header.lines.push_back(line);
        }
        if (line.IsEmpty()) continue;  // damage; what follows may still be intact
        if (++lines % kCountEvery == 0) links.ShowStartupCount(lines);
        if (!TakeRecoveredLine(line, lastTime, first) && flightDate == 0) flightDate = HeaderFlightDate(line);
      }
      links.ShowStartupCount(lines);
      WriteLogLine(L"I: Just recovered %d fixes.\r\n", lines);
      // Behind a B record the header is whole: the flight goes on with B records, even when
      // none of them could be read back. Before one, the next header completes what is there.
      boContinuesRecovered = !header.begun;
      m_begunHeader = std::move(header);
      pFixes->iSoaringEnd = pFixes->iLastFix;
      // The first fix took the device's clock; the flight is named and dated by its own day.
      if (pFixes->iLastFix >= 0 && flightDate != 0) pFixes->tFlightDate = flightDate;
      if (pgWind) pgWind->UpdateCurrentWind();
      EndAtLastRecord();
    }
  }
  links.SelectSerialSource(hadContent);
  return lines;
}

int RecoverInterruptedFlight() {
  if (!pgRecoveryFile) {
    pgRecoveryFile = new CRecoveryFile(sgProgramFolder + L"Rec.txt");
    if (!pgRecoveryFile->Open(CRecoveryFile::kOpenMode, TRUE)) {
      WriteLogLine(L"E: Rec.txt cannot be opened: the flight is not recorded\r\n");
      CString text;
      text.Format(L"pocket*Sorvane cannot open the flight recording file\r\n\r\n'%s'\r\n\r\nThe flight cannot be "
                  L"recorded.",
                  pgRecoveryFile->GetPath().GetString());
      RecorderLinks().ShowError(text);
      pgRecoveryFile->NotOpenedAndTold();
      return 0;
    }
  }
  return pgRecoveryFile->Recover();
}
