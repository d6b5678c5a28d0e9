// Fonts: a face found through fontconfig, rendered with SDL_ttf, glyphs cached as coverage
// bitmaps per code point and blended onto ARGB surfaces.
#include "platform/font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx_kernels.h"
#include "platform/text.h"

namespace plat {
namespace {

// A face file as fontconfig names it.
struct FaceFile {
  std::string path;
  int index = 0;
};

// What every Japanese text of the game needs: kana of both kinds and kanji.
bool HoldsJapanese(TTF_Font* f) {
  return TTF_GlyphIsProvided32(f, 0x3042) && TTF_GlyphIsProvided32(f, 0x30A2) &&
         TTF_GlyphIsProvided32(f, 0x6F22);
}

bool Match(const char* pattern, FaceFile* out) {
  static const bool fcReady = FcInit();
  if (!fcReady) return false;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return false;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* file = nullptr;
  int index = 0;
  bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (found) {
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    out->path = reinterpret_cast<const char*>(file);
    out->index = index;
  }
  FcPatternDestroy(match);
  return found;
}

// The face file for a fontconfig pattern, when it holds Japanese glyphs.
bool JapaneseFace(const char* pattern, FaceFile* out) {
  FaceFile face;
  if (!Match(pattern, &face)) return false;
  TTF_Font* probe = TTF_OpenFontIndex(face.path.c_str(), 16, face.index);
  if (!probe) return false;
  const bool ok = HoldsJapanese(probe);
  TTF_CloseFont(probe);
  if (ok) *out = face;
  return ok;
}

// The Japanese gothic default, looked up once per process.
const FaceFile* DefaultFace() {
  static FaceFile face;
  static const bool found = JapaneseFace("IPAGothic", &face) ||
                            JapaneseFace("sans-serif:lang=ja", &face) ||
                            JapaneseFace(":lang=ja", &face);
  return found ? &face : nullptr;
}

bool Blank(const char* name) {
  if (!name) return true;
  for (; *name; ++name)
    if (*name != ' ') return false;
  return true;
}

void WarnNoFont() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  std::fprintf(stderr,
               "No Japanese gothic font was found, so no text will be drawn. "
               "Install the Debian package fonts-ipafont-gothic.\n");
}


// Text as code points. ASCII passes straight through; the rest goes through the CP932 table.
std::u32string Decode(std::string_view cp932) {
  std::u32string out;
  out.reserve(cp932.size());
  bool ascii = true;
  for (unsigned char c : cp932)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) {
    for (unsigned char c : cp932) out.push_back(c);
    return out;
  }
  // The converter yields well-formed UTF-8.
  const std::string utf8 = Cp932ToUtf8(cp932);
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = utf8[i];
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + n > utf8.size()) break;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n; ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

struct Line {
  size_t begin, end;
};

// Lines broken at CR, LF and CRLF; a break at the very end starts no further line.
std::vector<Line> SplitLines(const std::u32string& text) {
  std::vector<Line> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'\r' && text[i] != U'\n') continue;
    lines.push_back({start, i});
    if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back({start, text.size()});
  return lines;
}

}  // namespace

class Font {
 public:
  // One cached glyph: coverage of its ink box, placed relative to the pen and the line's top.
  struct Glyph {
    int advance = 0;
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint8_t> coverage;
  };

  // Each font holds one start of the font library (which counts them), released
  // with the font, so the library is shut down once the last font is gone.
  ~Font() {
    if (ttf) TTF_CloseFont(ttf);
    if (ttfStarted) TTF_Quit();
  }

  const Glyph& GlyphFor(char32_t cp) {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    Glyph& g = glyphs[cp];
    // Control characters take no room and draw nothing.
    if (!ttf || cp < 0x20 || cp == 0x7F || cp > 0x10FFFF) return g;
    int minX, maxX, minY, maxY, advance;
    if (TTF_GlyphMetrics32(ttf, uint32_t(cp), &minX, &maxX, &minY, &maxY, &advance) == 0)
      g.advance = advance;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(ttf, uint32_t(cp), SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb && SDL_LockSurface(argb) == 0) {
      auto alpha = [&](int px, int py) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            size_t(py) * size_t(argb->pitch));
        return uint8_t(row[px] >> 24);
      };
      int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
      for (int py = 0; py < argb->h; ++py)
        for (int px = 0; px < argb->w; ++px)
          if (alpha(px, py)) {
            x0 = std::min(x0, px);
            x1 = std::max(x1, px);
            y0 = std::min(y0, py);
            y1 = std::max(y1, py);
          }
      if (x1 >= 0) {
        g.x = x0;
        g.y = y0;
        g.w = x1 - x0 + 1;
        g.h = y1 - y0 + 1;
        g.coverage.resize(size_t(g.w) * size_t(g.h));
        for (int py = 0; py < g.h; ++py)
          for (int px = 0; px < g.w; ++px)
            g.coverage[size_t(py) * size_t(g.w) + size_t(px)] = alpha(x0 + px, y0 + py);
      }
      SDL_UnlockSurface(argb);
    }
    if (argb && argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    return g;
  }

  int64_t LineWidth(const std::u32string& text, const Line& line) {
    int64_t w = 0;
    for (size_t i = line.begin; i < line.end; ++i) w += GlyphFor(text[i]).advance;
    return w;
  }

  TTF_Font* ttf = nullptr;
  bool ttfStarted = false;
  int lineHeight = 15;
  std::unordered_map<char32_t, Glyph> glyphs;
};

Font* CreateFont(int height, const char* faceName) {
  Font* font = new Font;
  const int pixels = height > 0 ? height : height < 0 ? -height : 15;
  font->lineHeight = pixels;
  font->ttfStarted = TTF_Init() == 0;
  if (!font->ttfStarted) {
    WarnNoFont();
    return font;
  }
  FaceFile named;
  const FaceFile* face = nullptr;
  if (!Blank(faceName) && JapaneseFace(faceName, &named)) face = &named;
  if (!face) face = DefaultFace();
  if (!face) {
    WarnNoFont();
    return font;
  }
  int size = pixels;
  TTF_Font* ttf = TTF_OpenFontIndex(face->path.c_str(), size, face->index);
  if (!ttf) {
    WarnNoFont();
    return font;
  }
  if (height > 0) {
    // The largest size whose cell (ascent + descent) fits the asked line height.
    while (size > 1 && TTF_FontHeight(ttf) > height) TTF_SetFontSize(ttf, --size);
    while (size < 2 * height && TTF_SetFontSize(ttf, size + 1) == 0 && TTF_FontHeight(ttf) <= height)
      ++size;
    TTF_SetFontSize(ttf, size);
  } else {
    font->lineHeight = std::max(1, TTF_FontHeight(ttf));
  }
  font->ttf = ttf;
  return font;
}

void DestroyFont(Font* font) { delete font; }

bool FontHasFace(const Font* font) { return font && font->ttf; }

int FontLineHeight(const Font* font) { return font ? font->lineHeight : 0; }

void MeasureText(Font* font, std::string_view cp932, int* width, int* height) {
  int64_t w = 0, h = 0;
  if (font) {
    const std::u32string text = Decode(cp932);
    const std::vector<Line> lines = SplitLines(text);
    for (const Line& line : lines) w = std::max(w, font->LineWidth(text, line));
    h = int64_t(lines.size()) * font->lineHeight;
  }
  if (width) *width = int(std::min<int64_t>(w, INT32_MAX));
  if (height) *height = int(std::min<int64_t>(h, INT32_MAX));
}

void DrawText(Font* font, Surface* target, std::string_view cp932, int left, int top, int right,
              int bottom, uint32_t format, uint32_t color) {
  (void)bottom;  // top-aligned and unclipped: the bottom edge places nothing
  if (!font || !font->ttf || !target || (format & kTextMeasure)) return;
  const uint32_t alpha = color >> 24;
  if (alpha == 0 || target->width <= 0 || target->height <= 0) return;
  if (target->pixels.size() < size_t(target->width) * size_t(target->height)) return;
  // Each glyph row is blended over the target with the colour, its alpha times the coverage.
  const auto blendRow = gfx::ActiveKernels().coverageSpan;

  const std::u32string text = Decode(cp932);
  const std::vector<Line> lines = SplitLines(text);
  for (size_t n = 0; n < lines.size(); ++n) {
    const int64_t lineTop = int64_t(top) + int64_t(n) * font->lineHeight;
    if (lineTop >= target->height) break;
    const Line& line = lines[n];
    int64_t pen = left;
    if (format & kTextCentre)
      pen = left + (int64_t(right) - left - font->LineWidth(text, line)) / 2;
    else if (format & kTextRight)
      pen = right - font->LineWidth(text, line);

    for (size_t i = line.begin; i < line.end; ++i) {
      const Font::Glyph& g = font->GlyphFor(text[i]);
      const int64_t gx = pen + g.x, gy = lineTop + g.y;
      pen += g.advance;
      if (g.coverage.empty()) continue;
      const int64_t cx0 = std::max<int64_t>(0, -gx), cy0 = std::max<int64_t>(0, -gy);
      const int64_t cx1 = std::min<int64_t>(g.w, target->width - gx);
      const int64_t cy1 = std::min<int64_t>(g.h, target->height - gy);
      if (cx0 >= cx1) continue;
      for (int64_t py = cy0; py < cy1; ++py) {
        const uint8_t* cov = g.coverage.data() + size_t(py) * size_t(g.w);
        blendRow(target->Row(int(gy + py)) + gx + cx0, cov + cx0, int(cx1 - cx0), color);
      }
    }
  }
}

}  // namespace plat
