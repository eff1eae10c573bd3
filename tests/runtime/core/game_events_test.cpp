// The game's event feed: every listener told in the order it subscribed, and a listener that
// subscribes or unsubscribes while an event is told changes the list only after it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/game_events.h"
#include "runtime/core/engine_context.h"

namespace sw {
namespace {

class GameEventFeed : public ::testing::Test {
 protected:
  void SetUp() override { rt::context().reset(); }
  void TearDown() override { rt::context().reset(); }

  // A listener that writes "who:state" for each event it is told.
  GameEvents::Listener writer(std::string who) {
    return [this, who](const GameEvent& e) { heard.push_back(who + ":" + std::string(e.state)); };
  }
  static void tell(const char* state) {
    GameEvents::publish({.kind = GameEvent::Kind::PlayStateChanged, .state = state, .from = "GamePlay"});
  }
  std::vector<std::string> heard;
};

TEST_F(GameEventFeed, TellsEveryListenerInTurnUntilItUnsubscribes) {
  const int a = GameEvents::subscribe(writer("a"));
  const int b = GameEvents::subscribe(writer("b"));
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  tell("Pause");
  GameEvents::unsubscribe(a);
  GameEvents::unsubscribe(a);  // twice, and unknown ids, are ignored
  GameEvents::unsubscribe(0);
  GameEvents::unsubscribe(b + 100);
  tell("Revive");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:Pause", "b:Pause", "b:Revive"}));
}

TEST_F(GameEventFeed, ChangesMadeWhileAnEventIsToldApplyFromTheNextEvent) {
  int self = 0, later = 0, dropped = 0;
  self = GameEvents::subscribe([&](const GameEvent& e) {
    heard.push_back("self:" + std::string(e.state));
    GameEvents::unsubscribe(self);
    GameEvents::unsubscribe(dropped);  // a listener still to be told this event
    later = GameEvents::subscribe(writer("later"));
  });
  dropped = GameEvents::subscribe(writer("dropped"));
  GameEvents::subscribe(writer("kept"));
  tell("Pause");
  tell("Revive");
  EXPECT_EQ(heard, (std::vector<std::string>{"self:Pause", "kept:Pause", "kept:Revive", "later:Revive"}));
  GameEvents::unsubscribe(later);
  tell("GamePlay");
  EXPECT_EQ(heard.back(), "kept:GamePlay");
}

TEST_F(GameEventFeed, ASubscriptionListensForItsLifetimeAndOutlivesAResetHarmlessly) {
  {
    GameEvents::Subscription scoped(writer("scoped"));
    tell("Pause");
  }
  tell("Revive");
  EXPECT_EQ(heard, std::vector<std::string>{"scoped:Pause"});

  // A reset drops the run's listeners; the subscription made before it then unsubscribes
  // nothing when it ends, not the listener subscribed after the reset.
  heard.clear();
  auto before = std::make_unique<GameEvents::Subscription>(writer("before"));
  rt::context().reset();
  GameEvents::Subscription after(writer("after"));
  before.reset();
  tell("LevelComplete");
  EXPECT_EQ(heard, std::vector<std::string>{"after:LevelComplete"});
}

}  // namespace
}  // namespace sw
