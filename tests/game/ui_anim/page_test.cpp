// Pages tell the event feed when they come into sight, change what they offer and go, in the
// frame it happens, however they were shown: built shown, shown directly, brought in by their
// page script, or popped up from a scale of zero.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/game_events.h"
#include "platform/tween.h"
#include "ui_anim/page.h"
#include "ui_anim/page_tweens.h"
#include "ui_anim_fixture.h"

namespace {

using ui_anim_test::UiAnimTest;

// A menu canvas: a page built shown, one shown directly (the pause page), one brought in by its
// page script (the settings), a popup hidden by its scale whose close button grows in after it
// (the welcome double), one that is no page, and one with a figure (the coins a level won).
constexpr const char* kCanvas = R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "PageWatch"}],
  "children": [
    {"name": "Background"},
    {"name": "MainMenu", "components": [{"type": "Page", "Kind": "MainMenu"}], "children": [
      {"name": "Play", "components": [{"type": "Button"}]}]},
    {"name": "Pause", "active": false, "components": [{"type": "Page", "Kind": "Pause"}], "children": [
      {"name": "Panel", "children": [{"name": "Home", "components": [{"type": "Button"}]}]}]},
    {"name": "Settings", "components": [{"type": "Tween_Settings"}, {"type": "Page", "Kind": "Settings"}]},
    {"name": "WelcomeDouble", "scale": [0, 0, 1], "components": [{"type": "Page", "Kind": "WelcomeDouble"}], "children": [
      {"name": "Watch", "components": [{"type": "Button"}]},
      {"name": "Close", "scale": [0, 0, 1], "components": [{"type": "Button"}]}]},
    {"name": "LevelComplete", "active": false, "components": [{"type": "Page", "Kind": "LevelComplete", "Figure": "./Coins"}],
     "children": [{"name": "Coins", "components": [{"type": "Text", "text": "0"}]}]}]}])";

class PageTest : public UiAnimTest {
 protected:
  void SetUp() override {
    UiAnimTest::SetUp();
    subscription_ = std::make_unique<sw::GameEvents::Subscription>([this](const sw::GameEvent& e) { record(e); });
    loadMenu(kCanvas);
  }
  void TearDown() override {
    subscription_.reset();
    UiAnimTest::TearDown();
  }

  // "opened WelcomeDouble 4 [Watch* Close]": the event, the page, its drawing place and its
  // buttons (* ready), with what the event carries checked against the page it names.
  void record(const sw::GameEvent& e) {
    using Kind = sw::GameEvent::Kind;
    const char* what = e.kind == Kind::PageOpened ? "opened" : e.kind == Kind::PageClosed ? "closed" : "changed";
    if (e.kind != Kind::PageOpened && e.kind != Kind::PageClosed && e.kind != Kind::PageChanged) return;
    EXPECT_TRUE(e.object && e.object->name() == e.name);
    EXPECT_EQ(e.object->getComponent<Page>()->Kind, e.page);
    std::string buttons;
    for (const sw::PageButton& b : e.buttons)
      buttons += fmt::format("{}{}{}", buttons.empty() ? "" : " ", b.object->name(), b.ready ? "*" : "");
    lines.push_back(fmt::format("{} {} {} [{}]{}", what, e.name, e.order, buttons, e.figure.empty() ? "" : " " + std::string(e.figure)));
  }
  std::vector<std::string> take() { return std::exchange(lines, {}); }

  std::vector<std::string> lines;

 private:
  std::unique_ptr<sw::GameEvents::Subscription> subscription_;
};

TEST_F(PageTest, APageBuiltShownIsToldAsTheSceneIsBuiltAndOneThatHidesItselfOnCreationIsNot) {
  // The popup at a scale of zero is not in sight either.
  EXPECT_EQ(take(), (std::vector<std::string>{"opened MainMenu 1 [Play*]"}));
  frames(3);
  EXPECT_TRUE(lines.empty());
}

TEST_F(PageTest, APageShownOrHiddenDirectlyIsToldInTheCall) {
  take();
  sw::GameObject* pause = find("/Canvas/Pause");
  pause->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"opened Pause 2 [Home*]"}));
  pause->setActive(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"closed Pause 2 [Home]"}));
  frames(2);
  EXPECT_TRUE(lines.empty()) << "told once, not again by the watch";
}

TEST_F(PageTest, APageBroughtInByItsScriptIsToldWhenItsEntranceStarts) {
  take();
  Tween_Settings::instance->Call_TweenIn();
  EXPECT_EQ(take(), (std::vector<std::string>{"opened Settings 3 []"}));
  Tween_Settings::instance->Call_TweenOut();
  EXPECT_EQ(take(), (std::vector<std::string>{"closed Settings 3 []"}));
}

// The popup grows in over 0.25 s and its close button after 0.3 s more: told in the frame each can
// first be seen (the popup's scale leaves zero, the button reaches its full size), and closed in
// the frame the popup has shrunk to nothing.
TEST_F(PageTest, APopupIsToldInTheFrameItsScaleTweenShowsItAndItsButtonsAsTheyComeInFull) {
  take();
  sw::GameObject* popup = find("/Canvas/WelcomeDouble");
  sw::GameObject* close = find("/Canvas/WelcomeDouble/Close");
  sw::Tween::scaleTo(*popup, 1.f, 1.f, 0.25f, {.ease = sw::Ease::Linear});
  sw::Tween::scaleTo(*close, 1.f, 1.f, 0.25f, {.delay = 0.3f, .ease = sw::Ease::Linear});
  EXPECT_TRUE(lines.empty()) << "nothing is in sight before the tween's first step";
  struct Seen {
    int frame = -1;
    int toldAt = -1;
  } sight, closeFull;
  for (int f = 1; f <= 60; ++f) {
    frames(1);
    if (sight.frame < 0 && popup->transform().localScale().x > 0) sight.frame = f;
    if (closeFull.frame < 0 && close->transform().localScale().x > Page::kFullScale) closeFull.frame = f;
    for (const std::string& l : take()) {
      if (l.starts_with("opened")) sight.toldAt = f;
      if (l == "changed WelcomeDouble 4 [Watch* Close*]") closeFull.toldAt = f;
    }
  }
  EXPECT_EQ(sight.frame, 1);
  EXPECT_EQ(sight.toldAt, sight.frame);
  EXPECT_GT(closeFull.frame, 30);
  EXPECT_EQ(closeFull.toldAt, closeFull.frame);

  sw::Tween::scaleTo(*popup, 0.f, 0.f, 0.1f, {.ease = sw::Ease::Linear});
  int gone = -1, toldGone = -1;
  for (int f = 1; f <= 20; ++f) {
    frames(1);
    if (gone < 0 && popup->transform().localScale().x <= 0) gone = f;
    for (const std::string& l : take())
      if (l.starts_with("closed WelcomeDouble")) toldGone = f;
  }
  EXPECT_GT(gone, 1);
  EXPECT_EQ(toldGone, gone);
}

TEST_F(PageTest, AnOpenPageThatIsDestroyedIsToldClosedAndAMissingButtonIsLeftOutWithAWarning) {
  take();
  sw::GameObject* menu = find("/Canvas/MainMenu");
  sw::Component::destroy(menu->findChild("Play"));
  frames(2);  // gone at the end of the first frame, seen gone in the next
  EXPECT_EQ(take(), (std::vector<std::string>{"changed MainMenu 1 []"})) << "a button gone is no longer offered";
  sw::Component::destroy(menu);
  frames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"closed MainMenu 1 []"}));

  // A page whose button is not where its kind has it (the sixth child now, the main menu gone).
  sw::GameObject* bare = inactive("Help", find("/Canvas"));
  bare->addComponent<Page>()->Kind = sw::PageKind::Help;
  bare->setActive(true);
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "page Help: no button Continue", logStart_));
  EXPECT_EQ(take(), (std::vector<std::string>{"opened Help 5 []"}));
}

// The figure is told as the page opens and with each change while it is open, in the frame of
// the change; a change while it is closed is not told.
TEST_F(PageTest, APagesFigureIsToldWithEachChangeWhileItIsOpen) {
  take();
  sw::GameObject* page = find("/Canvas/LevelComplete");
  sw::Text* coins = page->findChild("Coins")->getComponent<sw::Text>();
  coins->setText("50");
  page->setActive(true);
  coins->setText("120");
  frames(1);
  coins->setText("120");
  frames(1);
  page->setActive(false);
  coins->setText("300");
  frames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"opened LevelComplete 5 [] 50", "changed LevelComplete 5 [] 120",
                                              "closed LevelComplete 5 [] 120"}));
}

}  // namespace
