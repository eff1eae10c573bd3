/*
 * Finds a bold font file through fontconfig, opens it at each pixel size asked for, and lays texts
 * out by its measurements. Fonts::open() has to succeed before at() can give a font; without one,
 * widths are 0 and a line is as high as the pixel size. fitText() wraps and measures at falling
 * sizes until the text fits, and the sizes it tries stay open in Fonts.
 */
#include "render3d/text_fit.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sw::view {

// Looked up in a fontconfig configuration of its own that is freed again: the process's shared
// one (cairo's) is left as it is.
std::string findFont() {
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    // The string belongs to `match`, so it is copied before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

Fonts::~Fonts() {
  // The fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last.
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttf_) TTF_Quit();
}

bool Fonts::open(std::string* error) {
  path_ = findFont();
  if (path_.empty()) {
    if (error) *error = "no font found (fontconfig has no DejaVu Sans): texts are left out";
    return false;
  }
  if (TTF_Init() != 0) {
    if (error) *error = std::string("the font renderer failed: ") + TTF_GetError();
    return false;
  }
  ttf_ = true;
  return true;
}

TTF_Font* Fonts::at(int pixels) {
  pixels = std::clamp(pixels, 6, 300);
  if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
  TTF_Font* f = ttf_ ? TTF_OpenFont(path_.c_str(), pixels) : nullptr;
  // A failure is kept as null too, so that size is not tried again, even if open() succeeds later.
  fonts_[pixels] = f;
  return f;
}

int Fonts::width(const std::string& line, int pixels) {
  TTF_Font* f = at(pixels);
  int w = 0, h = 0;
  if (!f || line.empty() || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

int Fonts::lineSkip(int pixels) {
  TTF_Font* f = at(pixels);
  return f ? TTF_FontLineSkip(f) : pixels;
}

namespace {

std::vector<std::string> words(const std::string& paragraph) {
  std::vector<std::string> out;
  std::istringstream in(paragraph);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Greedy wrapping: as many words on a line as fit `limit` (0: no limit); a word longer than
// the limit stands on its own line.
std::vector<std::string> wrap(Fonts& fonts, const std::string& text, int pixels, int limit) {
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    std::string line;
    for (const std::string& w : words(paragraph)) {
      const std::string longer = line.empty() ? w : line + " " + w;
      // The test for an empty line keeps an overlong word from leaving a blank line above it.
      if (!line.empty() && limit > 0 && fonts.width(longer, pixels) > limit) {
        lines.push_back(line);
        line = w;
      } else {
        line = longer;
      }
    }
    // Pushed even when empty, so a blank line in the text keeps its height.
    lines.push_back(line);
  }
  if (lines.empty()) lines.push_back("");
  return lines;
}

}  // namespace

FittedText fitText(Fonts& fonts, const std::string& text, int pixels, float boxWidth, float boxHeight) {
  pixels = std::clamp(pixels, 6, 300);
  // Asked for 40, sizes 40 down to 16 are tried; asked for 10, the floor is 6, not 4.
  const int smallest = std::max(6, int(std::floor(pixels * kSmallestShare)));
  const int limitW = boxWidth > 0 ? int(std::floor(boxWidth)) : 0;
  const int limitH = boxHeight > 0 ? int(std::floor(boxHeight)) : 0;
  FittedText t;
  for (int px = pixels; px >= smallest; --px) {
    t.pixels = px;
    t.lines = wrap(fonts, text, px, limitW);
    t.width = 0;
    for (const std::string& l : t.lines) t.width = std::max(t.width, fonts.width(l, px));
    // The last line's descent is in its skip: a line's height is the font's line skip.
    t.height = int(t.lines.size()) * fonts.lineSkip(px);
    t.fits = (limitW == 0 || t.width <= limitW) && (limitH == 0 || t.height <= limitH);
    if (t.fits) return t;
  }
  // Nothing fitted: the layout at the smallest size is returned, with `fits` false.
  return t;
}

}  // namespace sw::view
