/*
 * Hooks and operations of a probe end in one append to the vector that trace() returns, written as
 * label, dot and name, so calls on several objects can be compared as a single ordered list. Tests
 * clear that vector before the part they measure. describe() ties the names used in scene files
 * and in delayed calls to the members, and registerProbeTypes() has to run before those names are
 * used. Quiet stays out of the trace and counts its updates instead.
 */
#pragma once
// A behaviour that writes each hook it receives to a shared trace, for lifecycle tests.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/registry.h"

namespace sw::test {

std::vector<std::string>& trace();

class Probe : public Behaviour {
 public:
  std::string label = "p";
  int value = 0;
  float speed = 0;
  enum class Side { None, Left, Right } side = Side::None;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> targets;
  // What the probe does in its update (set by tests).
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onAwake;

  // The hook is logged before the callback runs, so what the callback logs comes after it in the
  // trace.
  void awake() override { log("awake"); if (onAwake) onAwake(*this); }
  void onEnable() override { log("onEnable"); }
  void start() override { log("start"); }
  void update() override {
    log("update");
    if (onUpdate) onUpdate(*this);
  }
  void fixedUpdate() override { log("fixedUpdate"); }
  void lateUpdate() override { log("lateUpdate"); }
  void onDisable() override { log("onDisable"); }
  void onDestroy() override { log("onDestroy"); }
  void Ping() { log("Ping"); }
  void PingInt(int v) { log("PingInt " + std::to_string(v)); }
  void PingString(std::string s) { log("PingString " + s); }
  // std::to_string gives a float six decimals: Mix("s", 2, 0.5f, true) logs "p.Mix s 2 0.500000
  // true".
  void Mix(const std::string& s, int n, float f, bool b) {
    log("Mix " + s + " " + std::to_string(n) + " " + std::to_string(f) + " " + (b ? "true" : "false"));
  }
  // A null object is allowed: Aim(nullptr, Side::Right) logs "p.Aim nothing 2".
  void Aim(GameObject* o, Side s) { log("Aim " + (o ? o->name() : std::string("nothing")) + " " + std::to_string(int(s))); }

  static void describe(TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label);
    t.field("value", &Probe::value);
    t.field("speed", &Probe::speed);
    // These pairs repeat enum Side by hand, so a change to one needs the same change in the other.
    t.field("side", &Probe::side, {{"None", 0}, {"Left", 1}, {"Right", 2}});
    t.field("target", &Probe::target);
    t.field("targets", &Probe::targets);
    t.op("Ping", &Probe::Ping);
    t.op("PingInt", &Probe::PingInt);
    t.op("PingString", &Probe::PingString);
    t.op("Mix", &Probe::Mix);
    t.op("Aim", &Probe::Aim);
  }

 private:
  void log(const std::string& hook) { trace().push_back(label + "." + hook); }
};

// Only an update hook: no fixed or late dispatch.
class Quiet : public Behaviour {
 public:
  int updates = 0;
  void update() override { ++updates; }
};

void registerProbeTypes();

}  // namespace sw::test
