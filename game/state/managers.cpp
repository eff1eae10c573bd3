/*
 * Resolves a target, operation or field by name in the type registry and then acts on the live
 * component of that type. The public functions start from typeOf, directly or through instanceFor
 * and fieldOf, and a failed lookup ends as null, false or nullopt. The set of names already
 * reported is the only state kept here; it sits behind a mutex and is emptied by
 * resetProcessState.
 */
#include "state/managers.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/behaviour.h"
#include "platform/log.h"

namespace managers {

namespace {

std::mutex reportedMutex;
std::set<std::string, std::less<>> reported;

// The check and the insertion happen under one lock, so two threads that meet the same unknown
// name cannot both be told to log it.
bool firstReport(const std::string& what) {
  std::lock_guard lock(reportedMutex);
  return reported.insert(what).second;
}

// The registered type of a target; null (reported once) when it is not registered.
const sw::TypeInfo* typeOf(const Target& target) {
  if (const sw::TypeInfo* t = sw::registry().find(target.type)) return t;
  if (firstReport(target.type)) {
    if (target.toCome)
      sw::log::info("managers: {} belongs to the {} subsystem, not in this build; calls to it are skipped",
                    target.type, target.toCome);
    else
      sw::log::warning("managers: {} is not a registered type; calls to it are skipped", target.type);
  }
  return nullptr;
}

sw::Component* liveInstance(const sw::TypeInfo* t) {
  return t ? sw::findFirstComponent(*t, true) : nullptr;
}

// The live instance of the operation's type, when the type has that operation.
sw::Component* instanceFor(const Op& op) {
  const sw::TypeInfo* t = typeOf(*op.target);
  if (!t) return nullptr;
  // Tested before the instance is looked up, so an unknown operation is reported even while no
  // instance is live.
  if (!t->op(op.name)) {
    // The key joins type and operation, so a report about the type alone does not silence one
    // about its members.
    if (firstReport(std::string(op.target->type) + "." + op.name))
      sw::log::warning("managers: {} has no operation {}; calls of it are skipped", op.target->type, op.name);
    return nullptr;
  }
  return liveInstance(t);
}

// The live instance and the field, when the type has that field.
std::pair<sw::Component*, const sw::FieldInfo*> fieldOf(const Field& field) {
  const sw::TypeInfo* t = typeOf(*field.target);
  if (!t) return {};
  const sw::FieldInfo* f = t->field(field.name);
  if (!f) {
    if (firstReport(std::string(field.target->type) + "." + field.name))
      sw::log::warning("managers: {} has no field {}", field.target->type, field.name);
    return {};
  }
  // The instance can be null while the field is set, but never the reverse, so callers need to
  // test only the instance.
  return {liveInstance(t), f};
}

}  // namespace

sw::Component* find(const Target& type) {
  const sw::TypeInfo* t = typeOf(type);
  return t ? liveInstance(t) : nullptr;
}

bool call(const Op& op, const sw::Arg& arg) {
  sw::Component* c = instanceFor(op);
  return c && sw::callOperation(*c, op.name, arg);
}

bool invoke(const Op& op, float delaySeconds) {
  // Scheduling needs a Behaviour: a live component of another kind gives false, just as a missing
  // one does.
  auto* b = dynamic_cast<sw::Behaviour*>(instanceFor(op));
  if (!b) return false;
  b->invoke(op.name, delaySeconds);
  return true;
}

sw::GameObject* objectField(const Field& field) {
  auto [c, f] = fieldOf(field);
  if (!c || !f->get) return nullptr;
  sw::Object* o = sw::refTarget(f->get(c));
  // The reference may name an object or one of its components; a component is answered with the
  // object that owns it.
  if (auto* g = dynamic_cast<sw::GameObject*>(o)) return g;
  if (auto* comp = dynamic_cast<sw::Component*>(o)) return comp->gameObject();
  return nullptr;
}

std::optional<bool> boolField(const Field& field) {
  auto [c, f] = fieldOf(field);
  if (!c || !f->get) return std::nullopt;
  const sw::Value v = f->get(c);
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  return std::nullopt;
}

bool setField(const Field& field, const sw::Value& value) {
  auto [c, f] = fieldOf(field);
  if (!c) return false;
  if (!f->set) {
    sw::log::warning("{}.{} cannot be set", field.target->type, field.name);
    return false;
  }
  try {
    // A setter that rejects the value by throwing a standard exception is turned into a warning
    // and false, so callers need no handler.
    f->set(c, value);
  } catch (const std::exception&) {
    sw::log::warning("{}.{} cannot take that value", field.target->type, field.name);
    return false;
  }
  return true;
}

void resetProcessState() {
  std::lock_guard lock(reportedMutex);
  reported.clear();
}

}  // namespace managers
