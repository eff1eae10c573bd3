// The level interface's pages tell the event feed what a player sees, on the game's own level
// interface: after every frame of a win and of a fall with its revive declined, the pages the
// feed has open are exactly those in sight (active and not scaled away), each told with the
// buttons of its kind and the level-complete page with its counted coins.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ingame_fixture.h"
#include "platform/game_events.h"
#include "state/static_variables.h"
#include "ui_anim/page.h"

namespace ingame_test {
namespace {

class LevelPages : public LevelUiScene {
 protected:
  void SetUp() override {
    LevelUiScene::SetUp();
    subscription_ = std::make_unique<sw::GameEvents::Subscription>([this](const sw::GameEvent& e) { record(e); });
    StaticVariables::_iSelectedLevel(8);
    StaticVariables::_iUnlockedLevels(8);
    StaticVariables::_iHelp(1);
    enter();
    EXPECT_FALSE(warned("page ")) << "every page finds its buttons and its canvas's watch";
  }
  void TearDown() override {
    subscription_.reset();
    LevelUiScene::TearDown();
  }
  void record(const sw::GameEvent& e) {
    using Kind = sw::GameEvent::Kind;
    if (e.kind != Kind::PageOpened && e.kind != Kind::PageClosed && e.kind != Kind::PageChanged) return;
    open[e.object->name()] = e.kind != Kind::PageClosed;
    figure = e.figure.empty() ? figure : std::string(e.figure);
    if (e.kind != Kind::PageOpened) return;
    std::string buttons;
    for (const sw::PageButton& b : e.buttons) buttons += fmt::format(" {}{}", b.object->name(), b.ready ? "*" : "");
    opened.push_back(std::string(e.name) + buttons);
  }
  bool warned(const std::string& text) const { return sw::test::logged(sw::LogLevel::Warning, text, logStart_); }
  // Runs `seconds` of frames, checking after each that the feed's open pages are those in sight.
  void watch(float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      frames(1);
      for (sw::GameObject* page : at("/OurCanvas")->children()) {
        if (!page->getComponent<Page>()) continue;
        const bool inSight = page->activeSelf() && page->transform().localScale().x > 0;
        ASSERT_EQ(open[page->name()], inSight) << page->name() << " at frame " << f;
      }
    }
  }

  std::map<std::string, bool> open;
  std::vector<std::string> opened;
  std::string figure;

 private:
  std::unique_ptr<sw::GameEvents::Subscription> subscription_;
};

TEST_F(LevelPages, AWinTellsTheOfferThenTheLevelCompletePageWithItsCountedCoins) {
  EXPECT_EQ(opened, (std::vector<std::string>{"HUD PauseButton*"}));
  opened.clear();
  driveInto("LC_Trigger");
  watch(1.5f);
  press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
  watch(4);
  EXPECT_EQ(opened, (std::vector<std::string>{"DoubleRewardOffer Watch* NoThanks*", "LevelComplete Home* Next*"}));
  EXPECT_EQ(figure, text("/OurCanvas/LevelComplete/Panel/CoinsWon"));
  EXPECT_EQ(figure, std::to_string(StaticVariables::levelScore(8))) << "told to the end of the count-up";
}

TEST_F(LevelPages, AFallAfterASavePointTellsTheReviveOfferAndThenTheLevelFailedPage) {
  opened.clear();
  driveInto("SavePoint1");
  watch(1.2f);
  driveInto("LF_Trigger");
  watch(1.5f);
  press("/OurCanvas/Revive/Panel/NoThanks");
  watch(1);
  EXPECT_EQ(opened, (std::vector<std::string>{"Revive ReviveCoins* ReviveVideo* NoThanks*", "LevelFailed Retry* Home*"}));
  EXPECT_FALSE(open["Revive"]);
}

}  // namespace
}  // namespace ingame_test
