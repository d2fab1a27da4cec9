#include "PDA/qv_connect/src/app/progress_state.h"

int CProgressState::SetPos(int position) {
  const int range = m_upper - m_lower;
  if (range > 0 && position != range) position %= range;
  m_pos = position;
  m_captionChanged = false;
  if (m_percentInTitle) {
    const int percent = range > 0 ? static_cast<int>(static_cast<long long>(position) * 100 / range) : 0;
    if (percent != m_lastPercent) {
      m_lastPercent = percent;
      m_caption.Format(L"%s [%d%%]", m_title.GetString(), percent);
      m_captionChanged = true;
    }
  }
  return position;
}
