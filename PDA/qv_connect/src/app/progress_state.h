// The numbers behind the progress window: range, step, position and the percentage shown in
// the caption. Kept apart from the window so the position rule can be checked on its own.
//
// Position rule: a position beyond the range wraps around it (drivers that count more units
// than they announced keep the bar moving); a position equal to the range is the end of the
// work and shows a full bar at 100 %, not an empty one.
#pragma once

#include "base/cstring.h"

class CProgressState {
 public:
  explicit CProgressState(const CString& title = L"Progress") : m_title(title) {}

  // Answers the position the bar is to show.
  int SetPos(int position);
  void SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    m_step = 1;
  }
  void SetStep(int step) { m_step = step; }
  void SetPercentInTitle(bool on) { m_percentInTitle = on; }
  void SetTitle(const CString& title) { m_title = title; }
  void Reset() { m_pos = 0; }

  int Pos() const { return m_pos; }
  int Step() const { return m_step; }
  int Lower() const { return m_lower; }
  int Upper() const { return m_upper; }
  const CString& Title() const { return m_title; }
  // The caption after the last SetPos: the title, with "[n%]" once a percentage was written.
  const CString& Caption() const { return m_caption.IsEmpty() ? m_title : m_caption; }
  // True when the last SetPos changed the caption.
  bool CaptionChanged() const { return m_captionChanged; }

 private:
  CString m_title;
  CString m_caption;
  int m_pos = 0;
  int m_lastPercent = 0;
  int m_step = 1;
  int m_upper = 100;
  int m_lower = 0;
  bool m_percentInTitle = true;
  bool m_captionChanged = false;
};
