// A replay finds the object an input was given to by its place: a name shared by siblings
// (the save points of a level, say) is told apart by its rank among them.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "replay/object_locator.h"
#include "support/runtime_fixture.h"

namespace {

class ObjectLocator : public sw::test::RuntimeEngineTest {};

TEST_F(ObjectLocator, SharedNamesGetTheirRankAndComeBackToTheSameObject) {
  sw::GameObject* level = sw::GameObject::create("Level_9");
  sw::GameObject* first = sw::GameObject::create("SavePoint", level);
  sw::GameObject::create("Deck", level);
  sw::GameObject* second = sw::GameObject::create("SavePoint", level);
  sw::GameObject* inner = sw::GameObject::create("Flag", second);
  sw::GameObject* twin = sw::GameObject::create("Level_9");  // a second root of that name
  sw::GameObject* onTwin = sw::GameObject::create("SavePoint", twin);

  struct Case {
    sw::GameObject* object;
    const char* locator;
  };
  for (const Case& c : {Case{level, "/Level_9[0]"}, Case{first, "/Level_9[0]/SavePoint[0]"},
                        Case{second, "/Level_9[0]/SavePoint[1]"}, Case{inner, "/Level_9[0]/SavePoint[1]/Flag"},
                        Case{twin, "/Level_9[1]"}, Case{onTwin, "/Level_9[1]/SavePoint"}}) {
    EXPECT_EQ(replay::locatorOf(*c.object), c.locator);
    EXPECT_EQ(replay::objectAt(c.locator), c.object) << c.locator;
  }
  EXPECT_EQ(replay::objectAt("/Level_9[0]/SavePoint[2]"), nullptr) << "past the last of that name";
  EXPECT_EQ(replay::objectAt("/Level_9[1]/Deck"), nullptr);
  EXPECT_EQ(replay::objectAt("Level_9"), nullptr) << "a locator starts at the roots";
}

}  // namespace
