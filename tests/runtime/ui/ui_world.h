/*
 * Gives widget tests a fixture that owns a world with an input system and a widget system, plus
 * two behaviours that write down what is called on them. A test queues touches, runs frames so the
 * systems can handle them, then reads the recorded calls or drag events.
 */
#pragma once
// A bare world with the input and widget systems, as the engine runs them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "runtime/core/world.h"
#include "runtime/input/input_system.h"
#include "runtime/ui/ui_module.h"
#include "runtime/ui/ui_system.h"

namespace sw::test {

// Receives button bindings.
class ClickTarget : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Count() { calls.push_back("Count"); }
  void AddInt(int v) { calls.push_back("AddInt " + std::to_string(v)); }
  // std::to_string prints a float with six decimals, so Scale(0.5f) is stored as "Scale 0.500000".
  void Scale(float v) { calls.push_back("Scale " + std::to_string(v)); }
  void Rename(std::string s) { calls.push_back("Rename " + s); }
  static void describe(TypeBuilder<ClickTarget>& t) {
    t.op("Count", &ClickTarget::Count);
    t.op("AddInt", &ClickTarget::AddInt);
    t.op("Scale", &ClickTarget::Scale);
    t.op("Rename", &ClickTarget::Rename);
  }
};

// Records the drag events of its object.
class DragRecorder : public Behaviour, public DragHandler {
 public:
  std::vector<std::string> events;
  // Runs parallel to events: record() appends to both, so data[i] is the event behind events[i].
  std::vector<PointerEvent> data;
  void onBeginDrag(const PointerEvent& e) override { record("begin", e); }
  void onDrag(const PointerEvent& e) override { record("drag", e); }
  void onEndDrag(const PointerEvent& e) override { record("end", e); }

 private:
  void record(const char* what, const PointerEvent& e) {
    events.push_back(what);
    data.push_back(e);
  }
};

inline void registerTestUiTypes() {
  // gtest builds a new fixture for each test, so this flag, shared by the whole process, lets the
  // registrations below run just once.
  static bool done = false;
  if (done) return;
  done = true;
  rt::registerUiTypes();
  registry().add<ClickTarget>("ClickTarget");
  registry().add<DragRecorder>("DragRecorder");
}

class UiWorld : public ::testing::Test {
 protected:
  UiWorld() {
    registerTestUiTypes();
    world.addSystem(&input);
    world.addSystem(&ui);
  }

  void touch(int finger, Vec2 p, TouchPhase phase) { input.queueTouch(finger, p, phase); }
  void step(int n = 1) { world.runFrames(n); }

  rt::World world{rt::WorldConfig{}};
  rt::InputSystem input;
  rt::UiSystem ui;
};

}  // namespace sw::test
