#pragma once
// Console addresses: the text a script writes (`Type.Field[3].text`, `Scene.name`), parsed into
// its parts, then looked up against the live scene, the registry and the property tables.
#include <optional>
#include <string>

#include "platform/registry.h"
#include "platform/value.h"
#include "runtime/core/console.h"

namespace sw::rt {

class World;

namespace console_address {

// An address as written, before anything is looked up: Type.name[index].property.
struct Address {
  std::string type;
  std::string name;      // a field of the type, or a property of its object (`Type.active`)
  int index = -1;        // an entry of a list field; -1 for none
  std::string property;  // a property of what the field refers to; empty for none
};

// Splits the text; nullopt (with `error`) when it is not of that form.
std::optional<Address> parse(const std::string& text, std::string& error);

// What an address reads, and where a write would go.
struct Resolved {
  Value value;
  const FieldInfo* field = nullptr;  // set when the address ends at a registered field
  Component* owner = nullptr;        // the instance holding `field` (null for statics)
  int index = -1;                    // list entry
  Object* propTarget = nullptr;      // set when the address ends at a property
  std::string prop;
  std::string globalName;            // set for a whole-address global such as `Scene.name`
};

std::optional<Resolved> lookUp(World& w, const Address& a, std::string& error);
// Globals by their whole text, else parse then look up.
std::optional<Resolved> resolve(World& w, const std::string& text, std::string& error);
// Writes the literal `valueText` there: a global, a property, a field or a list entry (enum
// fields take their names). False (with `error`) when it cannot be set or the value does not fit.
bool write(World& w, const std::string& text, const std::string& valueText, std::string& error);

// The instance a `Type.` address means: among those not being destroyed, the first created that
// is active in the hierarchy, else the first created (an inactive template, say).
Component* liveInstance(World& w, const TypeInfo& t);

// The tables modules fill through Console::addProperty and Console::addGlobal.
struct Property {
  PropertyReadFn read;
  PropertyWriteFn write;
};
struct Global {
  std::function<std::optional<Value>()> read;
  std::function<bool(const Value&)> write;
};
void addProperty(std::string name, Property p);
void addGlobal(std::string address, Global g);
const Property* property(const std::string& name);
const Global* global(const std::string& address);

// The properties every object has (`.active`, `.position`...) and the core globals
// (`Scene.name`, `Time.timeScale`...); once per process.
void addCoreAddresses();

}  // namespace console_address
}  // namespace sw::rt
