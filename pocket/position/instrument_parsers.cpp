// Parsers of the flight computers' own sentences.
//
//   PQMC   1 subtype:
//            PDA1   2 altitude offset m, 3 vario m/s, 4 wind direction deg, 5 wind speed
//                   km/h, 6 wind confidence %
//            SET    2 QNH hPa
//            POLAR  2-4 coefficients a, b, c
//   w      1 wind direction deg (where it blows to), 2 wind speed 0.01 m/s, 6 QNH hPa,
//          7 airspeed cm/s, 8 vario and 9 averager (0.1 kn, offset 200), 11 MacCready
//          0.1 kn, 13 bugs %
//   PBB50  1 airspeed kn, 2 vario kn, 3 MacCready kn, 5 bugs %, 6 ballast (mass factor),
//          9 altitude ft
#include <cfloat>

#include "pocket/core/atmosphere.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "thread_pos.h"

// The settings file keeps them, so a polar taken from the instrument flies again after a
// restart before the instrument sends it anew.
double& gInstrumentPolarA = gFlightComputerPolar[0];
double& gInstrumentPolarB = gFlightComputerPolar[1];
double& gInstrumentPolarC = gFlightComputerPolar[2];

namespace {

constexpr double kKnotsPerMs = 3600.0 / 1852.0;
constexpr double kFeetPerMetre = 3.28;
constexpr double kMaxPlausibleAirspeed = 350;  // km/h
// The QNH that instruments may set, both ends open.
constexpr double kMinQnh = 900;
constexpr double kMaxQnh = 1100;

bool Has(uint32_t flag) { return (igInputFlags & flag) != 0; }
bool QnhPlausible(double hPa) { return hPa > kMinQnh && hPa < kMaxQnh; }

}  // namespace

BOOL CThreadPos::ParsePQMC(const CString& text) {
  CNmeaFields f;
  f.Begin(text.Str());
  const std::wstring_view subtype = f.Next(1);
  if (FieldIs(subtype, L"PDA1")) {
    const double offset = FieldDouble(f.Next());
    m_record.baroAltitude = short(TruncateToInt(PressureToAltitude(m_peers->GetQnh()) + offset));
    const std::wstring_view vario = f.Next();
    m_record.vario = Has(kInputVario) ? float(FieldDouble(vario)) : FLT_MAX;
    const std::wstring_view direction = f.Next();
    const std::wstring_view speed = f.Next();
    const std::wstring_view confidence = f.Next();
    if (Has(kInputWind) && !direction.empty() && FieldLong(confidence) >= igWindConfidence)
      m_peers->AddWindSample(float(FieldLong(speed)), float(FieldDouble(direction) / kRadToDeg));
    return TRUE;
  }
  if (FieldIs(subtype, L"SET")) {
    // Only a plausible QNH may replace the pilot's; the other instrument sentences keep
    // to the same range.
    const double qnh = FieldDouble(f.Next());
    if (QnhPlausible(qnh)) m_peers->SetQnh(float(qnh));
    return FALSE;
  }
  if (FieldIs(subtype, L"POLAR")) {
    gInstrumentPolarA = FieldDouble(f.Next());
    gInstrumentPolarB = FieldDouble(f.Next());
    gInstrumentPolarC = FieldDouble(f.Next());
    m_peers->SetInstrumentPolarTime(m_peers->CurrentTime());
    if (Has(kInputPolar)) m_peers->SetPolarFromCoefficients(gInstrumentPolarA, gInstrumentPolarB, gInstrumentPolarC);
    return FALSE;
  }
  return FALSE;
}

BOOL CThreadPos::ParseW(const CString& text) {
  CNmeaFields f;
  f.Begin(text.Str());
  const std::wstring_view direction = f.Next(1);
  const std::wstring_view windSpeed = f.Next();
  if (Has(kInputWind)) {
    const double speed = FieldDouble(windSpeed) * 0.36;
    // The instrument gives the direction the wind blows to.
    if (speed > 0) m_peers->AddWindSample(float(speed), float(FieldDouble(direction) / kRadToDeg + kPi));
  }
  const double qnh = FieldDouble(f.Next(3));
  if (Has(kInputQnh) && QnhPlausible(qnh)) {
    m_peers->SetQnh(float(qnh));
    m_peers->SetThumbValue(PeerThumb::Qnh, qnh);
  }
  const double airspeed = FieldDouble(f.Next()) * 0.036;
  if (airspeed > 0 && airspeed < kMaxPlausibleAirspeed) {
    m_peers->SetTrueAirspeed(float(airspeed));
    m_peers->SetThumbValue(PeerThumb::Tas, airspeed);
  }
  const double vario = FieldDouble(f.Next());
  m_record.vario = Has(kInputVario) ? float((vario - 200) * 0.1 / kKnotsPerMs) : FLT_MAX;
  const double averager = FieldDouble(f.Next());
  m_record.averager = Has(kInputAverager) ? float((averager - 200) * 0.1 / kKnotsPerMs) : -1.0f;
  const double macCready = FieldDouble(f.Next(1));
  if (Has(kInputMacCready) && !bogOptimiseMcForGoal) {
    const double mc = macCready * 0.1 / kKnotsPerMs;
    m_peers->SetMacCready(float(mc));
    m_peers->SetThumbValue(PeerThumb::MacCready, mc);
  }
  const int bugs = int(FieldLong(f.Next(1)));
  if (Has(kInputBugs) && bugs != m_peers->GetBugs()) {
    m_peers->SetBugs(bugs);
    m_peers->RecalculatePolar();
  }
  return TRUE;
}

BOOL CThreadPos::ParsePBB50(const CString& text) {
  CNmeaFields f;
  f.Begin(text.Str());
  const double airspeed = FieldDouble(f.Next(1)) * 1.852;
  if (airspeed > 0 && airspeed < kMaxPlausibleAirspeed) {
    m_peers->SetTrueAirspeed(float(airspeed));
    m_peers->SetThumbValue(PeerThumb::Tas, airspeed);
  }
  const double vario = FieldDouble(f.Next());
  m_record.vario = Has(kInputVario) ? float(vario / kKnotsPerMs) : FLT_MAX;
  const double macCready = FieldDouble(f.Next());
  if (Has(kInputMacCready) && !bogOptimiseMcForGoal) {
    const double mc = macCready / kKnotsPerMs;
    m_peers->SetMacCready(float(mc));
    m_peers->SetThumbValue(PeerThumb::MacCready, mc);
  }
  const int bugs = int(FieldLong(f.Next(1)));
  if (Has(kInputBugs) && bugs != m_peers->GetBugs()) {
    m_peers->SetBugs(bugs);
    m_peers->RecalculatePolar();
  }
  const double ballast = FieldDouble(f.Next());
  if (Has(kInputBallast)) {
    const float mass = float(m_peers->GetReferenceMass() * ballast);
    if (mass != m_peers->GetTakeOffMass()) {
      m_peers->SetTakeOffMass(mass);
      m_peers->RecalculatePolar();
    }
  }
  const std::wstring_view altitude = f.Next(2);
  if (!altitude.empty() && Has(kInputB50Altitude))
    m_record.baroAltitude = short(TruncateToInt(double(FieldLong(altitude)) / kFeetPerMetre));
  else
    m_record.baroAltitude = kNoBaroAltitudeB50;
  return TRUE;
}
