#include "pos_source.h"

#include "flarm.h"
#include "pocket/core/file_helpers.h"
#include "position_peers.h"

std::atomic<int> igSourceWanted[kSourceKinds];
std::atomic<int> igSourceActive[kSourceKinds];
std::atomic<BOOL> bogReplayActive{FALSE};
std::atomic<int> igReplaySpeed{5};
std::atomic<int> igReplayStartSpeed{5};
CPosSource* pgPosSource = nullptr;

CPosSource::CPosSource() {
  for (int kind = 0; kind < kSourceKinds; ++kind) {
    igSourceWanted[kind] = 0;
    igSourceActive[kind] = 0;
  }
}

void CPosSource::SelectSource(int kind, int value) {
  for (int k = 0; k < kSourceKinds; ++k) igSourceWanted[k] = k == kind ? value : 0;
}

BOOL CPosSource::StartReplay(const CString& path) {
  // A pattern would match files it could not open.
  if (path.FindOneOf(L"*?") >= 0 || !PathExists(path, FALSE)) return FALSE;
  CSingleLock lock(&m_lock, TRUE);
  m_replayPath = path;
  SelectSource(kSourceReplay, 1);
  return TRUE;
}

void ResetFlightData() {
  InstalledPositionPeers().ResetFlightData();
  if (pgFlarm != nullptr) {
    CSingleLock lock(&pgFlarm->mutex);
    if (lock.Lock(kFlarmMutexWaitMs)) pgFlarm->Reset();
  }
}
