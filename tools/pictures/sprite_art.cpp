/*
 * Draws buttons, panels, badges and backdrops with cairo, and finds which picture names a content
 * folder asks for. A fixed table maps a name to a look, an icon and a colour; spriteInfo turns
 * that entry into a fitting rule, drawSpriteFrame paints the body and drawSpriteIcon paints the
 * icon on it, except that a badge's icon is painted by the frame call. Both paint calls clip to
 * their cell and restore the cairo state afterwards, so the helpers are free to leave line caps,
 * widths and colours changed. Separately, spriteNamesIn walks the content's JSON files and gathers
 * names.
 */
#include "pictures/sprite_art.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace sw::pic {

namespace {

// Channels run from 0 to 1, as cairo takes them. Scaling a colour up can pass 1, so the code that
// brightens one clamps the result.
struct Rgb3 {
  double r, g, b;
};

// The palette: one colour per kind of action, so that a button's colour says what it does.
constexpr Rgb3 kGo{0.20, 0.70, 0.30};       // play, next, continue, ok, claim
constexpr Rgb3 kVideo{0.95, 0.50, 0.10};    // anything that plays a video
constexpr Rgb3 kNav{0.15, 0.50, 0.85};      // home, back, garage, settings, arrows
// Also used inside icons whatever the sprite's own colour is: the calendar's header strip and the
// heart.
constexpr Rgb3 kStop{0.85, 0.20, 0.20};     // close, pause, the brake
// The Double icon draws its coins in this colour too, since its button is orange.
constexpr Rgb3 kGold{0.98, 0.76, 0.12};     // coins, rate, rewards
constexpr Rgb3 kSocial{0.45, 0.35, 0.80};   // the links out of the game
constexpr Rgb3 kPanel{0.13, 0.17, 0.27};    // page panels
constexpr Rgb3 kPlain{0.30, 0.38, 0.50};    // tabs, level tiles

// The look decides the painting in drawSpriteFrame and the fitting in spriteInfo. A new look needs
// a case in the first; in the second it falls to the default and is treated as sliced.
enum class Look {
  Button, Tab, Panel, Bar, BarFill, Pill, LevelTile, Backdrop, White, Badge,
};

// Some icons share one drawing: Reset with Retry, Prev with Left, and Rate with Star. A new icon
// needs its own case in drawIcon, whose switch has no default and would otherwise draw nothing.
enum class Icon {
  None, Play, Pause, Reset, Home, Retry, Next, Prev, Left, Right, Garage, Video, Rate, Share, Close, SoundOn,
  SoundOff, Settings, Leaderboard, Trophy, Gift, Coin, Lock, Stamp, Tick, Tyre, Link, Controls, Calendar, Double,
  Heart, Cart, Grid, Star, Car, PedalGas, PedalBrake, Wheel, Bubble, Camera, Bird,
};

// The colour paints the body of a button, tab, panel or backdrop. It is handed to the icon as
// well, which uses it for details on a button and for its main parts on a badge.
struct Art {
  Look look;
  Icon icon;
  Rgb3 colour;
};

// The thumbnails and new-vehicle pictures are in each vehicle's body colour, as the 3D view
// paints it (by tuning: Runabout, Hatch, Pickup, Roadster, Coupe, Rally, Muscle, Van, Buggy,
// Truck, Special).
const std::map<std::string, Art>& table() {
  // Built on the first call and not changed afterwards, so the pointers that find() hands out stay
  // good between calls. The colour in the White entries is a filler, as that look is painted plain
  // white.
  static const std::map<std::string, Art> t = {
      {"Btn_Achievements", {Look::Button, Icon::Trophy, kGold}},
      {"Btn_Arrow_Left", {Look::Button, Icon::Left, kNav}},
      {"Btn_Arrow_Right", {Look::Button, Icon::Right, kNav}},
      {"Btn_Back", {Look::Button, Icon::Prev, kNav}},
      {"Btn_Buy", {Look::Button, Icon::Cart, kGo}},
      {"Btn_Claim", {Look::Button, Icon::None, kGo}},
      {"Btn_Close", {Look::Button, Icon::Close, kStop}},
      {"Btn_Collect", {Look::Button, Icon::None, kGo}},
      {"Btn_Continue", {Look::Button, Icon::None, kGo}},
      {"Btn_Controls", {Look::Button, Icon::Controls, kNav}},
      {"Btn_DailyBonus", {Look::Button, Icon::Calendar, kGold}},
      {"Btn_DailyBonus_Lit", {Look::Button, Icon::Calendar, {1.0, 0.55, 0.15}}},
      {"Btn_Double", {Look::Button, Icon::Double, kVideo}},
      {"Btn_Facebook", {Look::Button, Icon::Bubble, kSocial}},
      {"Btn_Garage", {Look::Button, Icon::Garage, kNav}},
      {"Btn_Gift", {Look::Button, Icon::Gift, kGold}},
      {"Btn_Home", {Look::Button, Icon::Home, kNav}},
      {"Btn_Instagram", {Look::Button, Icon::Camera, kSocial}},
      {"Btn_Leaderboard", {Look::Button, Icon::Leaderboard, kNav}},
      {"Btn_Left", {Look::Button, Icon::Left, kNav}},
      {"Btn_Level", {Look::LevelTile, Icon::None, kPlain}},
      {"Btn_Link", {Look::Button, Icon::Link, kSocial}},
      {"Btn_MoreGames", {Look::Button, Icon::Grid, kSocial}},
      {"Btn_Next", {Look::Button, Icon::Next, kGo}},
      {"Btn_Ok", {Look::Button, Icon::None, kGo}},
      {"Btn_Pause", {Look::Button, Icon::Pause, kNav}},
      {"Btn_Play", {Look::Button, Icon::Play, kGo}},
      {"Btn_Prev", {Look::Button, Icon::Prev, kNav}},
      {"Btn_Rate", {Look::Button, Icon::Rate, kGold}},
      {"Btn_Reset", {Look::Button, Icon::Reset, kNav}},
      {"Btn_Resume", {Look::Button, Icon::Play, kGo}},
      {"Btn_Retry", {Look::Button, Icon::Retry, kGo}},
      {"Btn_Revive500", {Look::Button, Icon::Heart, kGold}},
      {"Btn_Right", {Look::Button, Icon::Right, kNav}},
      {"Btn_Settings", {Look::Button, Icon::Settings, kNav}},
      {"Btn_Share", {Look::Button, Icon::Share, kNav}},
      {"Btn_SpecialCar", {Look::Button, Icon::Star, kVideo}},
      {"Btn_Tab", {Look::Tab, Icon::None, kPlain}},
      {"Btn_Twitter", {Look::Button, Icon::Bird, kSocial}},
      {"Btn_Video", {Look::Button, Icon::Video, kVideo}},
      {"Btn_WatchVideo", {Look::Button, Icon::Video, kVideo}},
      {"Btn_YouTube", {Look::Button, Icon::Video, kSocial}},
      {"btn_sound_on", {Look::Button, Icon::SoundOn, kNav}},
      {"btn_sound_off", {Look::Button, Icon::SoundOff, {0.45, 0.50, 0.58}}},
      {"CoinIcon", {Look::Badge, Icon::Coin, kGold}},
      {"Coin_Burst_1", {Look::Badge, Icon::Coin, kGold}},
      {"Coin_Burst_2", {Look::Badge, Icon::Coin, kGold}},
      {"Coin_Burst_3", {Look::Badge, Icon::Coin, kGold}},
      {"Coin_Burst_4", {Look::Badge, Icon::Coin, kGold}},
      {"Coin_Burst_5", {Look::Badge, Icon::Coin, kGold}},
      {"Coins_Bar", {Look::Pill, Icon::None, kPanel}},
      {"Dimmer", {Look::White, Icon::None, {1, 1, 1}}},
      {"White", {Look::White, Icon::None, {1, 1, 1}}},
      {"Garage_Floor", {Look::Backdrop, Icon::None, {0.22, 0.24, 0.30}}},
      {"Gift_Box", {Look::Badge, Icon::Gift, kGold}},
      {"Icon_Coin", {Look::Badge, Icon::Coin, kGold}},
      {"Icon_Lock", {Look::Badge, Icon::Lock, {0.55, 0.58, 0.65}}},
      {"Icon_Selected", {Look::Badge, Icon::Tick, kGo}},
      {"Icon_Tick", {Look::Badge, Icon::Tick, kGo}},
      {"Icon_Tyre", {Look::Badge, Icon::Tyre, {0.15, 0.15, 0.17}}},
      {"icon_sound_on", {Look::Badge, Icon::SoundOn, kNav}},
      {"icon_sound_off", {Look::Badge, Icon::SoundOff, {0.45, 0.50, 0.58}}},
      {"Launch_Screen", {Look::Backdrop, Icon::None, {0.10, 0.35, 0.60}}},
      {"LevelMap_Background", {Look::Backdrop, Icon::None, {0.16, 0.42, 0.30}}},
      {"Level_Frame", {Look::LevelTile, Icon::None, {0.85, 0.88, 0.92}}},
      {"Level_Lock", {Look::Badge, Icon::Lock, {0.55, 0.58, 0.65}}},
      {"Level_Stamp", {Look::Badge, Icon::Stamp, {0.80, 0.15, 0.20}}},
      {"Level_Unlocked", {Look::LevelTile, Icon::None, {0.20, 0.55, 0.85}}},
      {"Menu_Background", {Look::Backdrop, Icon::None, {0.18, 0.30, 0.50}}},
      {"Panel_2X", {Look::Panel, Icon::None, kPanel}},
      {"Panel_Day", {Look::Panel, Icon::None, {0.20, 0.26, 0.40}}},
      {"Panel_Dim", {Look::Panel, Icon::None, {0.08, 0.10, 0.16}}},
      {"Panel_Gift", {Look::Panel, Icon::None, {0.24, 0.22, 0.40}}},
      {"Panel_LevelComplete", {Look::Panel, Icon::None, {0.12, 0.30, 0.22}}},
      {"Panel_LevelFailed", {Look::Panel, Icon::None, {0.32, 0.13, 0.15}}},
      {"Panel_NewVehicle", {Look::Panel, Icon::None, kPanel}},
      {"Panel_Notice", {Look::Panel, Icon::None, kPanel}},
      {"Panel_Pause", {Look::Panel, Icon::None, kPanel}},
      {"Panel_Popup", {Look::Panel, Icon::None, kPanel}},
      {"Panel_Rate", {Look::Panel, Icon::None, kPanel}},
      {"Panel_Revive", {Look::Panel, Icon::None, kPanel}},
      {"Panel_Settings", {Look::Panel, Icon::None, kPanel}},
      {"Pedal_Brake", {Look::Badge, Icon::PedalBrake, kStop}},
      {"Pedal_Gas", {Look::Badge, Icon::PedalGas, kGo}},
      {"Promo_Banner", {Look::Backdrop, Icon::None, {0.55, 0.25, 0.55}}},
      {"SteeringWheel", {Look::Badge, Icon::Wheel, {0.20, 0.22, 0.26}}},
      {"Thumb_Buggy", {Look::Badge, Icon::Car, {0.25, 0.25, 0.28}}},
      {"Thumb_Coupe", {Look::Badge, Icon::Car, {0.55, 0.20, 0.70}}},
      {"Thumb_Hatch", {Look::Badge, Icon::Car, {0.10, 0.35, 0.80}}},
      {"Thumb_Muscle", {Look::Badge, Icon::Car, {0.15, 0.70, 0.75}}},
      {"Thumb_Pickup", {Look::Badge, Icon::Car, {0.95, 0.80, 0.10}}},
      {"Thumb_Rally", {Look::Badge, Icon::Car, {0.95, 0.50, 0.10}}},
      {"Thumb_Roadster", {Look::Badge, Icon::Car, {0.10, 0.65, 0.30}}},
      {"Thumb_Runabout", {Look::Badge, Icon::Car, {0.80, 0.10, 0.10}}},
      {"Thumb_Special", {Look::Badge, Icon::Car, {0.55, 0.40, 0.25}}},
      {"Thumb_Truck", {Look::Badge, Icon::Car, {0.85, 0.35, 0.60}}},
      {"Thumb_Van", {Look::Badge, Icon::Car, {0.90, 0.90, 0.92}}},
      {"Vehicle_2", {Look::Badge, Icon::Car, {0.95, 0.80, 0.10}}},
      {"Vehicle_4", {Look::Badge, Icon::Car, {0.55, 0.20, 0.70}}},
      {"loading_bar_fill", {Look::BarFill, Icon::None, {0.30, 0.80, 0.40}}},
      {"loading_bar_frame", {Look::Bar, Icon::None, {0.10, 0.12, 0.18}}},
      {"loading_bg_bridge", {Look::Backdrop, Icon::None, {0.20, 0.40, 0.60}}},
      {"loading_bg_loop", {Look::Backdrop, Icon::None, {0.45, 0.25, 0.45}}},
      {"loading_bg_canyon", {Look::Backdrop, Icon::None, {0.60, 0.35, 0.20}}},
  };
  return t;
}

// Names match exactly, including case. Null means the name is not in the table, and the public
// functions below turn that into an empty answer or into drawing nothing.
const Art* find(const std::string& name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : &it->second;
}

// k scales the brightness: below 1 gives rims and shaded parts, above 1 gives highlights. With k =
// 1.3 a channel of 0.55 becomes 0.715, while one of 0.85 would be 1.105 and is held at 1.
void rgb(cairo_t* cr, Rgb3 c, double k = 1, double a = 1) {
  cairo_set_source_rgba(cr, std::min(1.0, c.r * k), std::min(1.0, c.g * k), std::min(1.0, c.b * k), a);
}

// Adds a closed rounded rectangle to the current path without painting it, so that callers can put
// several shapes into one fill or stroke.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is held to half the shorter side, or opposite corners would overlap. A 40 by 10 box
  // asked for radius 12 gets 5, which makes its ends half circles.
  r = std::min({r, w / 2, h / 2});
  // cairo_arc draws a line from the current point to its start, if there is one. A new sub-path
  // drops that point, so no stray line ties this shape to the one before it.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A raised, rounded body: a soft shadow under it, a top-lit gradient, a darker rim and a gloss
// on its upper half.
void raised(cairo_t* cr, double x, double y, double w, double h, double r, Rgb3 c, double rim) {
  // Three faint layers, each one unit higher than the last, build the soft edge. Where they all
  // overlap the darkness is 1 - 0.88^3, about 0.32, and it thins out towards the bottom.
  for (int i = 3; i >= 1; --i) {
    roundRect(cr, x + 1, y + 2 + i, w - 2, h - 2, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
    cairo_fill(cr);
  }
  // The outline is pulled in by half the rim because a stroke lies half on each side of its path.
  // The 4 units left free at the bottom are where the shadow shows.
  roundRect(cr, x + rim / 2, y + rim / 2, w - rim, h - rim - 4, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, c.r * 1.25), std::min(1.0, c.g * 1.25), std::min(1.0, c.b * 1.25));
  cairo_pattern_add_color_stop_rgb(g, 1, c.r * 0.80, c.g * 0.80, c.b * 0.80);
  cairo_set_source(cr, g);
  // Fill first and keep the path, so that the rim is stroked over the edge of the gradient along
  // the same outline.
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so this one can be given up as soon as it
  // is set as the source.
  cairo_pattern_destroy(g);
  rgb(cr, c, 0.55);
  cairo_set_line_width(cr, rim);
  cairo_stroke(cr);
  // The gloss starts inside the rim and covers 42% of the body's height, with a smaller radius so
  // its corners run roughly along the body's.
  roundRect(cr, x + rim * 1.5, y + rim * 1.5, w - rim * 3, (h - 4) * 0.42, r * 0.7);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
  cairo_fill(cr);
}

// Fills the cell with a gradient from 1.35 times the colour at the top to 0.55 times at the
// bottom. It has no rim and no rounded corners, so it can be stretched to any shape.
void backdrop(cairo_t* cr, double x, double y, double w, double h, Rgb3 c) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, c.r * 1.35), std::min(1.0, c.g * 1.35), std::min(1.0, c.b * 1.35));
  cairo_pattern_add_color_stop_rgb(g, 1, c.r * 0.55, c.g * 0.55, c.b * 0.55);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Faint diagonal stripes, so a large backdrop is not one flat colour.
  cairo_save(cr);
  // The stripes start and end outside the rectangle and have to be cut at its edges. The save and
  // restore around them lift this clip again.
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
  cairo_set_line_width(cr, h * 0.06);
  // Stripes lean at 45 degrees, moving h to the right over a rise of h. The first starts a full h
  // to the left, where its top end just meets the upper left corner, so that corner is not left
  // bare.
  for (double s = -h; s < w + h; s += h * 0.2) {
    cairo_move_to(cr, x + s, y + h);
    cairo_line_to(cr, x + s + h, y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Icons are drawn in a unit square (0..1, y down) scaled to the cell; white with a thin dark
// outline, so they read on every button colour.
void fillOutlined(cairo_t* cr, double unit) {
  // The fill keeps the path for the outline and the stroke then consumes it, so the next part of
  // an icon starts from an empty path.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, 0.025 * unit);
  cairo_stroke(cr);
}

void strokeWhite(cairo_t* cr, double width) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, width * 1.35);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Adds a closed triangle to the path and leaves the painting to the caller. Unlike the icon
// helpers, it takes finished coordinates, already multiplied by the size.
void triangle(cairo_t* cr, double ax, double ay, double bx, double by, double cx, double cy) {
  cairo_move_to(cr, ax, ay);
  cairo_line_to(cr, bx, by);
  cairo_line_to(cr, cx, cy);
  cairo_close_path(cr);
}

// The circular arrow for Reset and Retry: an open ring with a separate triangle as its head.
void arrowRound(cairo_t* cr, double s) {
  cairo_new_path(cr);
  // Angles grow clockwise because y points down. The arc covers 1.8 pi and leaves a gap of 0.2 pi
  // at the top; its start, near (0.62, 0.28), is hidden under the arrow head.
  cairo_arc(cr, 0.5 * s, 0.52 * s, 0.27 * s, -M_PI * 0.35, M_PI * 1.45);
  strokeWhite(cr, 0.09 * s);
  triangle(cr, 0.60 * s, 0.12 * s, 0.84 * s, 0.30 * s, 0.58 * s, 0.42 * s);
  fillOutlined(cr, s);
}

// The darker disc sits slightly lower than the face and shows as the coin's thickness: the disc
// ends at 0.96 and the face at 0.89, against 0.04 and 0.05 at the top.
void coin(cairo_t* cr, double s, Rgb3 c) {
  cairo_arc(cr, 0.5 * s, 0.5 * s, 0.46 * s, 0, 2 * M_PI);
  rgb(cr, c, 0.70);
  cairo_fill(cr);
  cairo_arc(cr, 0.5 * s, 0.47 * s, 0.42 * s, 0, 2 * M_PI);
  rgb(cr, c);
  cairo_fill(cr);
  cairo_arc(cr, 0.5 * s, 0.47 * s, 0.30 * s, 0, 2 * M_PI);
  rgb(cr, c, 0.78);
  cairo_set_line_width(cr, 0.05 * s);
  cairo_stroke(cr);
  // A star struck in the middle.
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Ten points, 36 degrees apart from straight up, alternate between the outer and the inner
    // radius: even ones are the star's tips, odd ones its notches.
    const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 ? 0.09 : 0.2) * s;
    // With no current point the first cairo_line_to acts as a move, so the loop needs no special
    // first step.
    cairo_line_to(cr, 0.5 * s + r * std::cos(a), 0.47 * s + r * std::sin(a));
  }
  cairo_close_path(cr);
  rgb(cr, c, 0.75);
  cairo_fill(cr);
  cairo_arc(cr, 0.38 * s, 0.30 * s, 0.07 * s, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_fill(cr);
}

// Leaves a star as the whole current path, dropping what was there, and the caller paints it. The
// centre and radius are fractions of s; the notches lie at 0.45 of the radius.
void star(cairo_t* cr, double s, double cx, double cy, double r) {
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2 ? 0.45 : 1.0) * r;
    cairo_line_to(cr, cx * s + rr * s * std::cos(a), cy * s + rr * s * std::sin(a));
  }
  cairo_close_path(cr);
}

// A car seen from the side: body, cabin with a window, two wheels.
void car(cairo_t* cr, double s, Rgb3 c) {
  roundRect(cr, 0.08 * s, 0.45 * s, 0.84 * s, 0.22 * s, 0.07 * s);
  rgb(cr, c);
  cairo_fill_preserve(cr);
  rgb(cr, c, 0.55);
  cairo_set_line_width(cr, 0.025 * s);
  cairo_stroke(cr);
  // The cabin is painted after the body and reaches 0.01 below its top edge, so no gap shows
  // between the two.
  cairo_move_to(cr, 0.26 * s, 0.46 * s);
  cairo_line_to(cr, 0.36 * s, 0.28 * s);
  cairo_line_to(cr, 0.64 * s, 0.28 * s);
  cairo_line_to(cr, 0.76 * s, 0.46 * s);
  cairo_close_path(cr);
  rgb(cr, c, 0.85);
  cairo_fill(cr);
  cairo_move_to(cr, 0.33 * s, 0.45 * s);
  cairo_line_to(cr, 0.39 * s, 0.32 * s);
  cairo_line_to(cr, 0.61 * s, 0.32 * s);
  cairo_line_to(cr, 0.69 * s, 0.45 * s);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.70, 0.85, 0.95);
  cairo_fill(cr);
  // Wheels come last so that they cover the lower edge of the body, which ends at 0.67, just above
  // their centres at 0.68.
  for (double wx : {0.28, 0.72}) {
    cairo_arc(cr, wx * s, 0.68 * s, 0.10 * s, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.10, 0.10, 0.11);
    cairo_fill(cr);
    cairo_arc(cr, wx * s, 0.68 * s, 0.04 * s, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.78);
    cairo_fill(cr);
  }
}

void pedal(cairo_t* cr, double s, Rgb3 c, bool gas) {
  // The gas pedal is tall and narrow, the brake wide and low, and both are centred in the unit
  // square. For the gas x is 0.27 and y is 0.08; for the brake they are 0.19 and 0.22.
  const double w = gas ? 0.46 : 0.62, h = gas ? 0.84 : 0.56, x = (1 - w) / 2, y = (1 - h) / 2;
  roundRect(cr, x * s, y * s + 0.03 * s, w * s, h * s, 0.08 * s);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  roundRect(cr, x * s, y * s, w * s, h * s, 0.08 * s);
  cairo_set_source_rgb(cr, 0.22, 0.23, 0.26);
  cairo_fill_preserve(cr);
  rgb(cr, c);
  cairo_set_line_width(cr, 0.05 * s);
  cairo_stroke(cr);
  // Ribs across the pedal's face.
  cairo_set_source_rgb(cr, 0.42, 0.43, 0.47);
  cairo_set_line_width(cr, 0.035 * s);
  // Ribs are 0.1 apart and keep clear of the rounded ends. The gas pedal gets seven, from 0.20 to
  // 0.80, and the brake four, from 0.34 to 0.64.
  for (double k = y + 0.12; k < y + h - 0.08; k += 0.1) {
    cairo_move_to(cr, (x + 0.08) * s, k * s);
    cairo_line_to(cr, (x + w - 0.08) * s, k * s);
  }
  cairo_stroke(cr);
  // Which pedal: a forward arrow for the gas, a bar for the brake, in the pedal's colour.
  if (gas) triangle(cr, 0.5 * s, 0.18 * s, 0.36 * s, 0.34 * s, 0.64 * s, 0.34 * s);
  else cairo_rectangle(cr, 0.36 * s, 0.44 * s, 0.28 * s, 0.12 * s);
  rgb(cr, c);
  cairo_fill(cr);
}

// Painted from the back forwards: the rim, a thin light line along its middle, the spokes, the hub
// over the point where the spokes meet, and the turn arrows.
void steeringWheel(cairo_t* cr, double s, Rgb3 c) {
  cairo_arc(cr, 0.5 * s, 0.5 * s, 0.40 * s, 0, 2 * M_PI);
  rgb(cr, c);
  cairo_set_line_width(cr, 0.11 * s);
  cairo_stroke(cr);
  cairo_arc(cr, 0.5 * s, 0.5 * s, 0.40 * s, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_set_line_width(cr, 0.02 * s);
  cairo_stroke(cr);
  rgb(cr, c);
  cairo_set_line_width(cr, 0.08 * s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Spokes point left, right and down, since pi / 2 is downwards here. They stop at 0.38, inside
  // the rim's band of 0.345 to 0.455, so their round ends do not show past it.
  for (double a : {M_PI, 0.0, M_PI / 2}) {
    cairo_move_to(cr, 0.5 * s, 0.5 * s);
    cairo_line_to(cr, 0.5 * s + 0.38 * s * std::cos(a), 0.5 * s + 0.38 * s * std::sin(a));
  }
  cairo_stroke(cr);
  cairo_arc(cr, 0.5 * s, 0.5 * s, 0.12 * s, 0, 2 * M_PI);
  // At 1.6 times the colour the hub stands out from the spokes, which are drawn in the rim's own
  // colour.
  rgb(cr, c, 1.6);
  cairo_fill(cr);
  // The turn arrows on the rim's two halves.
  triangle(cr, 0.02 * s, 0.5 * s, 0.14 * s, 0.38 * s, 0.14 * s, 0.62 * s);
  triangle(cr, 0.98 * s, 0.5 * s, 0.86 * s, 0.38 * s, 0.86 * s, 0.62 * s);
  cairo_set_source_rgb(cr, 1, 0.8, 0.2);
  cairo_fill(cr);
}

// The body is the same in both states; the right-hand side gets two sound waves when on and a
// cross when off.
void speaker(cairo_t* cr, double s, bool on) {
  cairo_move_to(cr, 0.18 * s, 0.40 * s);
  cairo_line_to(cr, 0.32 * s, 0.40 * s);
  cairo_line_to(cr, 0.50 * s, 0.24 * s);
  cairo_line_to(cr, 0.50 * s, 0.76 * s);
  cairo_line_to(cr, 0.32 * s, 0.60 * s);
  cairo_line_to(cr, 0.18 * s, 0.60 * s);
  cairo_close_path(cr);
  fillOutlined(cr, s);
  cairo_new_path(cr);
  if (on) {
    for (double r : {0.14, 0.26}) {
      // Without this the end of the inner wave would be joined to the start of the outer one by a
      // line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0.52 * s, 0.5 * s, r * s, -M_PI / 4, M_PI / 4);
    }
    strokeWhite(cr, 0.06 * s);
  } else {
    cairo_move_to(cr, 0.60 * s, 0.38 * s);
    cairo_line_to(cr, 0.84 * s, 0.62 * s);
    cairo_move_to(cr, 0.84 * s, 0.38 * s);
    cairo_line_to(cr, 0.60 * s, 0.62 * s);
    strokeWhite(cr, 0.07 * s);
  }
}

// Draws the icon with its corner at the origin and a side of s, so the caller translates first. c
// is the sprite's colour: on white icons it paints the details, which then look like holes showing
// the button behind. Line settings are left changed, so the caller must save and restore around
// the call.
void drawIcon(cairo_t* cr, Icon icon, Rgb3 c, double s) {
  // Some cases add to the path straight away, so anything left over from earlier drawing must go
  // first.
  cairo_new_path(cr);
  switch (icon) {
    case Icon::None: break;
    case Icon::Play: triangle(cr, 0.34 * s, 0.22 * s, 0.34 * s, 0.78 * s, 0.80 * s, 0.5 * s); fillOutlined(cr, s); break;
    case Icon::Pause:
      cairo_rectangle(cr, 0.28 * s, 0.22 * s, 0.15 * s, 0.56 * s);
      cairo_rectangle(cr, 0.57 * s, 0.22 * s, 0.15 * s, 0.56 * s);
      fillOutlined(cr, s);
      break;
    case Icon::Reset:
    case Icon::Retry: arrowRound(cr, s); break;
    case Icon::Home:
      triangle(cr, 0.5 * s, 0.16 * s, 0.14 * s, 0.50 * s, 0.86 * s, 0.50 * s);
      fillOutlined(cr, s);
      // The walls begin at 0.48, a little above the roof's lower edge at 0.50, so the two
      // separately painted parts overlap.
      cairo_rectangle(cr, 0.24 * s, 0.48 * s, 0.52 * s, 0.36 * s);
      fillOutlined(cr, s);
      // The door is painted in the button's colour, as if cut out of the house.
      cairo_rectangle(cr, 0.44 * s, 0.62 * s, 0.12 * s, 0.22 * s);
      rgb(cr, c);
      cairo_fill(cr);
      break;
    case Icon::Next:
      triangle(cr, 0.18 * s, 0.24 * s, 0.18 * s, 0.76 * s, 0.52 * s, 0.5 * s);
      triangle(cr, 0.48 * s, 0.24 * s, 0.48 * s, 0.76 * s, 0.82 * s, 0.5 * s);
      fillOutlined(cr, s);
      break;
    case Icon::Prev:
    case Icon::Left:
      cairo_move_to(cr, 0.62 * s, 0.20 * s);
      cairo_line_to(cr, 0.32 * s, 0.50 * s);
      cairo_line_to(cr, 0.62 * s, 0.80 * s);
      strokeWhite(cr, 0.13 * s);
      break;
    case Icon::Right:
      cairo_move_to(cr, 0.38 * s, 0.20 * s);
      cairo_line_to(cr, 0.68 * s, 0.50 * s);
      cairo_line_to(cr, 0.38 * s, 0.80 * s);
      strokeWhite(cr, 0.13 * s);
      break;
    case Icon::Garage:
      // A fixed near-white car, so that it reads on the button; the Car icon uses the sprite's
      // colour instead.
      car(cr, s, {0.95, 0.95, 0.97});
      break;
    case Icon::Video:
      roundRect(cr, 0.14 * s, 0.28 * s, 0.50 * s, 0.44 * s, 0.06 * s);
      fillOutlined(cr, s);
      triangle(cr, 0.62 * s, 0.50 * s, 0.86 * s, 0.30 * s, 0.86 * s, 0.70 * s);
      fillOutlined(cr, s);
      // The play mark goes on after the camera body and its lens, in the button's colour.
      triangle(cr, 0.32 * s, 0.38 * s, 0.32 * s, 0.62 * s, 0.50 * s, 0.50 * s);
      rgb(cr, c);
      cairo_fill(cr);
      break;
    case Icon::Rate:
    case Icon::Star: star(cr, s, 0.5, 0.53, 0.38); fillOutlined(cr, s); break;
    case Icon::Share:
      cairo_move_to(cr, 0.30 * s, 0.50 * s);
      cairo_line_to(cr, 0.70 * s, 0.28 * s);
      cairo_move_to(cr, 0.30 * s, 0.50 * s);
      cairo_line_to(cr, 0.70 * s, 0.72 * s);
      // The links are stroked before the dots are built, so the dots cover the line ends.
      strokeWhite(cr, 0.06 * s);
      for (auto [x, y] : {std::pair{0.30, 0.50}, {0.70, 0.28}, {0.70, 0.72}}) {
        // Each dot is its own sub-path; otherwise the outline would also trace lines running from
        // dot to dot.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x * s, y * s, 0.11 * s, 0, 2 * M_PI);
      }
      fillOutlined(cr, s);
      break;
    case Icon::Close:
      cairo_move_to(cr, 0.28 * s, 0.28 * s);
      cairo_line_to(cr, 0.72 * s, 0.72 * s);
      cairo_move_to(cr, 0.72 * s, 0.28 * s);
      cairo_line_to(cr, 0.28 * s, 0.72 * s);
      strokeWhite(cr, 0.14 * s);
      break;
    case Icon::SoundOn: speaker(cr, s, true); break;
    case Icon::SoundOff: speaker(cr, s, false); break;
    case Icon::Settings:
      // Eight teeth, 45 degrees apart. A point is transformed when it is added, and cairo_restore
      // does not undo the path, so the turned rectangles stay in place while the transform goes
      // back after each one.
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        cairo_save(cr);
        cairo_translate(cr, 0.5 * s, 0.5 * s);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, -0.07 * s, -0.38 * s, 0.14 * s, 0.16 * s);
        cairo_restore(cr);
      }
      cairo_new_sub_path(cr);
      // The teeth reach in to 0.22 and the disc out to 0.25, so they overlap and fill as one gear.
      // The smaller circle below paints the hole in the button's colour.
      cairo_arc(cr, 0.5 * s, 0.5 * s, 0.25 * s, 0, 2 * M_PI);
      fillOutlined(cr, s);
      cairo_arc(cr, 0.5 * s, 0.5 * s, 0.10 * s, 0, 2 * M_PI);
      rgb(cr, c);
      cairo_fill(cr);
      break;
    case Icon::Leaderboard:
      cairo_rectangle(cr, 0.16 * s, 0.48 * s, 0.2 * s, 0.34 * s);
      cairo_rectangle(cr, 0.40 * s, 0.22 * s, 0.2 * s, 0.60 * s);
      cairo_rectangle(cr, 0.64 * s, 0.38 * s, 0.2 * s, 0.44 * s);
      fillOutlined(cr, s);
      break;
    case Icon::Trophy:
      cairo_move_to(cr, 0.28 * s, 0.18 * s);
      cairo_line_to(cr, 0.72 * s, 0.18 * s);
      cairo_curve_to(cr, 0.72 * s, 0.50 * s, 0.60 * s, 0.58 * s, 0.5 * s, 0.58 * s);
      cairo_curve_to(cr, 0.40 * s, 0.58 * s, 0.28 * s, 0.50 * s, 0.28 * s, 0.18 * s);
      cairo_close_path(cr);
      cairo_rectangle(cr, 0.45 * s, 0.56 * s, 0.10 * s, 0.16 * s);
      cairo_rectangle(cr, 0.32 * s, 0.72 * s, 0.36 * s, 0.10 * s);
      fillOutlined(cr, s);
      break;
    case Icon::Gift:
      cairo_rectangle(cr, 0.18 * s, 0.40 * s, 0.64 * s, 0.44 * s);
      cairo_rectangle(cr, 0.14 * s, 0.30 * s, 0.72 * s, 0.14 * s);
      // The box and ribbon have fixed colours and do not use c, so the gift looks the same on a
      // button and on a badge.
      rgb(cr, {0.85, 0.25, 0.35});
      cairo_fill(cr);
      cairo_rectangle(cr, 0.45 * s, 0.30 * s, 0.10 * s, 0.54 * s);
      cairo_set_source_rgb(cr, 1, 0.9, 0.3);
      cairo_fill(cr);
      cairo_arc(cr, 0.40 * s, 0.24 * s, 0.08 * s, 0, 2 * M_PI);
      cairo_arc(cr, 0.60 * s, 0.24 * s, 0.08 * s, 0, 2 * M_PI);
      cairo_set_line_width(cr, 0.04 * s);
      cairo_stroke(cr);
      break;
    case Icon::Coin: coin(cr, s, c); break;
    case Icon::Lock:
      // From pi to 2 pi is the upper half of the circle, as y points down. The two short legs
      // below carry it on to 0.46, and the body, painted later from 0.44, hides their ends.
      cairo_arc(cr, 0.5 * s, 0.40 * s, 0.18 * s, M_PI, 2 * M_PI);
      cairo_set_source_rgb(cr, 0.85, 0.87, 0.90);
      cairo_set_line_width(cr, 0.08 * s);
      cairo_stroke(cr);
      cairo_move_to(cr, 0.32 * s, 0.40 * s);
      cairo_line_to(cr, 0.32 * s, 0.46 * s);
      cairo_move_to(cr, 0.68 * s, 0.40 * s);
      cairo_line_to(cr, 0.68 * s, 0.46 * s);
      cairo_stroke(cr);
      roundRect(cr, 0.22 * s, 0.44 * s, 0.56 * s, 0.42 * s, 0.06 * s);
      rgb(cr, c, 1.3);
      cairo_fill_preserve(cr);
      rgb(cr, c, 0.6);
      cairo_set_line_width(cr, 0.03 * s);
      cairo_stroke(cr);
      cairo_arc(cr, 0.5 * s, 0.60 * s, 0.06 * s, 0, 2 * M_PI);
      cairo_rectangle(cr, 0.475 * s, 0.60 * s, 0.05 * s, 0.14 * s);
      rgb(cr, c, 0.4);
      cairo_fill(cr);
      break;
    case Icon::Stamp:
      cairo_arc(cr, 0.5 * s, 0.5 * s, 0.42 * s, 0, 2 * M_PI);
      rgb(cr, c, 1, 0.9);
      cairo_set_line_width(cr, 0.06 * s);
      cairo_stroke(cr);
      // The inner ring is stroked with the colour still set from the outer one; only the line
      // width changes.
      cairo_arc(cr, 0.5 * s, 0.5 * s, 0.32 * s, 0, 2 * M_PI);
      cairo_set_line_width(cr, 0.025 * s);
      cairo_stroke(cr);
      star(cr, s, 0.5, 0.52, 0.22);
      rgb(cr, c, 1, 0.9);
      cairo_fill(cr);
      break;
    case Icon::Tick:
      cairo_arc(cr, 0.5 * s, 0.5 * s, 0.44 * s, 0, 2 * M_PI);
      rgb(cr, c);
      cairo_fill(cr);
      cairo_move_to(cr, 0.27 * s, 0.52 * s);
      cairo_line_to(cr, 0.44 * s, 0.68 * s);
      cairo_line_to(cr, 0.74 * s, 0.34 * s);
      strokeWhite(cr, 0.11 * s);
      break;
    case Icon::Tyre:
      cairo_arc(cr, 0.5 * s, 0.5 * s, 0.44 * s, 0, 2 * M_PI);
      rgb(cr, c);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.35, 0.35, 0.38);
      cairo_set_line_width(cr, 0.05 * s);
      for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Twelve tread marks, 30 degrees apart, run from 0.32 to 0.43 and so stay inside the
        // tyre's edge at 0.44.
        cairo_move_to(cr, 0.5 * s + 0.32 * s * std::cos(a), 0.5 * s + 0.32 * s * std::sin(a));
        cairo_line_to(cr, 0.5 * s + 0.43 * s * std::cos(a), 0.5 * s + 0.43 * s * std::sin(a));
      }
      cairo_stroke(cr);
      cairo_arc(cr, 0.5 * s, 0.5 * s, 0.18 * s, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 0.75, 0.76, 0.80);
      cairo_fill(cr);
      break;
    case Icon::Link:
      for (double dx : {-0.12, 0.12}) {
        cairo_new_sub_path(cr);
        // Two pills moved 0.12 to either side span 0.18 to 0.58 and 0.42 to 0.82, so they cross in
        // the middle like links of a chain.
        roundRect(cr, (0.30 + dx) * s, 0.38 * s, 0.40 * s, 0.24 * s, 0.12 * s);
      }
      strokeWhite(cr, 0.07 * s);
      break;
    case Icon::Controls:
      roundRect(cr, 0.14 * s, 0.32 * s, 0.72 * s, 0.38 * s, 0.16 * s);
      fillOutlined(cr, s);
      cairo_rectangle(cr, 0.25 * s, 0.47 * s, 0.16 * s, 0.06 * s);
      cairo_rectangle(cr, 0.30 * s, 0.42 * s, 0.06 * s, 0.16 * s);
      rgb(cr, c);
      cairo_fill(cr);
      cairo_arc(cr, 0.64 * s, 0.46 * s, 0.04 * s, 0, 2 * M_PI);
      // Keeps the two round buttons apart in the path. They are filled with the colour already set
      // for the cross.
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0.72 * s, 0.54 * s, 0.04 * s, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case Icon::Calendar:
      roundRect(cr, 0.20 * s, 0.24 * s, 0.60 * s, 0.58 * s, 0.06 * s);
      fillOutlined(cr, s);
      cairo_rectangle(cr, 0.20 * s, 0.24 * s, 0.60 * s, 0.14 * s);
      // The header strip is red whatever the sprite's colour is; the day squares below use a
      // darker shade of c.
      rgb(cr, kStop);
      cairo_fill(cr);
      // Day squares in three columns and two rows: i % 3 is the column and i / 3 the row. Square 4
      // is column 1, row 1, with its corner at (0.44, 0.62).
      for (int i = 0; i < 6; ++i) cairo_rectangle(cr, (0.28 + (i % 3) * 0.16) * s, (0.46 + (i / 3) * 0.16) * s, 0.10 * s, 0.10 * s);
      rgb(cr, c, 0.8);
      cairo_fill(cr);
      break;
    case Icon::Double:
      // Two coins at 62% size. The second is moved by 0.34 both ways, so it overlaps the first and
      // ends at 0.96, still inside the cell.
      coin(cr, s * 0.62, kGold);
      cairo_save(cr);
      cairo_translate(cr, 0.34 * s, 0.34 * s);
      coin(cr, s * 0.62, kGold);
      cairo_restore(cr);
      break;
    case Icon::Heart:
      cairo_move_to(cr, 0.5 * s, 0.82 * s);
      cairo_curve_to(cr, 0.10 * s, 0.55 * s, 0.12 * s, 0.16 * s, 0.5 * s, 0.32 * s);
      cairo_curve_to(cr, 0.88 * s, 0.16 * s, 0.90 * s, 0.55 * s, 0.5 * s, 0.82 * s);
      cairo_close_path(cr);
      // Fixed red with a white outline, so the heart stands out on its gold button.
      rgb(cr, kStop, 1.1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, 0.04 * s);
      cairo_stroke(cr);
      break;
    case Icon::Cart:
      cairo_move_to(cr, 0.12 * s, 0.24 * s);
      cairo_line_to(cr, 0.24 * s, 0.24 * s);
      cairo_line_to(cr, 0.34 * s, 0.62 * s);
      cairo_line_to(cr, 0.76 * s, 0.62 * s);
      cairo_line_to(cr, 0.84 * s, 0.34 * s);
      cairo_line_to(cr, 0.28 * s, 0.34 * s);
      strokeWhite(cr, 0.06 * s);
      for (double x : {0.38, 0.72}) {
        cairo_new_sub_path(cr);
        // Separates the two wheels, which would otherwise be joined by a line in the outline.
        cairo_arc(cr, x * s, 0.76 * s, 0.06 * s, 0, 2 * M_PI);
      }
      fillOutlined(cr, s);
      break;
    case Icon::Grid:
      // Four tiles, two by two: i % 2 is the column and i / 2 the row. Tile 3 starts at 0.54 on
      // both axes and ends at 0.78, as far from the edge as tile 0.
      for (int i = 0; i < 4; ++i) roundRect(cr, (0.22 + (i % 2) * 0.32) * s, (0.22 + (i / 2) * 0.32) * s, 0.24 * s, 0.24 * s, 0.05 * s);
      fillOutlined(cr, s);
      break;
    case Icon::Car: car(cr, s, c); break;
    case Icon::PedalGas: pedal(cr, s, c, true); break;
    case Icon::PedalBrake: pedal(cr, s, c, false); break;
    case Icon::Wheel: steeringWheel(cr, s, c); break;
    case Icon::Bubble:
      roundRect(cr, 0.16 * s, 0.22 * s, 0.68 * s, 0.44 * s, 0.16 * s);
      cairo_move_to(cr, 0.30 * s, 0.62 * s);
      cairo_line_to(cr, 0.26 * s, 0.82 * s);
      cairo_line_to(cr, 0.46 * s, 0.64 * s);
      fillOutlined(cr, s);
      break;
    case Icon::Camera:
      roundRect(cr, 0.18 * s, 0.18 * s, 0.64 * s, 0.64 * s, 0.18 * s);
      strokeWhite(cr, 0.07 * s);
      cairo_arc(cr, 0.5 * s, 0.5 * s, 0.15 * s, 0, 2 * M_PI);
      strokeWhite(cr, 0.07 * s);
      break;
    case Icon::Bird:
      cairo_arc(cr, 0.46 * s, 0.56 * s, 0.24 * s, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0.66 * s, 0.36 * s, 0.12 * s, 0, 2 * M_PI);
      fillOutlined(cr, s);
      triangle(cr, 0.76 * s, 0.32 * s, 0.90 * s, 0.36 * s, 0.76 * s, 0.42 * s);
      cairo_set_source_rgb(cr, 1, 0.8, 0.2);
      cairo_fill(cr);
      break;
  }
}

}  // namespace

// The names come out sorted and without repeats, because the table is an ordered map. Sorting is
// by character code, so names with a capital first letter precede those with a small one.
std::vector<std::string> drawnSpriteNames() {
  std::vector<std::string> names;
  for (const auto& [name, art] : table()) names.push_back(name);
  return names;
}

bool spriteKnown(const std::string& name) { return find(name) != nullptr; }

// An unknown name gets a default SpriteInfo, so callers that must tell the two apart should ask
// spriteKnown.
SpriteInfo spriteInfo(const std::string& name) {
  const Art* a = find(name);
  if (!a) return {};
  switch (a->look) {
    case Look::Backdrop:
    // Backdrops and plain white have no corners or rim to protect, so stretching does not spoil
    // them.
    case Look::White: return {SpriteFit::Stretch, false};
    case Look::Badge: return {SpriteFit::Contain, false};
    // The flag is true just where drawSpriteIcon has something to paint. A badge reports false
    // although it has an icon, because its frame already contains it.
    default: return {SpriteFit::Sliced, a->icon != Icon::None};
  }
}

// Paints the sprite's body into the given cell. Icons on buttons are left out, to be added by
// drawSpriteIcon at their own size, so stretching the frame does not distort them. An unknown name
// paints nothing.
void drawSpriteFrame(cairo_t* cr, const std::string& name, double x, double y, double w, double h) {
  const Art* a = find(name);
  if (!a) return;
  cairo_save(cr);
  // Shadows can run past the cell: a button's lowest layer ends 2 units below it. The clip keeps
  // them off whatever is drawn next to it.
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // Corner radii derive from the slice inset, so a change to that constant changes the rounding
  // with it.
  const double r = kSpriteSliceInset * 0.6;
  switch (a->look) {
    case Look::Button: raised(cr, x + 2, y + 1, w - 4, h - 2, r, a->colour, 3); break;
    case Look::Tab: raised(cr, x + 2, y + 1, w - 4, h - 2, r * 0.6, a->colour, 2); break;
    case Look::LevelTile: raised(cr, x + 2, y + 1, w - 4, h - 2, r * 0.8, a->colour, 3); break;
    case Look::Panel: {
      // The lowest layer is offset by 2 + 4 and is h - 6 high, so the shadow ends exactly on the
      // cell's bottom edge.
      for (int i = 4; i >= 1; --i) {
        roundRect(cr, x + 2, y + 2 + i, w - 4, h - 6, r);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.10);
        cairo_fill(cr);
      }
      roundRect(cr, x + 3, y + 3, w - 6, h - 10, r);
      rgb(cr, a->colour, 1, 0.96);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0.85, 0.90, 1.0, 0.85);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      // A second, faint line further in gives the panel a double border; its smaller radius suits
      // the tighter corners.
      roundRect(cr, x + 8, y + 8, w - 16, h - 20, r * 0.7);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    }
    case Look::Bar:
    case Look::Pill:
      roundRect(cr, x + 2, y + 2, w - 4, h - 4, r);
      rgb(cr, a->colour, 1, 0.85);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      break;
    case Look::BarFill: raised(cr, x + 1, y + 1, w - 2, h - 2, r, a->colour, 2); break;
    case Look::Backdrop: backdrop(cr, x, y, w, h, a->colour); break;
    case Look::White:
      cairo_rectangle(cr, x, y, w, h);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill(cr);
      break;
    case Look::Badge:
      // Badges keep their proportions: the icon takes the largest square that fits, centred. In a
      // cell of 200 by 100 the side is 100 and the square starts 50 from the left. The restore at
      // the end undoes the translation.
      cairo_translate(cr, x + (w - std::min(w, h)) / 2, y + (h - std::min(w, h)) / 2);
      drawIcon(cr, a->icon, a->colour, std::min(w, h));
      break;
  }
  cairo_restore(cr);
}

void drawSpriteIcon(cairo_t* cr, const std::string& name, double x, double y, double size) {
  const Art* a = find(name);
  // A badge is refused here because drawSpriteFrame has already painted its icon, so calling both
  // functions for any name does not draw an icon twice.
  if (!a || a->icon == Icon::None || a->look == Look::Badge) return;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, size, size);
  cairo_clip(cr);
  // drawIcon works from the origin, so the origin is moved to the cell's corner. This comes after
  // the clip, which is given in the caller's coordinates.
  cairo_translate(cr, x, y);
  drawIcon(cr, a->icon, a->colour, size);
  cairo_restore(cr);
}

namespace {

// The fields that hold the names of pictures a behaviour puts up, besides "sprite".
const std::set<std::string> kSpriteFields = {"sprite",     "LaodingSprites", "BtnTex_On", "BtnTex_Off",
                                             "_activate",  "Car2Sprite",     "Car4Sprite"};

// Walks the whole JSON tree and adds the strings found under the known picture fields, either a
// single string or the strings of an array. The set drops repeats, and scalars end the recursion.
void collect(const nlohmann::json& j, std::set<std::string>& names) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (kSpriteFields.count(it.key())) {
        // An empty string is a field with no picture set, so it is not taken as a name.
        if (it->is_string() && !it->get<std::string>().empty()) names.insert(it->get<std::string>());
        if (it->is_array())
          for (const auto& e : *it)
            if (e.is_string() && !e.get<std::string>().empty()) names.insert(e.get<std::string>());
      }
      // Values are searched even under a picture field, so objects nested there are not missed.
      // Strings already taken are not added again, as a bare string is neither object nor array.
      collect(*it, names);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) collect(e, names);
  }
}

}  // namespace

// Returns the names used in the JSON files under the scenes and ui folders, sorted and without
// repeats. They need not be in the table; spriteKnown tells which are. A file that does not parse
// is listed in problems, if given, and the rest are still read.
std::vector<std::string> spriteNamesIn(const std::string& contentDir, std::vector<std::string>* problems) {
  namespace fs = std::filesystem;
  std::set<std::string> names;
  std::vector<fs::path> files;
  // With an error code the directory walk does not throw: a missing folder sets it and adds no
  // files. Opening the next folder sets it afresh, so a missing scenes folder does not stop ui
  // from being read.
  std::error_code ec;
  for (const char* sub : {"scenes", "ui"})
    for (fs::recursive_directory_iterator it(fs::path(contentDir) / sub, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".json") files.push_back(it->path());
  // Directory order is unspecified, so the paths are sorted to report problems in the same order
  // on each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f);
    // The last argument turns exceptions off, so a bad file gives a discarded value instead. An
    // empty or unreadable file ends up there too, because no JSON value can be read from it.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
      if (problems) problems->push_back(f.string() + ": not JSON");
      continue;
    }
    collect(j, names);
  }
  return {names.begin(), names.end()};
}

}  // namespace sw::pic
