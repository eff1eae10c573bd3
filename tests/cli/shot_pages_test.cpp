// `stuntway shot --script`: the menu's pages at the moment a console script leaves them, drawn
// offscreen and read back where a sprite's icon sits (the sprite sheet's drawing, not a block of
// colour), and the garage's turntable showing the selected vehicle in its own colour. A script
// line that fails is named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "pictures/image.h"
#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

using sw::test::runStuntway;

// The first start's covers answered: the welcome bonus, its double offer (its close button comes
// after three seconds), the daily reward; the player has vehicle 3 selected (the garage shows the
// selected one).
constexpr const char* kToTheMenu =
    "prefs set FirstTimeOpening 1\nprefs set introdone 1\nprefs set firstvisit 1\nprefs set Vehcicle 3\nlaunch\nwait 12\n"
    "press /Canvas/WelcomeReward/Collect\nwait 3.5\npress /Canvas/WelcomeDouble/Close\nwait 1\n"
    "press /Canvas/DailyReward/Close\nwait 2\n";

enum class Want { White, Blue, Red, Green, Yellow, Night };

struct Spot {
  float x, y;  // screen pixels from the 1920 x 1080 screen's centre, y up
  Want want;
  const char* what;
};

struct Page {
  const char* name;
  const char* script;  // after kToTheMenu
  std::vector<Spot> spots;
};

bool is(sw::pic::Rgb p, Want w) {
  switch (w) {
    case Want::White: return p.r > 220 && p.g > 220 && p.b > 220;
    case Want::Blue: return p.b > p.r + 60;
    case Want::Red: return p.r > p.g + 80 && p.r > p.b + 80;
    case Want::Green: return p.g > p.r + 40 && p.g > p.b + 40;
    case Want::Yellow: return p.r > 200 && p.g > 150 && p.b < 90;
    case Want::Night: return p.r < 45 && p.g < 50 && p.b < 65 && p.b > p.r;
  }
  return false;
}

std::string show(sw::pic::Rgb p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

class ShotPages : public ::testing::TestWithParam<Page> {};

TEST_P(ShotPages, DrawTheirSpritesIconsWhereTheContentPutsThem) {
  const Page& page = GetParam();
  sw::test::TempDir dir;
  std::ofstream(dir.file("s.sw")) << kToTheMenu << page.script;
  auto r = runStuntway("shot --script " + dir.file("s.sw") + " --size 960x540 --out " + dir.file("p.png"));
  if (r.code == 1 && r.out.find("no offscreen OpenGL") != std::string::npos) GTEST_SKIP() << r.out;
  ASSERT_EQ(r.code, 0) << r.out;
  auto img = sw::pic::Image::loadPng(dir.file("p.png"));
  ASSERT_TRUE(img);
  for (const Spot& s : page.spots) {
    const sw::pic::Rgb p = img->pixel(int((960 + s.x) / 2), int((540 - s.y) / 2));
    EXPECT_TRUE(is(p, s.want)) << page.name << ": " << s.what << " " << show(p);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Menu, ShotPages,
    ::testing::Values(
        // The settings button (140 px at -800, -420): the gear's white ring round the button's blue.
        Page{"main menu", "",
             {{-800 + 17, -420, Want::White, "the gear's ring"}, {-800, -420, Want::Blue, "the button under the gear"}}},
        // The garage's next arrow (140 px at 760, 0): the chevron's white tip right of the button's
        // blue middle; the selected vehicle (3: green) on the turntable in the middle of the page.
        Page{"garage", "click /Canvas/MainMenu/Play\nwait 1.5\n",
             {{760 + 17, 0, Want::White, "the arrow's tip"},
              {760, 0, Want::Blue, "the arrow button"},
              {0, -110, Want::Green, "the selected vehicle's body"}}},
        // A first start's first level opens with the intro movie: a dark title card, its bar
        // (screen x -480..480 at y -121) filling from the left, about a third full 400 frames on.
        Page{"intro movie", "prefs set introdone 0\ncall LevelSelectionHandler.LevelLoad 1\nframes 400\n",
             {{0, 400, Want::Night, "the card"},
              {-460, -121, Want::Yellow, "the bar's filled start"},
              {460, -121, Want::Night, "the bar's end still to fill"}}},
        // The daily reward page's close button (120 px at 400, 300): a white cross on red.
        Page{"daily bonus", "click /Canvas/MainMenu/DailyBonus/Face\nwait 1.5\n",
             {{400, 300, Want::White, "the cross"}, {400 + 17, 300, Want::Red, "the button between the cross's arms"}}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

// The gift page comes over the main menu with its row of tabs; its close button takes the row
// away with the page: the strip where the tabs stood is the main menu's again, as before the page
// was opened.
TEST(ShotGiftPage, LeavingThePageTakesItsTabsAway) {
  sw::test::TempDir dir;
  auto picture = [&](const std::string& name, const std::string& script) {
    std::ofstream(dir.file(name + ".sw")) << kToTheMenu << script;
    auto r = runStuntway("shot --script " + dir.file(name + ".sw") + " --size 960x540 --out " + dir.file(name + ".png"));
    EXPECT_EQ(r.code, 0) << r.out;
    return sw::pic::Image::loadPng(dir.file(name + ".png"));
  };
  auto menu = picture("menu", "");
  if (!menu) GTEST_SKIP() << "no offscreen picture";
  auto open = picture("open", "click /Canvas/MainMenu/Gift\nwait 1.5\n");
  auto left = picture("left", "click /Canvas/MainMenu/Gift\nwait 1.5\npress /Canvas/Gift/Panels/Panel_6/Close\nwait 1.5\n");
  ASSERT_TRUE(open && left);
  // The middle five tabs' strip (screen x -520..520, y -455..-385), in picture pixels.
  auto difference = [&](const sw::pic::Image& a) {
    double sum = 0;
    int n = 0;
    for (int y = (540 + 385) / 2; y < (540 + 455) / 2; ++y)
      for (int x = (960 - 520) / 2; x < (960 + 520) / 2; ++x, ++n) {
        const sw::pic::Rgb p = a.pixel(x, y), q = menu->pixel(x, y);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      }
    return sum / n;
  };
  EXPECT_GT(difference(*open), 20) << "the tabs are drawn while the page is open";
  EXPECT_LT(difference(*left), 2) << "the tabs are gone with the page";
}

TEST(ShotScript, ALineThatFailsIsNamed) {
  sw::test::TempDir dir;
  std::ofstream(dir.file("s.sw")) << "launch\n# fine\npress /Canvas/NoSuchButton\n";
  auto r = runStuntway("shot --script " + dir.file("s.sw") + " --out " + dir.file("p.png"));
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find(dir.file("s.sw") + ":3: "), std::string::npos) << r.out;
  auto both = runStuntway("shot --script " + dir.file("s.sw") + " --level 3 --at 1 --out " + dir.file("p.png"));
  EXPECT_EQ(both.code, 2) << both.out;
  EXPECT_NE(both.out.find("--script goes without --level and --at"), std::string::npos) << both.out;
  auto neither = runStuntway("shot --out " + dir.file("p.png"));
  EXPECT_EQ(neither.code, 2) << neither.out;
}

}  // namespace
