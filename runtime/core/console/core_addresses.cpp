// The properties every scene object has and the core's globals.
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "runtime/core/console/address.h"

namespace sw::rt::console_address {

namespace {

// Takes either kind of target an address can end at: a scene object itself, or a component, which
// stands for the object that carries it. Another kind of object, or a null pointer, gives null,
// because dynamic_cast of null is null.
GameObject* objectOf(Object* o) {
  if (auto* g = dynamic_cast<GameObject*>(o)) return g;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}

// Wraps a getter on the scene object as a property reader, so the table below needs just a short
// lambda per property. A target with no scene object behind it reads as nullopt and never reaches
// the getter.
template <class F>
PropertyReadFn objectRead(F fn) {
  return [fn](Object* t) -> std::optional<Value> {
    GameObject* g = objectOf(t);
    if (!g) return std::nullopt;
    return fn(*g);
  };
}

// Wraps a Transform setter as a property writer. The value has to convert to a Vec3 before the
// setter runs, so a false result means the transform was not touched.
template <class F>
PropertyWriteFn transformWrite(F setter) {
  return [setter](Object* t, const Value& v) {
    GameObject* g = objectOf(t);
    Vec3 p;
    if (!g || !FieldTraits<Vec3>::from(v, p)) return false;
    setter(g->transform(), p);
    return true;
  };
}

// An entry whose second member is `{}` has no write function; that is how `activeInHierarchy`,
// `name`, `tag` and `childCount` are registered for reading alone.
void addObjectProperties() {
  // Reads the object's own flag, the one setActive writes, and not the state in the hierarchy,
  // which has its own property below.
  addProperty("active", {objectRead([](GameObject& g) { return Value(g.activeSelf()); }),
                         [](Object* t, const Value& v) {
                           GameObject* g = objectOf(t);
                           bool b;
                           // `b` has no value until the conversion succeeds, so both tests must
                           // pass before it is used.
                           if (!g || !FieldTraits<bool>::from(v, b)) return false;
                           g->setActive(b);
                           return true;
                         }});
  addProperty("activeInHierarchy", {objectRead([](GameObject& g) { return Value(g.activeInHierarchy()); }), {}});
  addProperty("name", {objectRead([](GameObject& g) { return Value(g.name()); }), {}});
  addProperty("tag", {objectRead([](GameObject& g) { return Value(g.tag()); }), {}});
  addProperty("childCount", {objectRead([](GameObject& g) { return Value(g.childCount()); }), {}});
  addProperty("position", {objectRead([](GameObject& g) { return Value(g.transform().position()); }),
                           transformWrite([](Transform& t, Vec3 p) { t.setPosition(p); })});
  addProperty("localPosition", {objectRead([](GameObject& g) { return Value(g.transform().localPosition()); }),
                                transformWrite([](Transform& t, Vec3 p) { t.setLocalPosition(p); })});
  addProperty("scale", {objectRead([](GameObject& g) { return Value(g.transform().localScale()); }),
                        transformWrite([](Transform& t, Vec3 p) { t.setLocalScale(p); })});
  // Like `scale`, this goes through the local values of the transform; of these properties
  // `position` alone has a separate local twin.
  addProperty("euler", {objectRead([](GameObject& g) { return Value(g.transform().localEulerAngles()); }),
                        transformWrite([](Transform& t, Vec3 p) { t.setLocalEulerAngles(p); })});
  // `.enabled` of a component; a module may extend it for widgets on a plain object.
  addProperty("enabled", {[](Object* t) -> std::optional<Value> {
                            // Casts to the component itself and does not go through objectOf,
                            // because the flag belongs to one component and not to its object. A
                            // plain scene object therefore reads as nullopt here.
                            if (auto* c = dynamic_cast<Component*>(t)) return Value(c->enabled());
                            return std::nullopt;
                          },
                          [](Object* t, const Value& v) {
                            auto* c = dynamic_cast<Component*>(t);
                            bool b;
                            if (!c || !FieldTraits<bool>::from(v, b)) return false;
                            c->setEnabled(b);
                            return true;
                          }});
}

// The lambdas fetch their value when they are called, not when they are registered, so a read sees
// the scene and time of that moment. `Time.timeScale` is the one entry with a writer.
void addCoreGlobals() {
  addGlobal("Scene.name", {[] { return std::optional<Value>(SceneManager::activeSceneName()); }, {}});
  addGlobal("Scene.buildIndex", {[] { return std::optional<Value>(SceneManager::activeSceneBuildIndex()); }, {}});
  addGlobal("Time.timeScale", {[] { return std::optional<Value>(Time::timeScale()); },
                               [](const Value& v) {
                                 float f;
                                 if (!FieldTraits<float>::from(v, f)) return false;
                                 Time::setTimeScale(f);
                                 return true;
                               }});
  addGlobal("Time.time", {[] { return std::optional<Value>(Time::time()); }, {}});
  // The cast selects the int form of Value, the same form a whole-number literal in `expect`
  // parses to.
  addGlobal("Time.frameCount", {[] { return std::optional<Value>(static_cast<int>(Time::frameCount())); }, {}});
}

}  // namespace

// The static flag is set on the first call and makes later calls return at once, so the entries
// are registered a single time however often this is called.
void addCoreAddresses() {
  static bool done = false;
  if (done) return;
  done = true;
  addObjectProperties();
  addCoreGlobals();
}

}  // namespace sw::rt::console_address
