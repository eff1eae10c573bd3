#pragma once
// What the game tells about itself as it happens: the play state changed, a level started or
// ended, a save point was reached. A listener (the autopilot player, a recorder) learns from these
// what happened instead of comparing the scene and the game's objects from frame to frame.
//
// Main thread only. A listener is called at once, inside the call that publishes; the texts and
// the object it is given are valid only during that call.
#include <functional>
#include <string_view>

namespace sw {

class GameObject;

struct GameEvent {
  enum class Kind {
    PlayStateChanged,  // `state` is the new play state, `from` the one before
    LevelStarted,      // `level`, `vehicle`, `object` the vehicle driven, `state` the play state
    LevelEnded,        // the level's play is gone (its scene left or reloaded)
    SavePointReached,  // `object` the save point, `name` its name
  };
  Kind kind = Kind::PlayStateChanged;
  std::string_view name;
  std::string_view state;
  std::string_view from;
  int level = 0;
  int vehicle = -1;
  GameObject* object = nullptr;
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
