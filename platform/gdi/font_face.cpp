#include "gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>

namespace platform::gdi {

namespace {

// One lock for FreeType and every face's glyph cache: the library is not thread-safe,
// and the paint, tile and user-interface threads all draw text.
std::mutex& FontLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

bool FileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FindFile(const char* name) {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("SORVANE_FONT_DIR")) dirs.emplace_back(env);
  dirs.emplace_back("/usr/share/wine/fonts");
  dirs.emplace_back("/usr/share/fonts/truetype/wine");
  dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
  dirs.emplace_back("/usr/share/fonts/dejavu");
  for (const auto& d : dirs) {
    std::string p = d + "/" + name;
    if (FileExists(p)) return p;
  }
  return {};
}

std::wstring Lower(const wchar_t* s) {
  std::wstring out;
  for (; s && *s; ++s) out.push_back(static_cast<wchar_t>(std::towlower(*s)));
  return out;
}

enum class Family { Tahoma, Sans, Mono };

Family FamilyOf(const wchar_t* faceName) {
  const std::wstring f = Lower(faceName);
  if (f.empty() || f == L"tahoma" || f == L"system") return Family::Tahoma;
  if (f.find(L"courier") != std::wstring::npos || f == L"fixedsys" || f == L"terminal" ||
      f == L"lucida console" || f == L"consolas")
    return Family::Mono;
  return Family::Sans;
}

struct Resolved {
  std::string path;
  bool synthBold = false;
  bool synthSlant = false;
  bool squeeze = false;  // a narrow face was asked for and no narrow file was found
};

Resolved Resolve(const wchar_t* faceName, bool bold, bool italic, bool narrow = false) {
  Resolved r;
  r.squeeze = narrow;
  Family fam = FamilyOf(faceName);
  if (fam == Family::Tahoma) {
    r.path = FindFile(bold ? "tahomabd.ttf" : "tahoma.ttf");
    if (r.path.empty() && bold) {
      r.path = FindFile("tahoma.ttf");
      r.synthBold = !r.path.empty();
    }
    if (!r.path.empty()) {
      r.synthSlant = italic;
      return r;
    }
    fam = Family::Sans;  // no Tahoma on this system
  }
  const char* base = fam == Family::Mono ? "DejaVuSansMono" : "DejaVuSans";
  std::string style = bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "";
  if (narrow && fam == Family::Sans) {
    r.path = FindFile(("DejaVuSansCondensed" + style + ".ttf").c_str());
    if (!r.path.empty()) {
      r.squeeze = false;
      return r;
    }
  }
  r.path = FindFile((std::string(base) + style + ".ttf").c_str());
  if (r.path.empty()) {
    r.path = FindFile((std::string(base) + ".ttf").c_str());
    r.synthBold = bold;
    r.synthSlant = italic;
  }
  if (r.path.empty()) r.path = FindFile("DejaVuSans.ttf");
  if (r.path.empty()) r.path = FindFile("tahoma.ttf");
  return r;
}

// Font files stay in memory for the life of the process; faces point into them.
const std::vector<FT_Byte>* FileData(const std::string& path) {
  static auto* files = new std::map<std::string, std::vector<FT_Byte>>;
  auto it = files->find(path);
  if (it != files->end()) return &it->second;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<FT_Byte> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return &files->emplace(path, std::move(data)).first->second;
}

LONG Round(double v) { return static_cast<LONG>(std::lround(v)); }

// Thin and extra-light weights ask for a narrow face (they are the fallback of texts that do
// not fit). DejaVu Sans has a condensed file; Tahoma has none, and its regular outlines are
// drawn squeezed to this share of their width.
constexpr double kCondensedWidth = 0.62;

bool CondensedWeight(LONG weight) { return weight > FW_DONTCARE && weight <= FW_EXTRALIGHT; }

// Pixels set in a few sample glyphs drawn from a file's embedded bitmaps at the given size;
// -1 when the file has no bitmap strike for that size. The caller holds the font lock.
long StrikeInk(const std::string& path, FT_F26Dot6 width, FT_F26Dot6 height) {
  const std::vector<FT_Byte>* data = path.empty() ? nullptr : FileData(path);
  FT_Face face = nullptr;
  if (!data || !Library() ||
      FT_New_Memory_Face(Library(), data->data(), static_cast<FT_Long>(data->size()), 0, &face) != 0)
    return -1;
  long ink = -1;
  if (FT_HAS_FIXED_SIZES(face) && FT_Set_Char_Size(face, width, height, 72, 72) == 0) {
    ink = 0;
    for (const char* c = "HWaemos0"; *c && ink >= 0; ++c) {
      if (FT_Load_Char(face, static_cast<FT_ULong>(*c), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0 ||
          face->glyph->format != FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
        ink = -1;
        break;
      }
      const FT_Bitmap& bm = face->glyph->bitmap;
      for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x) {
          const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
          ink += bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
        }
    }
  }
  FT_Done_Face(face);
  return ink;
}

}  // namespace

std::string FontFileFor(const wchar_t* faceName, bool bold, bool italic) {
  return Resolve(faceName, bold, italic).path;
}

FontFace::~FontFace() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

std::shared_ptr<FontFace> FontFace::For(const LOGFONT& lfIn) {
  LOGFONT lf = lfIn;
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  const bool bold = lf.lfWeight >= FW_SEMIBOLD;
  const bool italic = lf.lfItalic != 0;
  const Resolved res = Resolve(lf.lfFaceName, bold, italic, CondensedWeight(lf.lfWeight));
  const bool condensed = res.squeeze;
  int esc = static_cast<int>(lf.lfEscapement % 3600);
  if (esc < 0) esc += 3600;
  const int quadrant = ((esc + 450) / 900) % 4;
  const LONG height = lf.lfHeight == 0 ? 16 : lf.lfHeight;

  std::lock_guard<std::mutex> g(FontLock());
  static auto* cache = new std::map<std::string, std::shared_ptr<FontFace>>;
  std::string key = res.path + "|" + std::to_string(height) + "|" + std::to_string(bold) + std::to_string(italic) +
                    std::to_string(quadrant) + std::to_string(lf.lfUnderline != 0) + std::to_string(lf.lfStrikeOut != 0) +
                    "|" + std::to_string(lf.lfWeight);
  auto it = cache->find(key);
  if (it != cache->end()) return it->second;

  std::shared_ptr<FontFace> f(new FontFace);
  f->quadrant_ = quadrant;
  f->underline_ = lf.lfUnderline != 0;
  f->strikeOut_ = lf.lfStrikeOut != 0;
  f->emboldenSynth_ = res.synthBold;
  f->slantSynth_ = res.synthSlant;
  f->condensed_ = condensed;
  TEXTMETRIC& tm = f->metrics_;
  tm.tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  tm.tmItalic = italic ? 1 : 0;
  tm.tmUnderlined = f->underline_ ? 1 : 0;
  tm.tmStruckOut = f->strikeOut_ ? 1 : 0;
  tm.tmCharSet = lf.lfCharSet;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;

  const std::vector<FT_Byte>* data = res.path.empty() ? nullptr : FileData(res.path);
  FT_Face face = nullptr;
  if (data && Library() &&
      FT_New_Memory_Face(Library(), data->data(), static_cast<FT_Long>(data->size()), 0, &face) != 0)
    face = nullptr;
  if (!face) {
    // No font at all: text measures as empty cells of the asked height.
    tm.tmHeight = std::abs(height);
    tm.tmAscent = tm.tmHeight * 4 / 5;
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    cache->emplace(key, f);
    return f;
  }
  f->face_ = face;
  const double upem = face->units_per_EM ? face->units_per_EM : 2048;
  double winA = face->ascender, winD = -face->descender;
  double avgWidth = 0;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      winA = os2->usWinAscent;
      winD = os2->usWinDescent;
    }
    avgWidth = os2->xAvgCharWidth;
  }
  double lineGap = 0;
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)))
    lineGap = hhea->Line_Gap - ((winA + winD) - (hhea->Ascender - hhea->Descender));
  const double em = height > 0 ? height * upem / (winA + winD) : -height;
  const double scale = em / upem;
  const double widthScale = condensed ? scale * kCondensedWidth : scale;
  FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(em * (condensed ? kCondensedWidth : 1.0) * 64)),
                   static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
  // The one-bit rendering of the bold face loses its heavier stems and looks like the
  // regular face; an outline widened by about a sixteenth of the size brings them back
  // (widened only, so that the glyphs keep their height in the cell).
  if (bold && !res.synthBold) f->thicken_ = std::max(48L, std::lround(em * 4.0));
  // Embedded bitmaps are the hand-drawn screen glyphs of a size, and are used when they fit the
  // style asked for. They cannot be slanted or widened, though, and some bold files carry at
  // some sizes (or in their outlines) nothing but copies of the regular glyphs: such a bold
  // strike would draw bold text as plain. Those styles are drawn from the outlines.
  if (FT_HAS_FIXED_SIZES(face)) {
    if (res.synthSlant) {
      f->outlinesOnly_ = true;
    } else if (f->thicken_) {
      const FT_F26Dot6 w = face->size->metrics.x_ppem * 64, h = face->size->metrics.y_ppem * 64;
      const long boldInk = StrikeInk(res.path, w, h);
      const long plainInk = StrikeInk(Resolve(lf.lfFaceName, false, false).path, w, h);
      if (boldInk > plainInk && plainInk >= 0) f->thicken_ = 0;  // a bold strike of its own
      else f->outlinesOnly_ = true;
    }
  }
  tm.tmAscent = Round(winA * scale);
  tm.tmDescent = height > 0 ? height - tm.tmAscent : Round(winD * scale);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - Round(em));
  tm.tmExternalLeading = std::max<LONG>(0, Round(lineGap * scale));
  tm.tmAveCharWidth = std::max<LONG>(1, Round(avgWidth * widthScale));
  tm.tmMaxCharWidth = std::max<LONG>(1, Round((face->bbox.xMax - face->bbox.xMin) * widthScale));
  tm.tmPitchAndFamily = FT_IS_FIXED_WIDTH(face) ? FF_MODERN : (FF_SWISS | 0x06);  // variable pitch, TrueType
  f->lineThickness_ = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
  f->underlineOffset_ = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
  f->underlineOffset_ = std::min<int>(f->underlineOffset_, std::max<LONG>(1, tm.tmDescent - f->lineThickness_));
  f->strikeOffset_ = std::max(1, static_cast<int>(tm.tmAscent / 3));
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
    if (os2->yStrikeoutPosition > 0) f->strikeOffset_ = static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
  cache->emplace(key, f);
  return f;
}

const Glyph* FontFace::LoadLocked(wchar_t ch) {
  if (static_cast<unsigned>(ch) < latin_.size() && latin_[static_cast<unsigned>(ch)]) return latin_[static_cast<unsigned>(ch)];
  auto it = glyphs_.find(ch);
  if (it != glyphs_.end()) return it->second.get();
  auto g = std::make_unique<Glyph>();
  if (auto face = static_cast<FT_Face>(face_)) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    // The fonts' own hints widen squeezed glyphs back to their full stems and advances; the
    // light automatic hinting keeps the squeezed widths and still snaps the heights.
    FT_Int32 load = condensed_ ? (FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT) : (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    if (outlinesOnly_) load |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, index, load) == 0) {
      FT_GlyphSlot slot = face->glyph;
      if (emboldenSynth_) FT_GlyphSlot_Embolden(slot);
      if (thicken_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_EmboldenXY(&slot->outline, thicken_, 0);
      if (slantSynth_) FT_GlyphSlot_Oblique(slot);
      g->advance = static_cast<int>((slot->advance.x + 32) >> 6);
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g->left = slot->bitmap_left;
        g->top = slot->bitmap_top;
        g->width = static_cast<int>(bm.width);
        g->height = static_cast<int>(bm.rows);
        g->ink.assign(static_cast<size_t>(g->width) * static_cast<size_t>(g->height), 0);
        for (int y = 0; y < g->height; ++y) {
          const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
          for (int x = 0; x < g->width; ++x) {
            const bool set = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
            g->ink[static_cast<size_t>(y) * static_cast<size_t>(g->width) + static_cast<size_t>(x)] = set ? 1 : 0;
          }
        }
      }
    }
  }
  const Glyph* result = g.get();
  glyphs_.emplace(ch, std::move(g));
  if (static_cast<unsigned>(ch) < latin_.size()) latin_[static_cast<unsigned>(ch)] = result;
  return result;
}

void FontFace::Lookup(const wchar_t* text, int count, std::vector<const Glyph*>& out) {
  out.clear();
  if (!text || count <= 0) return;
  out.reserve(static_cast<size_t>(count));
  std::lock_guard<std::mutex> g(FontLock());
  for (int i = 0; i < count; ++i) out.push_back(LoadLocked(text[i]));
}

int FontFace::Advance(const wchar_t* text, int count) {
  if (!text || count <= 0) return 0;
  int sum = 0;
  std::lock_guard<std::mutex> g(FontLock());
  for (int i = 0; i < count; ++i) sum += LoadLocked(text[i])->advance;
  return sum;
}

}  // namespace platform::gdi
