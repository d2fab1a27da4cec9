// The glide computer's own text entry: a grid of 42 big keys under a one-line text field,
// made for the stylus. Callers preset the text and mode with SetKeyboardInput, open it
// through RunKeyboard and read gKeyboardPreset.text afterwards (empty: nothing entered).
// One instance lives for the whole run, so the double-tap memory carries over from one
// opening to the next.
#pragma once
#include "mfc/framework.h"
#include "pocket/dialogs/keyboard_keys.h"
#include "pocket/dialogs/page_ground.h"

inline constexpr unsigned kIddKeyboard = 168;
inline constexpr int IDC_KEYBOARD_TEXT = 1101;
inline constexpr int IDC_KEYBOARD_DELETE = 3;  // "X" deletes one character; "Esc" on an empty text
inline constexpr int IDC_KEYBOARD_PARTNER = 1111;
inline constexpr int IDC_KEYBOARD_KIND0 = 1004;  // 1004..1007: waypoint kinds 0..3 (search mode)

class CDlgKeyboard : public CGroundDialog {
 public:
  CDlgKeyboard();

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The grid of the current opening, in client pixels.
  const KeyboardGrid& Grid() const { return m_grid; }
  // The screen point at the centre of a key, for input scripts.
  POINT KeyCentre(int column, int row) const;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  void PressAt(CPoint point);
  void InvertOutline();
  void DeleteOne();
  void ReplaceSelection(const CString& text);
  void UpdateDeleteCaption();
  CString FieldText() const;

  CButton m_kindBoxes[4];
  RECT m_kindPictures[4]{};
  KeyboardGrid m_grid;
  RECT m_outline{-1, 0, 0, 0};  // left -1: no key pressed
  int m_pressedColumn = 0;
  int m_pressedRow = 0;
  CString m_previousKey;
  DWORD m_previousTick = 0;
};

extern CDlgKeyboard gDlgKeyboard;

// Makes gDlgKeyboard the keyboard that RunKeyboard opens (done once at program start).
void InstallKeyboardDialog();
