#include <charconv>
#include <optional>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "runtime/core/console.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "runtime/vehicle/vehicle_module.h"

namespace sw::rt {

namespace {

bool parseFloat(const std::string& s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseIndex(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
}

std::string unquote(const std::string& s) {
  return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
}

CommandResult autopilotCommand(VehicleController& v, const std::vector<std::string>& a) {
  if (a.size() < 3 || (a[2] != "on" && a[2] != "off")) return CommandResult::unresolved("usage: vehicle autopilot on|off");
  auto* pilot = v.gameObject()->getComponent<Autopilot>();
  if (a[2] == "off") {
    if (pilot) pilot->disengage();
    return CommandResult::ok();
  }
  if (!pilot) pilot = v.gameObject()->addComponent<Autopilot>();
  pilot->engage();
  if (pilot->state() == Autopilot::State::GaveUp)
    return CommandResult::unmet("vehicle autopilot on: " + pilot->status());
  return CommandResult::ok();
}

CommandResult inputCommand(VehicleController& v, const std::vector<std::string>& a) {
  float in[3];
  if (a.size() < 5 || !parseFloat(a[2], in[0]) || !parseFloat(a[3], in[1]) || !parseFloat(a[4], in[2]))
    return CommandResult::unresolved("usage: vehicle input THROTTLE STEER BRAKE (each -1..1)");
  for (float x : in)
    if (x < -1 || x > 1) return CommandResult::unresolved("vehicle input: each value must be within -1..1");
  if (in[0] == 0 && in[1] == 0 && in[2] <= 0) v.clearInput(DriveSource::Script);
  else v.setInput(DriveSource::Script, {in[0], in[1], in[2]});
  return CommandResult::ok();
}

// The trigger volumes, in creation order, whose object is named `key` or whose tag contains it.
std::vector<Collider*> volumesMatching(const std::string& key) {
  std::vector<Collider*> out;
  for (Collider* c : findObjectsOfType<Collider>())
    if (c->isTrigger() && (c->gameObject()->name() == key || c->gameObject()->tag().find(key) != std::string::npos))
      out.push_back(c);
  return out;
}

CommandResult toCommand(VehicleController& v, const std::vector<std::string>& a) {
  int index = 0;
  if (a.size() < 3 || (a.size() >= 4 && !parseIndex(a[3], index)))
    return CommandResult::unresolved("usage: vehicle to NAME_OR_TAG [INDEX]");
  std::string key = unquote(a[2]);
  std::vector<Collider*> volumes = volumesMatching(key);
  if (index >= static_cast<int>(volumes.size()))
    return CommandResult::unresolved(fmt::format("vehicle to {} {}: {} such volume(s)", key, index, volumes.size()));
  Collider* volume = volumes[static_cast<std::size_t>(index)];
  // The chassis centre goes to the volume's centre, the heading to the volume's.
  Transform& t = v.transform();
  Vec3 chassisOffset{0, 0, 0};
  t.setRotation(volume->transform().rotation());
  for (Collider* c : v.gameObject()->getComponents<Collider>())
    if (!c->isTrigger()) {
      chassisOffset = c->worldCenter() - t.position();
      break;
    }
  t.setPosition(volume->worldCenter() - chassisOffset);
  if (auto* rb = v.gameObject()->getComponent<RigidBody>()) {
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }
  return CommandResult::ok();
}

template <class F>
void addVehicleRead(const std::string& address, F read) {
  Console::addGlobal(address, [read]() -> std::optional<Value> {
    VehicleController* v = VehicleController::driven();
    if (!v) return std::nullopt;
    return read(*v);
  });
}

}  // namespace

void registerVehicleConsole() {
  Console::addCommand("vehicle", [](Console&, const std::vector<std::string>& a) {
    if (a.size() < 2) return CommandResult::unresolved("usage: vehicle autopilot|input|to ...");
    VehicleController* v = VehicleController::driven();
    if (!v) return CommandResult::unresolved("vehicle " + a[1] + ": no active vehicle");
    if (a[1] == "autopilot") return autopilotCommand(*v, a);
    if (a[1] == "input") return inputCommand(*v, a);
    if (a[1] == "to") return toCommand(*v, a);
    return CommandResult::unresolved("usage: vehicle autopilot|input|to ...");
  });
  addVehicleRead("Vehicle.position", [](VehicleController& v) { return Value(v.transform().position()); });
  addVehicleRead("Vehicle.speed", [](VehicleController& v) { return Value(v.speed()); });
  addVehicleRead("Vehicle.kinematic", [](VehicleController& v) {
    auto* rb = v.gameObject()->getComponent<RigidBody>();
    return Value(rb && rb->isKinematic());
  });
  addVehicleRead("Vehicle.controllerEnabled", [](VehicleController& v) { return Value(v.enabled()); });
  addVehicleRead("Vehicle.autopilot", [](VehicleController& v) {
    auto* p = v.gameObject()->getComponent<Autopilot>();
    return Value(p ? p->status() : std::string("off"));
  });
  addVehicleRead("Vehicle.progress", [](VehicleController& v) {
    auto* p = v.gameObject()->getComponent<Autopilot>();
    return Value(p ? p->progress() : 0.0f);
  });
}

}  // namespace sw::rt
