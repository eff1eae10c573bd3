/*
 * Registers console commands and readable values for the driven vehicle. Commands pass through
 * addVehicleCommand and reads through addVehicleRead; both look the vehicle up at the moment of
 * use, so they follow a change of vehicle without being registered again. The handlers check their
 * words before acting on the vehicle. They answer unresolved for bad words or a missing volume,
 * and unmet when a valid request could not be carried out.
 */
#include <optional>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "runtime/core/console.h"
#include "runtime/core/console/words.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "runtime/vehicle/vehicle_module.h"

namespace sw::rt {

namespace {

using console_words::parseFloat;
using console_words::unquote;

// A negative number fails the parse, which lets toCommand cast the index to an unsigned type.
bool parseIndex(const std::string& s, int& out) { return console_words::parseInt(s, out) && out >= 0; }

CommandResult autopilotCommand(VehicleController& v, const std::vector<std::string>& a) {
  if (a[0] != "on" && a[0] != "off") return CommandResult::unresolved("usage: vehicle autopilot on|off");
  auto* pilot = v.gameObject()->getComponent<Autopilot>();
  if (a[0] == "off") {
    // Switching off never creates an Autopilot, and one that exists stays on the vehicle, so
    // Vehicle.autopilot then reports its status rather than the fixed word "off".
    if (pilot) pilot->disengage();
    return CommandResult::ok();
  }
  if (!pilot) pilot = v.gameObject()->addComponent<Autopilot>();
  pilot->engage();
  // engage() can give up at once, so the state is checked here to report that as a failed command
  // together with the pilot's own reason.
  if (pilot->state() == Autopilot::State::GaveUp)
    return CommandResult::unmet("vehicle autopilot on: " + pilot->status());
  return CommandResult::ok();
}

CommandResult inputCommand(VehicleController& v, const std::vector<std::string>& a) {
  float in[3];
  // All three values are parsed and range-checked before any is applied, so a bad line leaves the
  // current script input as it was.
  if (!parseFloat(a[0], in[0]) || !parseFloat(a[1], in[1]) || !parseFloat(a[2], in[2]))
    return CommandResult::unresolved("usage: vehicle input THROTTLE STEER BRAKE (each -1..1)");
  for (float x : in)
    if (x < -1 || x > 1) return CommandResult::unresolved("vehicle input: each value must be within -1..1");
  // "0 0 0" hands control back by withdrawing the script entry. A negative brake passes the range
  // check and counts as no brake here.
  if (in[0] == 0 && in[1] == 0 && in[2] <= 0) v.clearInput(DriveSource::Script);
  else v.setInput(DriveSource::Script, {in[0], in[1], in[2]});
  return CommandResult::ok();
}

// The trigger volumes, in creation order, whose object is named `key` or whose tag contains it.
std::vector<Collider*> volumesMatching(const std::string& key) {
  std::vector<Collider*> out;
  // The tag test is a substring match, so "SavePoint" also finds volumes tagged "SavePointHelp",
  // and those take up index numbers too.
  for (Collider* c : findObjectsOfType<Collider>())
    if (c->isTrigger() && (c->gameObject()->name() == key || c->gameObject()->tag().find(key) != std::string::npos))
      out.push_back(c);
  return out;
}

CommandResult toCommand(VehicleController& v, const std::vector<std::string>& a) {
  int index = 0;
  if (a.size() >= 2 && !parseIndex(a[1], index)) return CommandResult::unresolved("usage: vehicle to NAME_OR_TAG [INDEX]");
  std::string key = unquote(a[0]);
  std::vector<Collider*> volumes = volumesMatching(key);
  // The index counts from 0, so this also catches an empty list, where even the default index 0 is
  // out of range.
  if (index >= static_cast<int>(volumes.size()))
    return CommandResult::unresolved(fmt::format("vehicle to {} {}: {} such volume(s)", key, index, volumes.size()));
  Collider* volume = volumes[static_cast<std::size_t>(index)];
  // The chassis centre goes to the volume's centre, the heading to the volume's.
  Transform& t = v.transform();
  Vec3 chassisOffset{0, 0, 0};
  // The rotation comes first: the offset below is measured in world space and would be wrong if
  // the vehicle turned afterwards.
  t.setRotation(volume->transform().rotation());
  for (Collider* c : v.gameObject()->getComponents<Collider>())
    if (!c->isTrigger()) {
      // The first solid collider stands for the chassis. Without one the offset stays 0 and the
      // vehicle's origin goes to the centre of the volume.
      chassisOffset = c->worldCenter() - t.position();
      break;
    }
  // The target is the collider's centre, not its object's origin: for a 4 m high save point
  // standing on the deck, that is 2 m above the surface.
  t.setPosition(volume->worldCenter() - chassisOffset);
  if (auto* rb = v.gameObject()->getComponent<RigidBody>()) {
    // The speed from before the move would otherwise carry the vehicle straight out of the volume.
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }
  return CommandResult::ok();
}

// A `vehicle VERB ...` row: it acts on the driven vehicle, and fails cleanly when there is none.
void addVehicleCommand(const std::string& verb, std::string args, std::string help,
                       CommandResult (*run)(VehicleController&, const std::vector<std::string>&)) {
  // The lambda holds its own copies of the verb and the function pointer, because it runs long
  // after this call has returned.
  Console::addCommand({"vehicle " + verb, std::move(args), std::move(help),
                       [verb, run](Console&, const std::vector<std::string>& a) {
                         VehicleController* v = VehicleController::driven();
                         if (!v) return CommandResult::unresolved("vehicle " + verb + ": no active vehicle");
                         return run(*v, a);
                       }});
}

template <class F>
void addVehicleRead(const std::string& address, F read) {
  // With no driven vehicle the read yields no value, which differs from a real 0 or false.
  Console::addGlobal(address, [read]() -> std::optional<Value> {
    VehicleController* v = VehicleController::driven();
    if (!v) return std::nullopt;
    return read(*v);
  });
}

}  // namespace

void registerVehicleConsole() {
  addVehicleCommand("autopilot", "on|off", "the autopilot drives the driven vehicle along the level's path",
                    autopilotCommand);
  addVehicleCommand("input", "THROTTLE STEER BRAKE", "script input to the driven vehicle (each -1..1)", inputCommand);
  addVehicleCommand("to", "NAME_OR_TAG [INDEX]",
                    "place the driven vehicle inside the INDEX-th volume whose name equals or whose tag contains "
                    "NAME_OR_TAG",
                    toCommand);
  addVehicleRead("Vehicle.position", [](VehicleController& v) { return Value(v.transform().position()); });
  addVehicleRead("Vehicle.speed", [](VehicleController& v) { return Value(v.speed()); });
  // A vehicle without a RigidBody reads as not kinematic.
  addVehicleRead("Vehicle.kinematic", [](VehicleController& v) {
    auto* rb = v.gameObject()->getComponent<RigidBody>();
    return Value(rb && rb->isKinematic());
  });
  addVehicleRead("Vehicle.controllerEnabled", [](VehicleController& v) { return Value(v.enabled()); });
  addVehicleRead("Vehicle.autopilot", [](VehicleController& v) {
    auto* p = v.gameObject()->getComponent<Autopilot>();
    return Value(p ? p->status() : std::string("off"));
  });
  // Without an Autopilot the progress is 0, so this value alone can't tell a missing pilot from
  // one that has made no progress; Vehicle.autopilot gives the status as well.
  addVehicleRead("Vehicle.progress", [](VehicleController& v) {
    auto* p = v.gameObject()->getComponent<Autopilot>();
    return Value(p ? p->progress() : 0.0f);
  });
}

}  // namespace sw::rt
