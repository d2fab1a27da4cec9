/*
 * Connects the position layer to the rest of the program through four adapter objects, which
 * InstallPositionLinks registers by address. Calls from the parsers, the fix store, the index
 * users and the recorder are forwarded to the global fix store, polar, tiles, optimisations, info
 * boxes and serial source. Where such an object is reached through a pointer that may be null, an
 * update is dropped and a query returns a fallback value. Shared data are guarded by the
 * position-source, tiles and optimisation locks, taken in that order when flight data are reset. A
 * replay named at start-up is also begun here, under the position-source lock.
 */
#include "pocket/app/position_links.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/wide_format.h"
#include "pocket/app/app_links.h"
#include "pocket/app/startup_links.h"
#include "pocket/app/view_commands.h"
#include "pocket/app/view_links.h"
#include "pocket/app/worker_threads.h"
#include "pocket/core/checklist.h"
#include "pocket/core/core_messages.h"
#include "pocket/dialogs/dialog_ids.h"
#include "pocket/dialogs/dlg_checklist.h"
#include "pocket/dialogs/dlg_progress.h"
#include "pocket/core/log_file.h"
#include "pocket/core/main_window.h"
#include "ui/message_box.h"
#include "pocket/flight/opti_fix_source.h"
#include "pocket/flight/opti_lock.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/task_completion.h"
#include "pocket/flight/thermal_store.h"
#include "pocket/flight/wind_store.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_kinds.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/infobox/thumbs.h"
#include "pocket/map/alt_radar.h"
#include "pocket/map/display.h"
#include "pocket/map/projections.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"
#include "pocket/position/fix_index_users.h"
#include "pocket/position/fix_store_links.h"
#include "pocket/position/fixes.h"
#include "pocket/position/flarm.h"
#include "pocket/position/flight_date.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/position_peers.h"
#include "pocket/position/recorder_links.h"
#include "pocket/position/serial_comm.h"
#include "pocket/position/thread_pos.h"
#include "pocket/position/thread_serial.h"

namespace {

constexpr int kOptiRows = 5;

// Null while there is no display, so callers test the result before they use the box.
CThumb* Box(ThumbType type) { return pgDisplay != nullptr ? pgDisplay->GetThumb(type) : nullptr; }

// Forgets everything derived from the flight so far. The caller holds the position-source
// lock; the tiles lock and then the optimisation lock keep the readers out meanwhile.
void ResetAllFlightData() {
  CSingleLock tiles(&gTilesLock, TRUE);
  CSingleLock opti(&gOptiLock, TRUE);
  if (pgOptimizations != nullptr)
    for (int row = 0; row < kOptiRows; ++row) pgOptimizations->Reoptimise(row);
  // The store is emptied before the tiles are invalidated, so a tile drawn anew starts from the
  // empty store and not from the old track.
  gFixes.Reset();
  if (pgTiles != nullptr) {
    pgTiles->InvalidateLayer(1, 0, -1);
    pgTiles->InvalidateLayer(1, 1, -1);
    pgTiles->Invalidate(2);
  }
  if (pgOptimizations != nullptr) {
    pgOptimizations->Reset();
    pgOptimizations->ResetSprint();
  }
  if (pgWind != nullptr) pgWind->Reset();
  if (pgThermal != nullptr) pgThermal->Reset();
  if (pgTaskCompletion != nullptr) pgTaskCompletion->Reset();
}

class CAppPositionPeers final : public IPositionPeers {
 public:
  // iLastFix is an index, so a last index of 9 means ten fixes.
  int FixCount() override { return gFixes.iLastFix + 1; }
  // lTimeLast counts from the first fix, and the remainder brings a flight past midnight back into
  // the day: 86000 + 1000 = 87000 s gives 600, which is 00:10.
  int CurrentTime() override { return (gFixes.lTimeFirst + gFixes.lTimeLast) % 86400; }
  float GetQnh() override { return gFixes.fQnh; }
  void SetQnh(float hPa) override { gFixes.fQnh = hPa; }
  void SetFlightDate(int day, int month, int year) override { gFixes.tFlightDate = FlightDateFrom(day, month, year); }
  void AddFirstFix(int time, double lat, double lon, short baro, short gps) override {
    gFixes.AddFirstFix(time, lat, lon, baro, gps);
  }
  int AddFix(int time, double lat, double lon, short baro, short gps, float groundSpeed, float track, float averager,
             float vario) override {
    return gFixes.AddFix(time, lat, lon, baro, gps, groundSpeed, track, averager, vario);
  }
  void ResetFlightData() override { ResetAllFlightData(); }
  void DisarmGearWarning() override { gFixes.bGearArmed = 0; }
  void ReoptimiseAll() override {
    // Held over the whole loop, so that a thread waiting for this lock does not find some rows
    // restarted and others not.
    CSingleLock opti(&gOptiLock, TRUE);
    if (pgOptimizations != nullptr)
      for (int row = 0; row < kOptiRows; ++row) pgOptimizations->Reoptimise(row);
  }
  void UpdateReachable() override {
    // Not forced: far waypoints are refreshed less often, which keeps each step short.
    if (pgPolar != nullptr) pgPolar->UpdateReachable(FALSE);
  }
  void AddWindSample(float speedKmh, float directionRad) override {
    if (pgWind != nullptr) pgWind->AddSample(speedKmh, directionRad);
  }
  void SetPolarFromCoefficients(double a, double b, double c) override {
    if (pgPolar != nullptr) pgPolar->SetFromCoefficients(a, b, c);
  }
  void SetInstrumentPolarTime(int time) override {
    if (pgPolar != nullptr) pgPolar->lInstrumentPolarTime = time;
  }
  void SetTrueAirspeed(float kmh) override { SetBoxValue(ThumbTAS, kmh); }
  // The box is updated even without a polar, so the pilot still sees the value that came in.
  void SetMacCready(float ms) override {
    if (pgPolar != nullptr) pgPolar->SetMacCready(ms);
    SetBoxValue(ThumbMC, ms);
  }
  int GetBugs() override { return pgPolar != nullptr ? pgPolar->iBugs : 0; }
  // Stores the value only. As with SetTakeOffMass, the polar's figures follow with
  // RecalculatePolar, so a caller can change both and recalculate once.
  void SetBugs(int percent) override {
    if (pgPolar != nullptr) pgPolar->iBugs = percent;
  }
  float GetReferenceMass() override { return pgPolar != nullptr ? pgPolar->sDesc.mass : 0; }
  float GetTakeOffMass() override { return pgPolar != nullptr ? pgPolar->fTakeOffMass : 0; }
  void SetTakeOffMass(float kg) override {
    if (pgPolar != nullptr) pgPolar->fTakeOffMass = kg;
  }
  void RecalculatePolar() override {
    if (pgPolar != nullptr) pgPolar->Recalculate();
  }
  void SetThumbValue(PeerThumb thumb, double value) override {
    // Whatever is neither Qnh nor Tas goes to the MacCready box, so a new PeerThumb value needs
    // its own branch here.
    const ThumbType type = thumb == PeerThumb::Qnh ? ThumbQNH : thumb == PeerThumb::Tas ? ThumbTAS : ThumbMC;
    SetBoxValue(type, static_cast<float>(value));
  }
  void SetFlarmThumbField(int field, float value) override {
    if (CThumb* box = Box(ThumbFlarm)) box->SetField(field, value);
  }
  void RefreshTimeThumb() override {
    if (CThumb* box = Box(ThumbTimeGPS)) box->Refresh();
  }
  void SetThumbsMode(int mode) override {
    if (pgDisplay != nullptr) pgDisplay->SetThumbsMode(mode);
  }
  void ShowPdaTitle() override {
    // The cast relies on the box of type ThumbTimeGPS being a CThumbTimeGPS. A null box stays null
    // through the cast and is skipped.
    if (auto* box = static_cast<CThumbTimeGPS*>(Box(ThumbTimeGPS))) box->ShowPdaTitle();
  }
  void SetAltitudeTitle(const CString& title) override {
    if (CThumb* box = Box(ThumbAlt)) box->SetTitle(title);
  }
  void LatLonToPixel(int projection, double lat, double lon, double& x, double& y) override {
    // The projection writes floats, so the doubles handed back carry no more than float precision.
    float fx = 0, fy = 0;
    gProjections.LatLonToPixel(projection, lat, lon, fx, fy);
    x = fx;
    y = fy;
  }
  void PixelsPerRadian(int projection, double& fx, double& fy) override {
    fx = gProjections.Get(projection).dScaleX;
    fy = gProjections.Get(projection).dScaleY;
  }

 private:
  static void SetBoxValue(ThumbType type, float value) {
    if (CThumb* box = Box(type)) box->SetValue(value);
  }
};

// Maps the fix store's own box names to the info-box types. The switch has no default, which lets
// a compiler warn when a new FixThumb lacks a case.
ThumbType ThumbOf(FixThumb thumb) {
  switch (thumb) {
    case FixThumb::Alt: return ThumbAlt;
    case FixThumb::AltBaro: return ThumbAltBaro;
    case FixThumb::AltGps: return ThumbAltGPS;
    case FixThumb::AltRadar: return ThumbAltRadar;
    case FixThumb::Gs: return ThumbGS;
    case FixThumb::Track: return ThumbTrack;
    case FixThumb::LD: return ThumbLD;
    case FixThumb::Averager: return ThumbAverager;
    case FixThumb::WindNumeric: return ThumbWindNumeric;
    case FixThumb::WindGraphic: return ThumbWindGraphic;
    case FixThumb::TC: return ThumbTC;
    case FixThumb::Goal: return ThumbGoal;
    case FixThumb::Goal2: return ThumbGoal2;
    case FixThumb::NextWP: return ThumbNextWP;
    case FixThumb::Quennet: return ThumbQuennet;
    case FixThumb::VOR: return ThumbVOR;
    case FixThumb::ETA: return ThumbETA;
  }
  // Reached only for a value outside the enumeration; it would address the ground-speed box.
  return ThumbGS;
}

class CAppFixStoreLinks final : public CFixStoreLinks {
 public:
  void LatLonToPixel(int projection, double lat, double lon, float& x, float& y) override {
    gProjections.LatLonToPixel(projection, lat, lon, x, y);
  }
  // A fix is drawn at a level when it lands on another pixel than its predecessor on
  // either map screen: the larger zoom factor of the two decides.
  double ZoomScale(int level) override { return std::max(GetZoomFactor(0, level), GetZoomFactor(1, level)); }
  int TerrainElevation(float lat, float lon) override {
    // Without the terrain module the answer is kNoElevation, so the fix store can tell a missing
    // elevation from sea level.
    return pgAltRadar != nullptr ? pgAltRadar->GetElevation(lat, lon) : kNoElevation;
  }
  // A bare lock without a guard object: the caller must match it with UnlockTiles on every path,
  // or the other users of the tiles stay blocked.
  void LockTiles() override { gTilesLock.Lock(); }
  void UnlockTiles() override { gTilesLock.Unlock(); }
  // Takes no lock itself. It drops the same two layers as the full reset but leaves the profile
  // tiles alone.
  void InvalidateTrackLayers() override {
    if (pgTiles == nullptr) return;
    pgTiles->InvalidateLayer(1, 0, -1);
    pgTiles->InvalidateLayer(1, 1, -1);
  }
  // The map tiles draw their track anew after a thinning (InvalidateTrackLayers); the
  // profile tiles go on from their newest fix, which keeps its place through the thinning.
  void MarkReferencedFixes(CFixes& fixes) override {
    if (pgTiles != nullptr) pgTiles->MarkReferencedFixes(fixes);
  }
  void RemapFixIndices(const CFixes& fixes) override {
    if (pgTiles != nullptr) pgTiles->RemapFixIndices(fixes);
  }
  void ProjectCurrentPosition() override {
    if (pgDisplay != nullptr) pgDisplay->ProjectCurrentPosition();
  }
  void UpdateProfileAxes() override {
    if (pgDisplay != nullptr) pgDisplay->UpdateProfileAxes();
  }
  // Without a display no task can be under edit, so the answer is false.
  bool TaskEditing() override { return pgDisplay != nullptr && pgDisplay->cTaskEditMode != 0; }
  bool GoalBoxesPlaced() override { return CurrentLayout().iGoalPlaced != 0; }
  bool QuennetBoxPlaced() override { return CurrentLayout().iQuennetPlaced != 0; }
  void Refresh(FixThumb thumb) override {
    if (CThumb* box = Box(ThumbOf(thumb))) box->Refresh();
  }
  int GetState(FixThumb thumb) override {
    CThumb* box = Box(ThumbOf(thumb));
    // A missing box reports state 0, which a caller cannot tell from a box that really is in state
    // 0.
    return box != nullptr ? box->GetState() : 0;
  }
  void SetState(FixThumb thumb, int state) override {
    if (CThumb* box = Box(ThumbOf(thumb))) box->SetState(state);
  }
  void SetValue(FixThumb thumb, float value) override {
    if (CThumb* box = Box(ThumbOf(thumb))) box->SetValue(value);
  }
  void SetField(FixThumb thumb, int field, float value) override {
    if (CThumb* box = Box(ThumbOf(thumb))) box->SetField(field, value);
  }
  bool IsShown(FixThumb thumb) override {
    CThumb* box = Box(ThumbOf(thumb));
    return box != nullptr && box->iShown != 0;
  }
  // Validity comes from the position thread's current record; before that thread object exists,
  // neither altitude counts as valid.
  bool BaroValid() override { return pgThreadPos != nullptr && pgThreadPos->Record().baroAltitudeValid; }
  bool GpsValid() override { return pgThreadPos != nullptr && pgThreadPos->Record().gpsAltitudeValid; }
  int RecordTimeOfDay() override { return pgThreadPos != nullptr ? pgThreadPos->Record().time : 0; }
  int PortStatus() override { return igPortStatus; }
  // The fallback -2 is returned when there is no checklist object at all.
  int PendingChecklist() override { return pgChecklist != nullptr ? pgChecklist->iPending : -2; }
  void SetPendingChecklist(int checklist) override {
    if (pgChecklist != nullptr) pgChecklist->iPending = checklist;
  }
  int SelectedChecklist() override { return igChecklistAuto; }
  int GearDownChecklist() override { return igChecklistGearDown; }
  bool ChecklistOpen() override { return bogChecklistOpen; }
  bool ReplayActive() override { return bogReplayActive; }
  // The program has no setting for the altitude in use: the barometric altitude, the GPS
  // altitude where no barometric one comes.
  int AltitudeSource() override { return 0; }

 private:
  // The layout index is a setting and may lie outside the table. An index below 0 or from
  // kThumbLayoutCount upwards uses layout 0 instead of reading past the array.
  static CThumbs& CurrentLayout() {
    const int layout = igThumbLayoutInUse >= 0 && igThumbLayoutInUse < kThumbLayoutCount ? igThumbLayoutInUse : 0;
    return gThumbs[layout];
  }
};

// The optimisation rows and the task checker hold fix indices.
class CAppFixIndexUsers final : public IFixIndexUsers {
 public:
  void ClearRoutes() override {
    if (pgOptimizations != nullptr) pgOptimizations->ClearRoutes();
  }
  void ResetTaskCompletion() override {
    if (pgTaskCompletion != nullptr) pgTaskCompletion->Reset();
  }
  // Rows and task checker are handled as a pair here and in RemapFixIndices. If one were left out,
  // its indices would point at other fixes once the store had been thinned.
  void MarkUsedFixes(CFixes& /*fixes*/) override {
    if (pgOptimizations != nullptr) pgOptimizations->MarkUsedFixes();
    if (pgTaskCompletion != nullptr) pgTaskCompletion->MarkUsedFix();
  }
  void RemapFixIndices(const CFixes& /*fixes*/) override {
    if (pgOptimizations != nullptr) pgOptimizations->RemapFixIndices();
    if (pgTaskCompletion != nullptr) pgTaskCompletion->RemapFixIndex();
  }
  // Asked at QUIT once the worker threads are stopped: the row first takes the fixes the
  // optimisation thread had not reached (a long flight restored just before QUIT).
  float FreeDistance() override {
    // Without optimisations there is no route, and the distance is 0.
    if (pgOptimizations == nullptr) return 0;
    CSingleLock opti(&gOptiLock, TRUE);
    // Row 0 catches up to the end of the soaring part. The loop also stops when AddFix returns
    // false, so a row that can go no further does not keep the program from ending. The lock is
    // held throughout.
    while (pgOptimizations->aiLastFix[0] < gFixes.iSoaringEnd && pgOptimizations->AddFix(0)) {
    }
    return pgOptimizations->aRoute[0].fDistance;
  }
};

class CAppRecorderLinks final : public CRecorderLinks {
 public:
  int AskYesNo(const CString& text) override {
    return MessageBox(pgMainWnd, text.GetString(), nullptr, MB_YESNO | MB_ICONQUESTION);
  }
  void ShowError(const CString& text) override { MessageBox(pgMainWnd, text.GetString(), nullptr, MB_OK | MB_ICONERROR); }
  void TellPilot(const CString& text) override { TellPilotLater(text); }
  // The leading :: picks the global function; without it the method would call itself without end.
  void StopWorkerThreads() override { ::StopWorkerThreads(); }
  // As for the peers' reset, the caller must already hold the position-source lock.
  void ResetFlightData() override { ResetAllFlightData(); }
  void SelectSerialSource(bool keepRecovered) override {
    if (pgPosSource == nullptr) return;
    CSingleLock lock(&pgPosSource->m_lock, TRUE);
    // Cleared before the source is selected and under the same lock, so that starting the serial
    // input does not throw away the recovered flight. When keepRecovered is false the flag stays
    // as it is.
    if (keepRecovered) pgPosSource->m_resetOnSerialStart = FALSE;
    pgPosSource->SelectSource(0, 1);
  }
  // The fourth row of the start-up window counts the restored fixes.
  void ShowStartupCount(int lines) override { SetStartupCount(StartupCountWindow(), 3, lines); }

  // The progress window over the main window while the IGC file is written: the bar moves
  // for about a second, so the pilot sees that the flight is being stored. Without the
  // window the file is written all the same, and without the pauses.
  void BeginSaveProgress() override {
    auto window = std::make_unique<CDlgProgress>(AfxGetMainWnd());
    // On failure the local pointer frees the window object and m_progress stays empty, which makes
    // SetSaveProgress return without its pause.
    if (window->Create() != 1) return;
    window->CenterWindow();
    window->SetDlgItemText(IDC_PROGRESS_TEXT, L"Writing IGC file...");
    // Paints the window at once, since the writing that follows may keep the message loop from
    // doing so.
    window->UpdateWindow();
    // Handed over only when the window is complete; from here on the member owns it until
    // EndSaveProgress.
    m_progress = std::move(window);
  }
  void SetSaveProgress(int percent) override {
    if (!m_progress) return;
    m_progress->SetPos(percent);
    // The pause comes after the bar has moved, so each step stays visible; ten steps take about
    // one second.
    ViewLinks().Wait(kProgressStepMs);
  }
  // Destroys the window, and does nothing when none was created.
  void EndSaveProgress() override { m_progress.reset(); }

 private:
  static constexpr DWORD kProgressStepMs = 100;
  std::unique_ptr<CDlgProgress> m_progress;
};

// The four adapters live at file scope because the position layer keeps their addresses after
// registration.
CAppPositionPeers gAppPositionPeers;
CAppFixStoreLinks gAppFixStoreLinks;
CAppFixIndexUsers gAppFixIndexUsers;
CAppRecorderLinks gAppRecorderLinks;

}  // namespace

CString sgStartupReplay;

void StartStartupReplay() {
  // An empty name means that no replay was asked for. The source must exist already, as its lock
  // is taken next.
  if (sgStartupReplay.IsEmpty() || pgPosSource == nullptr) return;
  // StartReplay changes the source, so it runs under the lock that SelectSerialSource also takes.
  CSingleLock lock(&pgPosSource->m_lock, TRUE);
  if (!pgPosSource->StartReplay(sgStartupReplay)) {
    // The cast passes a plain character pointer, as a variable argument list cannot convert the
    // string object itself.
    WriteLogLine(L"E: Replay file %s cannot be replayed.\r\n", (LPCTSTR)sgStartupReplay);
    // Whoever named the file on the command line learns it there, not only from the log.
    std::fputs(platform::FormatNarrow("pSorvane: replay file %S cannot be replayed\n", (LPCTSTR)sgStartupReplay).c_str(),
               stderr);
  }
}

// Only stores addresses, so it may run before the polar, display or tiles are created; the
// adapters look up those pointers at each call.
void InstallPositionLinks() {
  pgPositionPeers = &gAppPositionPeers;
  SetFixStoreLinks(&gAppFixStoreLinks);
  SetFixIndexUsers(&gAppFixIndexUsers);
  SetRecorderLinks(&gAppRecorderLinks);
  SetOptiFixSource(&gFixes);
}
