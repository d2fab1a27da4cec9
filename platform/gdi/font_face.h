// Fonts: a LOGFONT resolved to a font file, a pixel size and a style, with its metrics and
// a cache of its glyphs rendered in one bit per pixel (FreeType's monochrome mode), as the
// original screen showed them.
//
// Face names map to the files found on this system:
//   Tahoma                          -> Wine's tahoma.ttf / tahomabd.ttf
//   Courier New and other fixed     -> DejaVu Sans Mono
//   Verdana, Arial, MS Sans Serif,
//   any other name                  -> DejaVu Sans (bold, oblique and condensed files when asked)
// A weight of 600 or more picks the bold file (or emboldens); italic picks the oblique file
// (or slants). Embedded bitmaps are used only where they show the style: slanted or widened
// glyphs, and bold sizes whose bold bitmaps are copies of the regular ones, come from the
// outlines. A thin or extra-light weight (1..200) asks for a narrow face: DejaVu Sans
// Condensed for the DejaVu Sans names, the regular outlines squeezed for the others. lfHeight > 0 is the cell height (ascent + descent) in pixels, < 0 the
// character height, 0 a 16-pixel cell. Escapement is honoured in quarter turns.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/gdi_types.h"

namespace platform::gdi {

struct Glyph {
  int advance = 0;  // pixels to the next pen position
  int left = 0;     // bitmap's left edge from the pen position
  int top = 0;      // bitmap's top row above the baseline
  int width = 0;
  int height = 0;
  std::vector<BYTE> ink;  // width x height, 1 = set
};

class FontFace {
 public:
  // The shared face for a font description; never null (falls back to any face found).
  static std::shared_ptr<FontFace> For(const LOGFONT& lf);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const TEXTMETRIC& Metrics() const { return metrics_; }
  int Quadrant() const { return quadrant_; }  // escapement in quarter turns, 0..3
  bool Underline() const { return underline_; }
  bool StrikeOut() const { return strikeOut_; }
  int UnderlineOffset() const { return underlineOffset_; }  // rows below the baseline
  int StrikeOffset() const { return strikeOffset_; }        // rows above the baseline
  int LineThickness() const { return lineThickness_; }
  bool Loaded() const { return face_ != nullptr; }

  // The glyphs of a text, in order. The pointers stay valid as long as the face lives.
  void Lookup(const wchar_t* text, int count, std::vector<const Glyph*>& out);
  // Sum of advances of the first `count` characters.
  int Advance(const wchar_t* text, int count);

 private:
  struct Key;
  FontFace() = default;
  const Glyph* LoadLocked(wchar_t ch);

  void* face_ = nullptr;  // FT_Face
  bool emboldenSynth_ = false;
  long thicken_ = 0;  // extra stroke width in 1/64 pixel for small bold faces
  bool slantSynth_ = false;
  bool condensed_ = false;  // thin weights: outlines squeezed horizontally
  bool outlinesOnly_ = false;  // the file's embedded bitmaps do not show this style
  int quadrant_ = 0;
  bool underline_ = false;
  bool strikeOut_ = false;
  int underlineOffset_ = 1;
  int strikeOffset_ = 3;
  int lineThickness_ = 1;
  TEXTMETRIC metrics_{};
  std::array<const Glyph*, 256> latin_{};
  std::unordered_map<wchar_t, std::unique_ptr<Glyph>> glyphs_;
};

// Path of the font file the face name maps to (for the gallery and tests); empty when none.
std::string FontFileFor(const wchar_t* faceName, bool bold, bool italic);

}  // namespace platform::gdi
