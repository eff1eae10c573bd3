#pragma once
// Draws a level's map, and a drive over it, as a square picture: the deck shaded by height, the
// hazards and the ground they sweep, props' and traffic's routes, the fail volume, the start, the
// save points and the finish, a scale bar in metres and a legend. Colours are from the Okabe-Ito
// set and speeds from viridis, so readers with a colour-vision deficiency can tell them apart;
// every mark also has its own shape.
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "pictures/drive_trace.h"
#include "pictures/image.h"
#include "pictures/label_layout.h"
#include "pictures/level_map.h"

typedef struct _cairo cairo_t;

namespace sw::pic {

namespace palette {
inline constexpr Rgb background{255, 255, 255};
inline constexpr Rgb start{0, 158, 115};        // bluish green
inline constexpr Rgb savePoint{0, 114, 178};    // blue
inline constexpr Rgb finish{0, 0, 0};           // black
inline constexpr Rgb hazard{213, 94, 0};        // vermillion
inline constexpr Rgb movingProp{230, 159, 0};   // orange
inline constexpr Rgb traffic{204, 121, 167};    // reddish purple
inline constexpr Rgb fell{213, 94, 0};          // vermillion
inline constexpr Rgb revived{86, 180, 233};     // sky blue
inline constexpr Rgb held{240, 228, 66};        // yellow
inline constexpr Rgb failVolume{120, 120, 120};
}  // namespace palette

// The colour of a speed on the viridis scale, 0 (dark purple) to `top` (yellow).
Rgb speedColour(float speed, float top);
// The top of the speed scale for a trace: its fastest sample rounded up to 5 m/s, at least 20.
float speedScaleTop(const DriveTrace& trace);
// The deck's colour at a height, light (lowest) to dark (highest).
Rgb heightColour(float top, const LevelMap& map);

// Where the level's ground lands in a picture: x to the right, z up.
struct MapProjection {
  float pixelsPerMetre = 1;
  glm::vec2 originPixel{0, 0};  // the pixel of the level's (0, 0)
  glm::vec2 toPixel(glm::vec2 xz) const { return {originPixel.x + xz.x * pixelsPerMetre, originPixel.y - xz.y * pixelsPerMetre}; }
  glm::vec2 toPixel(glm::vec3 p) const { return toPixel(glm::vec2(p.x, p.z)); }
};

struct MapOptions {
  int size = 1024;                   // px: the picture is size x size
  const DriveTrace* trace = nullptr;  // drawn over the map when given
  bool legend = true;                 // the legend and scale bar band at the bottom
  bool labels = true;                 // hazard kinds and save point numbers
  std::string title;                  // default: "Level N"
  std::optional<double> driveSeconds;  // the drive's time in the title, default: the trace's span
};

// The projection drawMap uses for `map` at these options.
MapProjection mapProjection(const LevelMap& map, const MapOptions& options);

// Cairo and fontconfig keep their font caches for the whole process: this hands them back at
// exit (once registered, whatever the number of calls), so that a leak check sees only real
// leaks. Drawing text registers it.
void releaseFontCachesAtExit();

// Where drawMap puts the labels of `map` at these options (hazard kinds, gap lengths, save point
// numbers, start and finish), and the boxes of the marks they keep clear of.
struct MapLabels {
  struct Label {
    std::string text;  // the label's text, or the note's number
    Box box;
    bool note = false;  // a note's number beside its thing; the text is in `notes`
  };
  std::vector<Label> labels;
  std::vector<Box> marks;
  Box area;                        // the map's part of the picture, which the labels keep inside
  std::vector<std::string> notes;  // "1 Crossing": the texts that found no room beside their thing
};
MapLabels mapLabels(const LevelMap& map, const MapOptions& options = {});

// The whole picture.
Image drawMap(const LevelMap& map, const MapOptions& options = {});

// Draws the map into the square (x, y, size) of a cairo context; the atlas uses it per cell.
void paintMap(cairo_t* cr, double x, double y, const LevelMap& map, const MapOptions& options);

}  // namespace sw::pic
