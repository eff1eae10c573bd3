// The interface's sprites: the names the content uses, found in every field that holds one, each
// drawn; the sheet's cells hold what their sprite says (a coin's gold, a button's icon on its
// colour, a dimmer's plain white) and the generator refuses content naming a sprite with no drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "pictures/sprite_art.h"
#include "pictures/sprite_sheet.h"
#include "support/runtime_fixture.h"

namespace {

bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(SpriteArt, EverySpriteTheContentNamesIsDrawn) {
  std::vector<std::string> problems;
  const auto names = sw::pic::spriteNamesIn(STUNTWAY_CONTENT_DIR, &problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  // Pictures' own sprites, and the ones behaviours put up from their fields.
  for (const char* name : {"Btn_Play", "Icon_Coin", "Level_Lock", "Dimmer", "btn_sound_off", "loading_bg_canyon",
                           "Btn_DailyBonus_Lit", "Vehicle_2", "Vehicle_4"})
    EXPECT_TRUE(has(names, name)) << name;
  for (const std::string& name : names) EXPECT_TRUE(sw::pic::spriteKnown(name)) << name << " has no drawing";
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "each name once";
}

struct CellPixel {
  const char* sprite;
  bool icon;         // read in the icon cell, else the frame cell
  double fx, fy;     // where in the cell, 0..1 from its top-left
  const char* want;  // "white", "gold", "blue", "green", "clear"
};

TEST(SpriteArt, TheSheetsCellsHoldTheirSprites) {
  const CellPixel cases[] = {
      {"Btn_Pause", true, 0.35, 0.5, "white"},    // the left bar of the pause icon
      {"Btn_Pause", true, 0.5, 0.5, "clear"},     // between the bars: the button shows through
      {"Btn_Pause", false, 0.5, 0.5, "blue"},     // the button's body
      {"Btn_Play", false, 0.5, 0.5, "green"},
      {"Btn_Play", true, 0.5, 0.5, "white"},      // the play triangle
      {"Icon_Coin", false, 0.5, 0.12, "gold"},    // the coin's rim
      {"Dimmer", false, 0.5, 0.5, "white"},       // tinted by the widget's own colour
      {"Icon_Coin", false, 0.02, 0.02, "clear"},  // a round picture leaves its corners clear
  };
  std::vector<std::string> names;
  for (const CellPixel& c : cases) names.push_back(c.sprite);
  names.push_back("No_Such_Sprite");
  const sw::pic::SpriteSheet sheet = sw::pic::drawSpriteSheet(names);
  ASSERT_EQ(sheet.cells.size(), names.size() - 1) << "a name with no drawing gets no cell";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const CellPixel& c = cases[i];
    const sw::pic::SheetCell& cell = sheet.cells[i];
    ASSERT_EQ(cell.name, c.sprite);
    ASSERT_TRUE(!c.icon || cell.iconSize > 0) << c.sprite << " has an icon";
    const int x0 = c.icon ? cell.iconX : cell.frameX, y0 = c.icon ? cell.iconY : cell.frameY;
    const int size = c.icon ? cell.iconSize : cell.frameSize;
    const sw::pic::Rgb p = sheet.image.pixel(x0 + int(c.fx * size), y0 + int(c.fy * size));
    const std::string want = c.want, at = std::string(c.sprite) + (c.icon ? " icon" : " frame");
    const std::string got = "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
    const bool ok = want == "white"   ? p.r > 230 && p.g > 230 && p.b > 230
                    : want == "clear" ? p == sw::pic::Rgb{}
                    : want == "blue"  ? p.b > p.r + 60
                    : want == "green" ? p.g > p.r + 60
                                      : p.r > 180 && p.g > 120 && p.b < 80;
    EXPECT_TRUE(ok) << at << " should be " << want << ": " << got;
  }
  // Cells never overlap.
  for (std::size_t i = 0; i + 1 < sheet.cells.size(); ++i)
    EXPECT_LT(sheet.cells[i].frameY * 10000 + sheet.cells[i].frameX, sheet.cells[i + 1].frameY * 10000 + sheet.cells[i + 1].frameX);
}

TEST(SpriteArt, TheGeneratorRefusesASpriteWithNoDrawing) {
  sw::test::TempDir dir;
  std::filesystem::create_directories(dir.file("content/scenes"));
  std::ofstream(dir.file("content/scenes/S.json"))
      << R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "Btn_Play"}]},
                         {"name": "B", "components": [{"type": "SoundBtn", "BtnTex_Off": "Btn_Mystery"}]}]})";
  const std::string cmd = std::string(STUNTWAY_SPRITEGEN) + " --content " + dir.file("content") + " --out " + dir.path() +
                          " 2>" + dir.file("err.txt");
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::stringstream err;
  err << std::ifstream(dir.file("err.txt")).rdbuf();
  EXPECT_NE(err.str().find("the content names the sprite \"Btn_Mystery\", which has no drawing"), std::string::npos)
      << err.str();
  EXPECT_EQ(err.str().find("Btn_Play"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(dir.file("sprites.png"))) << "nothing is written";
}

}  // namespace
