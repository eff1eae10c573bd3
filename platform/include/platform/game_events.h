#pragma once
// What the game tells about itself as it happens: the play state changed, a level started or
// ended, a save point was reached, a page opened, changed or closed. A listener (the autopilot player, a recorder) learns from these
// what happened instead of comparing the scene and the game's objects from frame to frame.
//
// Main thread only. A listener is called at once, inside the call that publishes; the texts and
// the object it is given are valid only during that call.
#include <functional>
#include <span>
#include <string_view>

#include "platform/enum_names.h"

namespace sw {

class GameObject;

// The pages of the game's screens: the menu's, then the level's.
enum class PageKind : int {
  MainMenu, Settings, Garage, LevelSelection, CrossPromo, DailyReward, WelcomeReward, WelcomeDouble,
  DoubleDailyBonus, RateUsLaunch, LaunchScreen,
  Hud, DoubleLCReward, NoInternet, AdLoading, Pause, Help, SavepointHelp, Revive, DoubleRewardOffer,
  LevelComplete, LevelFailed, RatePage, RateUs, NewVehicle,
};
inline constexpr EnumName<PageKind> kPageKindNames[] = {
    {"MainMenu", PageKind::MainMenu},         {"Settings", PageKind::Settings},
    {"Garage", PageKind::Garage},             {"LevelSelection", PageKind::LevelSelection},
    {"CrossPromo", PageKind::CrossPromo},     {"DailyReward", PageKind::DailyReward},
    {"WelcomeReward", PageKind::WelcomeReward}, {"WelcomeDouble", PageKind::WelcomeDouble},
    {"DoubleDailyBonus", PageKind::DoubleDailyBonus}, {"RateUsLaunch", PageKind::RateUsLaunch},
    {"LaunchScreen", PageKind::LaunchScreen}, {"Hud", PageKind::Hud},
    {"DoubleLCReward", PageKind::DoubleLCReward}, {"NoInternet", PageKind::NoInternet},
    {"AdLoading", PageKind::AdLoading},       {"Pause", PageKind::Pause},
    {"Help", PageKind::Help},                 {"SavepointHelp", PageKind::SavepointHelp},
    {"Revive", PageKind::Revive},             {"DoubleRewardOffer", PageKind::DoubleRewardOffer},
    {"LevelComplete", PageKind::LevelComplete}, {"LevelFailed", PageKind::LevelFailed},
    {"RatePage", PageKind::RatePage},         {"RateUs", PageKind::RateUs},
    {"NewVehicle", PageKind::NewVehicle},
};

// What a page's button does for the player who presses it.
enum class PageAction : int {
  Play, Next, Prev, Buy, Close, Collect, Watch, Claim, Later, Continue, Pause, Home, Retry,
  ReviveCoins, ReviveVideo, NoThanks, Ok,
};

// A button an open page offers. `ready`: shown in full (a popup's close button grows in a
// moment after the popup). `level`: the level a level map's button starts.
struct PageButton {
  PageAction action = PageAction::Close;
  GameObject* object = nullptr;
  bool ready = false;
  int level = 0;
};

struct GameEvent {
  enum class Kind {
    PlayStateChanged,  // `state` is the new play state, `from` the one before
    LevelStarted,      // `level`, `vehicle`, `object` the vehicle driven, `state` the play state
    LevelEnded,        // the level's play is gone (its scene left or reloaded)
    SavePointReached,  // `object` the save point, `name` its name
    // A page came into sight (active and not scaled away), went, or changed what it offers or
    // its figure: `page` its kind, `object` it, `name` its name, `order` its place in the drawing
    // order of its canvas (later ones above), `buttons` what it offers, `figure` the text of its
    // figure (the level-complete page's coins), if it has one.
    PageOpened,
    PageClosed,
    PageChanged,
    // `page` is to open once a delay is over (`due`), or its delay is over (not `due`); `object`
    // the object of the behaviour that waits.
    PageDue,
    // The garage shows `vehicle`, which is `state`: "unlocked", "for sale" (for `number` coins),
    // "by progress" or "on a timer" (the special vehicle).
    VehicleShown,
    // The level map shows its set `number` of levels: `buttons` their buttons, in level order.
    LevelsShown,
    // The daily bonus page offers the bonus of day `number`: `buttons` its claim button.
    BonusOffered,
  };
  Kind kind = Kind::PlayStateChanged;
  std::string_view name;
  std::string_view state;
  std::string_view from;
  int level = 0;
  int vehicle = -1;
  GameObject* object = nullptr;
  PageKind page = PageKind::MainMenu;
  int order = 0;
  std::span<const PageButton> buttons;
  std::string_view figure;
  int number = 0;
  bool due = false;
};

namespace GameEvents {

using Listener = std::function<void(const GameEvent&)>;

// Calls `listener` with every event published from now on until it is unsubscribed; returns
// the id to unsubscribe it with (never 0).
int subscribe(Listener listener);
// Stops calling the listener; an unknown id is ignored.
void unsubscribe(int id);
// Tells every listener, in the order they subscribed.
void publish(const GameEvent& event);

// Subscribed for as long as it lives.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(Listener listener) : id_(subscribe(std::move(listener))) {}
  ~Subscription() { unsubscribe(id_); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

 private:
  int id_ = 0;
};

}  // namespace GameEvents
}  // namespace sw
