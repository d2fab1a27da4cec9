// The program's name, version and credits scrolling up over a full-screen picture like film
// credits. A tap in the upper half pauses or resumes the scrolling, one in the lower half
// hides or shows the text; with the text hidden, two taps on the right spots show a second
// picture.
#pragma once
#include "mfc/framework.h"
#include "pocket/map/dib_surface.h"

inline constexpr unsigned kIddAbout = 100;
inline constexpr int IDC_ABOUT_VERSION = 1072;

class CDlgAbout : public CDialog {
 public:
  static constexpr int kTextWidth = 180;
  static constexpr int kTextHeight = 300;
  static constexpr int kHiddenFirst[2] = {48, 94};    // picture point of the first secret tap
  static constexpr int kHiddenSecond[2] = {195, 76};  // and of the second

  CDlgAbout();
  ~CDlgAbout() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  bool Loaded() const { return m_loaded; }
  bool Scrolling() const { return m_scrolling; }
  bool TextShown() const { return m_textShown; }
  bool Marker() const { return m_marker; }
  int TextY() const { return m_textY; }
  // The picture's point (x, y) on the screen, for input scripts.
  POINT PicturePoint(int x, int y) const;

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnPaint() override;
  void OnDestroy() override;

 private:
  bool LoadPicture(const wchar_t* name);
  void DrawTextPage();
  void ShowFrame();

  bool m_loaded = false;
  RECT m_area{};
  POINT m_destination{};
  POINT m_source{};
  SIZE m_size{};
  DibSurface m_picture;  // the decoded picture, our own copy
  DibSurface m_frame;    // picture and text combined
  DibSurface m_text;     // the text page
  int m_textX = 0;
  int m_textY = -9999;
  bool m_scrolling = true;
  bool m_textShown = true;
  bool m_marker = false;
  POINT m_previousTap{-1000, -1000};
};
