#pragma once
// A page of the game's screens tells the game's event feed when it comes into sight, goes, or
// changes what it offers, so that a listener (the autopilot player, a recorder) knows what is
// on screen without looking for pages by name.
//
// Pages come into sight in several ways: shown directly, already shown when the scene is built,
// brought in by their page tween, or popped up from a scale of zero. The page tells a change of
// its active state at once (enabled, disabled, destroyed) and its canvas's PageWatch looks at
// every page once a frame after the animations have run, for what a scale tween did: a page is
// told opened in the very frame it can first be seen, whatever showed it.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/behaviour.h"
#include "platform/game_events.h"
#include "platform/ui.h"

class Page final : public sw::Behaviour {
 public:
  // Shown in full: a button's own scale, at least this.
  static constexpr float kFullScale = 0.99f;
  // The most buttons a page offers (the garage's four).
  static constexpr std::size_t kMaxButtons = 4;

  sw::PageKind Kind = sw::PageKind::MainMenu;
  // The text a player reads on the page, told with each change (the coins a level won).
  sw::Ref<sw::Text> Figure;

  void awake() override;
  void onEnable() override { refresh(true); }
  void onDisable() override { refresh(false); }

  // Tells the feed what changed since the last look; `enabled` false when the page is going.
  void refresh(bool enabled);

  static void describe(sw::TypeBuilder<Page>& t);

 private:
  struct Offer {
    sw::PageAction action;
    sw::Ref<sw::GameObject> object;
  };
  void publish(sw::GameEvent::Kind kind);

  // Fixed arrays: building and telling a page asks the heap for nothing.
  std::array<Offer, kMaxButtons> offers_{};
  std::size_t offerCount_ = 0;
  std::array<sw::PageButton, kMaxButtons> told_{};  // the buttons as last told
  std::string figure_;                // the figure as last told
  bool open_ = false;
  unsigned readyMask_ = 0;
};

// Tells the event feed that `page` is to open once a delay is over (`due`), or that the delay is
// over; `by` is the object of the behaviour that schedules it.
void tellPageDue(sw::PageKind page, bool due, sw::GameObject* by);

// On a canvas: looks at the canvas's pages after the frame's animations (late update). A page
// joins its canvas's watch when it is first enabled (before that it cannot be seen).
class PageWatch final : public sw::Behaviour {
 public:
  void watch(Page& page) {
    if (pages_.empty()) pages_.reserve(32);  // a canvas's pages, in one request
    pages_.emplace_back(&page);
  }
  void lateUpdate() override;
  static void describe(sw::TypeBuilder<PageWatch>&) {}

 private:
  std::vector<sw::Ref<Page>> pages_;
};
