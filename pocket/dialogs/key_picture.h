// The picture of the device's keys that the menus-and-keys editor shows in its key rows and
// its corner row: each key (or screen corner) gets a marker, a box with the title of the
// entry assigned to it and a leader line between them; the selected one is drawn in yellow,
// last, on top. A tap on a marker or its box picks that key.
#pragma once
#include "base/cstring.h"
#include "gdi/cdc.h"
#include "pocket/map/dib_surface.h"

// One callout of a layout table, in picture pixels.
struct KeyCallout {
  int anchorX, anchorY;  // centre of the marker
  int shape;             // 0 ellipse, 1 rectangle
  int spare;
  int boxX, boxY;        // reference point of the box
  int halfWidth, halfHeight;  // of the box as last drawn; -1 before (the box cannot be hit)
  int placement;         // 0 centred on the point, 1 left of it, 2 right of it
  int leader;            // 0 straight, 1 elbow on the marker's left, 2 on its right
  int keyCode;           // what a tap on the key posts (keys only)
};

inline constexpr int kKeyCallouts = 9;
inline constexpr int kCornerCallouts = 4;
inline constexpr int kCornerRow = 6;
extern KeyCallout gKeyCallouts[kKeyCallouts];
extern KeyCallout gCornerCallouts[kCornerCallouts];

// Rows 1, 3 and 5 of the assignment are keys pressed once, twice and three times; 6 the
// screen corners. In rows 3 and 5 the navigation keys (cells 1, 3, 5, 7) take no entry.
bool IsKeyPictureRow(int row);
bool IsNavigationKeySkipped(int row, int cell);

class CKeyPicture {
 public:
  CKeyPicture() = default;
  ~CKeyPicture();
  CKeyPicture(const CKeyPicture&) = delete;
  CKeyPicture& operator=(const CKeyPicture&) = delete;

  // Loads the picture once (under the decode lock) and places it in `area`: centred across,
  // at the bottom; cropped in the middle or to its lower part when the area is smaller.
  bool Place(const RECT& area);
  // Draws the picture and every callout of the row, the selected cell last.
  void Draw(CDC& dc, int row, int selected);
  // The cell whose marker or box holds `point` (client pixels); -1 for none, and for a
  // navigation key of rows 3 and 5.
  int HitTest(int row, POINT point) const;

  bool Loaded() const { return m_picture.hBitmap != nullptr; }
  POINT Origin() const { return m_origin; }

 private:
  void DrawCallout(CDC& dc, int row, int cell, bool selected);

  DibSurface m_picture;
  CString m_loadedName;
  RECT m_area{};
  POINT m_destination{};
  POINT m_source{};
  SIZE m_size{};
  POINT m_origin{};  // client position of the picture's pixel 0, 0
};

// The box a callout occupies for its stored half sizes, in picture pixels.
RECT CalloutBox(const KeyCallout& callout);
