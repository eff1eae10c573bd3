// Every text of every page of every scene, laid out as the renderer lays it out, at the scales
// a 16:9, a 4:3 and a 19.5:9 window give the game's screen: a text with a rectangle fits inside
// it (wrapped, then shrunk), one without fits the panel or button it is written on, and none
// leaves the screen. Every text has a box, its own or its picture's: a text with neither grows
// with what the game writes in it (a garage figure runs into its caption). No two texts of a
// page are drawn over each other. And the fitting itself: wrapping before shrinking, the
// text's own line breaks kept, no shrinking below its floor.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "content_layout.h"
#include "render3d/gl_renderer.h"
#include "render3d/scene_view.h"
#include "render3d/text_fit.h"

namespace {

using sw::view::fitText;
using sw::view::Fonts;

struct Window {
  const char* shape;
  int width, height;
};
constexpr Window kWindows[] = {{"16:9", 1280, 720}, {"4:3", 1024, 768}, {"19.5:9", 2340, 1080}};

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!fonts_.open(&why)) GTEST_SKIP() << why;
  }
  Fonts fonts_;
};

TEST_F(TextLayout, EveryTextOfEveryPageFitsAtEveryScreenShape) {
  const auto widgets = sw::test::layOutContent(STUNTWAY_CONTENT_DIR);
  int texts = 0;
  for (const sw::test::LaidWidget& w : widgets) {
    if (w.text.empty()) continue;
    ++texts;
    // A text with no rectangle of its own is fitted to the picture it is written on.
    sw::Vec2 box = w.size;
    if (box == sw::Vec2(0, 0) && w.frameSize != sw::Vec2(0, 0)) {
      box = sw::view::boxOnFrame(w.centre, w.frameCentre, w.frameSize);
      if (box == sw::Vec2(0, 0)) {
        ADD_FAILURE() << w.scene << " " << w.path << " \"" << w.text << "\" is written off the " << w.frameSize.x << " x "
                      << w.frameSize.y << " picture it is on";
        continue;
      }
    }
    for (const Window& win : kWindows) {
      const float scale = sw::view::fitScreen(1920, 1080, win.width, win.height).scale;
      const int pixels = int(std::lround(w.fontSize * w.scale * scale));
      const auto fitted = fitText(fonts_, w.text, pixels, std::abs(box.x) * scale, std::abs(box.y) * scale);
      const float halfW = fitted.width / scale / 2, halfH = fitted.height / scale / 2;
      const std::string where = w.scene + " " + w.path + " \"" + w.text + "\" at " + win.shape + ": ";
      if (!fitted.fits) {
        ADD_FAILURE() << where << "overflows its " << box.x << " x " << box.y << " box";
        break;
      }
      if (w.centre.x - halfW < 0 || w.centre.x + halfW > 1920 || w.centre.y - halfH < 0 || w.centre.y + halfH > 1080) {
        ADD_FAILURE() << where << "leaves the screen (" << w.centre.x - halfW << ".." << w.centre.x + halfW << " by "
                      << w.centre.y - halfH << ".." << w.centre.y + halfH << ")";
        break;
      }
    }
  }
  EXPECT_GT(texts, 100) << "texts looked at";
}

// The box a text is fitted into: its rectangle, else the part of the picture it is on; (0, 0)
// for none.
sw::Vec2 boxOf(const sw::test::LaidWidget& w) {
  if (w.size != sw::Vec2(0, 0)) return w.size;
  if (w.frameSize != sw::Vec2(0, 0)) return sw::view::boxOnFrame(w.centre, w.frameCentre, w.frameSize);
  return {0, 0};
}

TEST_F(TextLayout, EveryTextHasABoxOfItsOwnOrItsPictures) {
  for (const sw::test::LaidWidget& w : sw::test::layOutContent(STUNTWAY_CONTENT_DIR))
    if (w.hasText && w.size == sw::Vec2(0, 0) && w.frameSize == sw::Vec2(0, 0))
      ADD_FAILURE() << w.scene << " " << w.path << " \"" << w.text
                    << "\" has no rectangle and is on no picture with one: nothing bounds what is written in it";
}

// Texts of one page as drawn at 16:9, each centred on its point: none runs into another, nor
// into the rectangle of one that has its own (where the game may write a longer text). Two texts
// at the same point are alternatives the game shows one at a time (a button's PLAY and SELECT).
TEST_F(TextLayout, NoTwoTextsOfAPageAreDrawnOverEachOther) {
  struct Drawn {
    const sw::test::LaidWidget* w;
    sw::Vec2 half;
  };
  const float scale = sw::view::fitScreen(1920, 1080, 1280, 720).scale;
  const auto widgets = sw::test::layOutContent(STUNTWAY_CONTENT_DIR);
  std::map<std::string, std::vector<Drawn>> pages;
  for (const sw::test::LaidWidget& w : widgets) {
    if (!w.hasText) continue;
    const sw::Vec2 box = boxOf(w);
    const auto fitted = fitText(fonts_, w.text, int(std::lround(w.fontSize * w.scale * scale)), std::abs(box.x) * scale,
                                std::abs(box.y) * scale);
    const sw::Vec2 drawn = sw::Vec2(fitted.width, fitted.height) / scale;
    pages[w.scene + " " + w.group].push_back({&w, glm::max(drawn, glm::abs(w.size)) / 2.0f});
  }
  for (const auto& [page, texts] : pages)
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const Drawn &a = texts[i], &b = texts[j];
        const sw::Vec2 d = glm::abs(a.w->centre - b.w->centre);
        if (d.x < 1 && d.y < 1) continue;
        if (d.x + 1 < a.half.x + b.half.x && d.y + 1 < a.half.y + b.half.y)
          ADD_FAILURE() << page << ": \"" << a.w->text << "\" (" << a.w->path << ") and \"" << b.w->text << "\" ("
                        << b.w->path << ") are drawn over each other";
      }
}

TEST_F(TextLayout, ATextWrapsBeforeItShrinksAndKeepsItsOwnBreaks) {
  // One line at 40 px is about 800 px wide: in 500 px it takes two lines at full size.
  auto two = fitText(fonts_, "Hold the pedals to drive and brake", 40, 500, 200);
  EXPECT_TRUE(two.fits);
  EXPECT_EQ(two.pixels, 40);
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_LE(two.width, 500);
  // Too low a box for two lines: shrunk until they fit, still wrapped.
  auto low = fitText(fonts_, "Hold the pedals to drive and brake", 40, 500, 60);
  EXPECT_TRUE(low.fits);
  EXPECT_LT(low.pixels, 40);
  EXPECT_LE(low.height, 60);
  // The text's own breaks stand; no box: nothing is shrunk.
  auto own = fitText(fonts_, "COINS\n500", 30, 0, 0);
  EXPECT_EQ(own.lines, (std::vector<std::string>{"COINS", "500"}));
  EXPECT_EQ(own.pixels, 30);
  // A word longer than its box at the smallest size overflows, and says so.
  auto word = fitText(fonts_, "Supercalifragilistic", 40, 60, 100);
  EXPECT_FALSE(word.fits);
  EXPECT_EQ(word.pixels, int(std::floor(40 * sw::view::kSmallestShare)));
}

}  // namespace
