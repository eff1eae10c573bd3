#pragma once
// The interface's art, drawn with cairo from each sprite's name: rounded buttons with an icon,
// panels with a border and a shadow, coins, locks, stamps, ticks, pedals, a steering wheel,
// vehicle thumbnails and page backgrounds, in one consistent look. Every sprite name the
// content uses has an entry; the build draws them all into one atlas and fails on a name
// without one.
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace sw::pic {

// How a sprite is laid on its widget's rectangle.
enum class SpriteFit {
  Sliced,   // a frame whose corners keep their size (buttons, panels, bars)
  Stretch,  // the whole picture stretched over the rectangle (backgrounds, dimmers)
  Contain,  // the picture kept square, as large as fits, centred (coins, locks, icons)
};

// Pixels of the frame cell and of the icon cell in the atlas.
constexpr int kSpriteFrameCell = 128;
constexpr int kSpriteSliceInset = 40;  // a sliced frame's corners, in frame-cell pixels
constexpr int kSpriteIconCell = 128;

struct SpriteInfo {
  SpriteFit fit = SpriteFit::Stretch;
  bool hasIcon = false;  // an icon drawn over the frame, kept square, centred
};

// Every name that has a drawing, sorted.
std::vector<std::string> drawnSpriteNames();
// Whether `name` has a drawing, and how it is laid.
bool spriteKnown(const std::string& name);
SpriteInfo spriteInfo(const std::string& name);

// Draws the sprite's frame (or, for Contain and Stretch sprites, its whole picture) into the
// cell at (x, y), `w` x `h` pixels; and its icon, if it has one, into a square cell.
void drawSpriteFrame(cairo_t* cr, const std::string& name, double x, double y, double w, double h);
void drawSpriteIcon(cairo_t* cr, const std::string& name, double x, double y, double size);

// Every sprite name the content folder's scenes and interface files name: the "sprite" of
// every picture, and the fields that hold names of pictures a behaviour puts up (the loading
// backgrounds, the sound button's two faces, the lit daily-bonus face, the new-vehicle
// pictures). Sorted, each once. Files that cannot be read are named in `problems`.
std::vector<std::string> spriteNamesIn(const std::string& contentDir, std::vector<std::string>* problems = nullptr);

}  // namespace sw::pic
