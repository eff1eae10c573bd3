// Writes the menu's level map (content/ui/menu/level_map.json): 20 sets of five level buttons,
// the paging buttons and the map's behaviours. Run it after changing it, and commit what it writes:
//   build/default/content/generator/stuntway-menugen --out content
#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "state/game_bounds.h"

namespace {

using json = nlohmann::ordered_json;

constexpr int kLevelsPerSet = 5;
// kLevelCount has to be a multiple of five: the division drops a remainder, while the path lists
// in levelMap run to kLevelCount and would name buttons that no set holds.
constexpr int kSets = kLevelCount / kLevelsPerSet;
constexpr float kButtonSpacing = 300;

json text(const std::string& s, int size) { return {{"type", "Text"}, {"text", s}, {"fontSize", size}}; }
json image(const std::string& sprite) { return {{"type", "Image"}, {"sprite", sprite}}; }
json rect(float w, float h) { return {{"type", "RectTransform"}, {"sizeDelta", {w, h}}}; }
// The components come as a list, not one json: a braced single json would be an array to one
// compiler and the element itself to another.
json child(const std::string& name, std::initializer_list<json> components, std::array<float, 3> pos = {0, 0, 0},
           bool active = true) {
  json o = {{"name", name}, {"position", pos}, {"components", json::array()}};
  for (const json& c : components) o["components"].push_back(c);
  if (!active) o["active"] = false;
  return o;
}
// A click call lists the target reference, component type, operation and argument. The target is
// the root object that levelMap names, and op is a plain string, so a misspelt operation still
// compiles.
json press(const std::string& op, int argument) {
  return {{"type", "Button"}, {"onClick", {{{{"ref", "/LevelMap"}}, "LevelSelectionHandler", op, argument}}}};
}

// Levels count from 1 and sets from 0, hence the subtraction: level 5 gives 4 / 5 = 0 and stays in
// Set_0, level 6 gives 5 / 5 = 1 and opens Set_1. The names must match those levelButton and
// levelMap write.
std::string levelPath(int level) {
  return "./Sets/Set_" + std::to_string((level - 1) / kLevelsPerSet) + "/Level_" + std::to_string(level);
}

// A level button; the order of its children is what the level map reads.
json levelButton(int level, int slot) {
  // The 2 is the middle of five slots and centres the row: slots 0 to 4 land at -600, -300, 0, 300
  // and 600. Another kLevelsPerSet needs another middle.
  json b = {{"name", "Level_" + std::to_string(level)},
            {"position", {(slot - 2) * kButtonSpacing, 0, 0}},
            {"components", {image("Btn_Level"), rect(240, 240), press("LevelLoad", level)}}};
  // As written, a button looks locked: Lock is active, Picture and Stamp are not. levelMap also
  // reaches these three by name, so a rename has to be made there too.
  b["children"] = {
      child("Label", {text("LEVEL", 36)}, {0, 80, 0}),
      child("Picture", {image("Level_Unlocked")}, {0, 0, 0}, false),
      child("Frame", {image("Level_Frame")}),
      child("Reward", {text("0", 32)}, {20, -80, 0}),
      child("CoinIcon", {image("Icon_Coin")}, {-60, -80, 0}),
      child("Lock", {image("Level_Lock")}),
      child("Stamp", {image("Level_Stamp")}, {70, 70, 0}, false),
  };
  return b;
}

json levelMap() {
  json sets = json::array();
  for (int k = 0; k < kSets; ++k) {
    json set = {{"name", "Set_" + std::to_string(k)}, {"children", json::array()}};
    for (int slot = 0; slot < kLevelsPerSet; ++slot) {
      // Agrees with levelPath: set 3, slot 2 gives 3 * 5 + 2 + 1 = 18, and level 18 leads back to
      // set 17 / 5 = 3.
      json b = levelButton(k * kLevelsPerSet + slot + 1, slot);
      if (k != 0) b["scale"] = {0, 0, 0};  // only the first set shows until the map turns
      set["children"].push_back(std::move(b));
    }
    sets.push_back(std::move(set));
  }
  json setPaths = json::array(), buttons = json::array(), locks = json::array(), pictures = json::array();
  json stamps = json::array({nullptr});  // the record's index 0 is its marker, not a level
  for (int k = 0; k < kSets; ++k) setPaths.push_back("./Sets/Set_" + std::to_string(k));
  // Level n sits at index n - 1 of buttons, locks and pictures but at index n of stamps, because
  // of the leading null.
  for (int level = 1; level <= kLevelCount; ++level) {
    buttons.push_back(levelPath(level));
    locks.push_back(levelPath(level) + "/Lock");
    pictures.push_back(levelPath(level) + "/Picture");
    stamps.push_back(levelPath(level) + "/Stamp");
  }
  json handler = {{"type", "LevelSelectionHandler"}, {"Level_Sets", setPaths},       {"ListOfLevels", buttons},
                  {"LockIcons", locks},                {"UnlockIcons", pictures},       {"UnlockedColor", {1, 1, 1, 1}},
                  {"LevelSelectionAd", true},          {"Btn_Prev", "./Prev"},          {"Btn_Next", "./Next"}};
  json record = {{"type", "LevelComplettion"}, {"_completeStamp", stamps}};
  json map = {{"name", "LevelMap"}, {"components", {handler, record}}};
  map["children"] = {
      {{"name", "Sets"}, {"position", {0, 40, 0}}, {"children", sets}},
      child("Prev", {image("Btn_Prev"), rect(140, 140), press("BtnAct_PrevSet", 1)}, {-860, 40, 0}),
      child("Next", {image("Btn_Next"), rect(140, 140), press("BtnAct_NextSet", 1)}, {860, 40, 0}),
  };
  return {{"objects", {map}}};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes the menu's level map"};
  std::string out = "content";
  bool check = false;
  app.add_option("--out", out, "content folder");
  app.add_flag("--check", check, "write nothing; exit 1 when the folder's level map differs from what would be written");
  CLI11_PARSE(app, argc, argv);
  const std::filesystem::path file = std::filesystem::path(out) / "ui" / "menu" / "level_map.json";
  // The ordered json type keeps keys in insertion order, so the same code gives the same text and
  // the check can compare whole strings.
  const std::string text = levelMap().dump(1) + "\n";
  if (check) {
    // A missing file reads as an empty string, which differs from the text and ends in exit code
    // 1.
    std::ifstream in(file, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (stored == text) return 0;
    std::cerr << file << " is not what stuntway-menugen writes: run it and commit the result\n";
    return 1;
  }
  // An output stream creates no folders, so they have to exist before the file is opened.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream f(file);
  f << text;
  if (!f) {
    std::cerr << "cannot write " << file << "\n";
    return 1;
  }
  std::cout << "wrote " << file << "\n";
  return 0;
}
