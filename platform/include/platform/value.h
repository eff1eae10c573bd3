#pragma once
// Values that cross the registry: scene-file fields, console reads and writes,
// and the one argument of a named operation.
#include <string>
#include <variant>
#include <vector>

#include "platform/math.h"

namespace sw {

class Object;

// A reference to a scene object or a component (null when empty).
struct ObjectRef {
  Object* target = nullptr;
  friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

struct Value;
using ValueList = std::vector<Value>;

struct Value : std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, ObjectRef, ValueList> {
  using variant::variant;
  bool isNone() const { return index() == 0; }
};

// Argument of a named operation: nothing, or one int, float, string or vector.
struct Arg {
  enum class Kind { None, Int, Float, String, Vec3 } kind = Kind::None;
  int i = 0;
  float f = 0;
  std::string s;
  Vec3 v{};

  Arg() = default;
  static Arg ofInt(int x) { Arg a; a.kind = Kind::Int; a.i = x; a.f = float(x); return a; }
  static Arg ofFloat(float x) { Arg a; a.kind = Kind::Float; a.f = x; a.i = int(x); return a; }
  static Arg ofString(std::string x) { Arg a; a.kind = Kind::String; a.s = std::move(x); return a; }
  static Arg ofVec3(Vec3 x) { Arg a; a.kind = Kind::Vec3; a.v = x; return a; }
};

// Text form used by the console and by error messages.
std::string toString(const Value& v);

}  // namespace sw
