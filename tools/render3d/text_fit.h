#pragma once
// Texts laid out inside their rectangles as a best-fit text is: wrapped at word boundaries to
// the rectangle's width, and shrunk a pixel at a time until the lines fit its width and height
// (never below kSmallestShare of the asked size). Measured with the font the renderer draws with.
#include <map>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace sw::view {

// The font file (DejaVu Sans Bold) from fontconfig, "" when there is none.
std::string findFont();

// The font at each pixel size, opened on first use; SDL_ttf is started and stopped with it.
class Fonts {
 public:
  Fonts() = default;
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  // False, with the reason, when there is no font or the font renderer does not start.
  bool open(std::string* error);
  bool ok() const { return ttf_; }
  TTF_Font* at(int pixels);
  int width(const std::string& line, int pixels);
  int lineSkip(int pixels);

 private:
  std::string path_;
  bool ttf_ = false;
  std::map<int, TTF_Font*> fonts_;
};

struct FittedText {
  std::vector<std::string> lines;
  int pixels = 0;           // the size drawn at
  int width = 0, height = 0;  // of the laid-out lines
  bool fits = true;           // false: even the smallest size overflows the rectangle
};

constexpr float kSmallestShare = 0.4f;

// `boxWidth` or `boxHeight` 0: not bounded that way. The text's own line breaks are kept.
FittedText fitText(Fonts& fonts, const std::string& text, int pixels, float boxWidth, float boxHeight);

}  // namespace sw::view
