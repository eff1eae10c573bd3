// Step listeners: each pass works on the list as it was when the pass began.
#include <functional>
#include <memory>

#include "physics_fixture.h"

namespace sw::test {
namespace {

class Recorder final : public rt::StepListener {
 public:
  Recorder(std::string name, std::vector<std::string>& out) : name_(std::move(name)), out_(out) {}
  std::function<void()> onBefore, onGone;
  void beforeStep(float) override {
    out_.push_back(name_ + " before");
    if (onBefore) onBefore();
  }
  void afterStep(float) override { out_.push_back(name_ + " after"); }
  void bodyGone(btRigidBody*) override {
    out_.push_back(name_ + " gone");
    if (onGone) onGone();
  }

 private:
  std::string name_;
  std::vector<std::string>& out_;
};

class ListenerTest : public PhysicsTest {
 protected:
  Recorder& listener(const std::string& name, bool add = true) {
    recorders.push_back(std::make_unique<Recorder>(name, events));
    if (add) physics.addListener(recorders.back().get());
    return *recorders.back();
  }
  ~ListenerTest() override {
    for (auto& r : recorders) physics.removeListener(r.get());
  }
  std::vector<std::unique_ptr<Recorder>> recorders;
};

using V = std::vector<std::string>;

TEST_F(ListenerTest, OneAddedDuringAPassWaitsAndOnesRemovedAreSkipped) {
  Recorder& a = listener("a");
  Recorder& b = listener("b");
  listener("c");
  Recorder& d = listener("d", false);
  a.onBefore = [&] {
    physics.removeListener(&b);
    physics.addListener(&d);
    physics.removeListener(&a);
    a.onBefore = nullptr;
  };
  world.step(rt::World::kFixedStep);
  // c still runs although the list shifted under the pass; d joins from the next pass.
  EXPECT_EQ(events, (V{"a before", "c before", "c after", "d after"}));
}

TEST_F(ListenerTest, ARemovalInANestedPassReachesTheOuterPass) {
  GameObject* box = bodyBox("Box", {0, 5, 0});
  Recorder& a = listener("a");
  Recorder& b = listener("b");
  Recorder& c = listener("c");
  // a turns the body off during beforeStep: its bodyGone pass runs inside the beforeStep pass,
  // and b removes c there.
  a.onBefore = [&] {
    a.onBefore = nullptr;
    box->getComponent<RigidBody>()->setEnabled(false);
  };
  b.onGone = [&] { physics.removeListener(&c); };
  world.step(rt::World::kFixedStep);
  EXPECT_EQ(events, (V{"a before", "a gone", "b gone", "b before", "a after", "b after"}));
}

}  // namespace
}  // namespace sw::test
