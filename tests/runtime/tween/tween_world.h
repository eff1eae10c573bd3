#pragma once
// A world with a tween system and a component type that records the callbacks it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "runtime/core/world.h"
#include "runtime/tween/tween_system.h"

namespace tween_test {

// Receives tween callbacks by name and remembers them in order.
class Receiver : public sw::Component {
 public:
  Receiver() = default;

  std::vector<float> values;
  std::vector<sw::Vec3> vectors;
  std::vector<int> ints;
  int completions = 0;
  int valuesAtCompletion = -1;
  std::vector<std::string> calls;  // every callback's name, in order

  void OnValue(float v) { values.push_back(v); calls.push_back("OnValue"); }
  void OnVector(sw::Vec3 v) { vectors.push_back(v); calls.push_back("OnVector"); }
  void OnInt(int v) { ints.push_back(v); calls.push_back("OnInt"); }
  void OnText(std::string) { calls.push_back("OnText"); }
  void OnDone() {
    ++completions;
    valuesAtCompletion = static_cast<int>(values.size() + vectors.size());
    calls.push_back("OnDone");
  }
  // Starts tweens from inside a callback: enough of them to make the tween tables grow.
  void Chain() {
    for (int i = 0; i < 100; ++i) sw::Tween::value(*gameObject(), 0.f, 1.f, 1.f);
    sw::Tween::moveTo(*gameObject(), sw::Vec3(7), 0.f);
    calls.push_back("Chain");
  }
  // Stops every tween of its own object from inside a callback.
  void StopMine(float v) {
    values.push_back(v);
    sw::Tween::stopAll(*gameObject());
  }

  static void describe(sw::TypeBuilder<Receiver>& t) {
    t.op("OnValue", &Receiver::OnValue);
    t.op("OnVector", &Receiver::OnVector);
    t.op("OnInt", &Receiver::OnInt);
    t.op("OnText", &Receiver::OnText);
    t.op("OnDone", &Receiver::OnDone);
    t.op("StopMine", &Receiver::StopMine);
    t.op("Chain", &Receiver::Chain);
  }
};

// A second type with the same value operation: callbacks reach every component that has it.
class Echo : public sw::Component {
 public:
  Echo() = default;
  std::vector<float> values;
  void OnValue(float v) { values.push_back(v); }
  static void describe(sw::TypeBuilder<Echo>& t) { t.op("OnValue", &Echo::OnValue); }
};

inline void registerTestTypes() {
  static const bool once = [] {
    sw::registry().add<Receiver>("TweenTestReceiver");
    sw::registry().add<Echo>("TweenTestEcho");
    return true;
  }();
  (void)once;
}

class TweenWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  TweenWorld() {
    registerTestTypes();
    world.addSystem(&tweens);
  }
  ~TweenWorld() override { world.removeSystem(&tweens); }

  sw::GameObject* object(const char* name = "Element") { return sw::GameObject::create(name); }
  Receiver* receiverOn(sw::GameObject* o) { return o->addComponent<Receiver>(); }
  void frames(int n) { world.runFrames(n); }

  sw::rt::World world{sw::rt::WorldConfig{}};
  sw::rt::TweenSystem tweens;
};

// Vectors equal within `eps` on each axis.
inline ::testing::AssertionResult near(sw::Vec3 a, sw::Vec3 b, float eps = 1e-4f) {
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(a[i] - b[i]) <= eps))
      return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                           << b.x << ", " << b.y << ", " << b.z << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace tween_test
