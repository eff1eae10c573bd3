#pragma once
// The registry of component types: each type states once, in a table next to its
// class, its scene-set fields and its named operations. Scene files set the fields,
// buttons, delayed calls and tween callbacks call the operations, and the console
// reads and writes both, all through this table.
//
//   void GameManager::describe(sw::TypeBuilder<GameManager>& t) {
//     t.field("LevelNo", &GameManager::LevelNo);
//     t.op("Call_ResumeGameplay", &GameManager::Call_ResumeGameplay);
//   }
//   registry().add<GameManager>("GameManager");
//
// Types without instances (static holders) register static fields through getters and setters.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene.h"
#include "platform/value.h"

namespace sw {

// Any: a free-form Value (scene files give JSON; {"ref": "/path"} inside it is an object reference).
enum class FieldKind { Bool, Int, Float, String, Enum, Vec2, Vec3, Color, ObjectRef, ComponentRef, List, Any };

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  FieldKind elementKind = FieldKind::Int;            // for lists
  std::vector<std::pair<std::string, int>> enumNames;  // for enums (and lists of them)
  const TypeInfo* refType = nullptr;                  // for component references, when registered
  std::function<bool(const Object*)> refAccepts;      // component references: is this component the right type
  bool isStatic = false;
  std::function<Value(Component*)> get;
  std::function<void(Component*, const Value&)> set;
};

struct OpInfo {
  std::string name;
  // The argument of an operation of none or one, which buttons, tweens and delayed calls can
  // call; None for an operation of several arguments (only `callArgs` reaches those).
  Arg::Kind argKind = Arg::Kind::None;
  bool isStatic = false;
  std::function<void(Component*, const Arg&)> call;
  // Every argument in order (empty for none) and the call that takes them all; callers check
  // the count and kinds against `params` first.
  std::vector<Arg::Kind> params;
  std::function<void(Component*, const std::vector<Arg>&)> callArgs;
};

// How an operation's C++ parameter is passed as an Arg. An object parameter is given by its
// scene path (null when nothing is there).
template <class P>
struct ArgTraits;
template <> struct ArgTraits<int> {
  static constexpr Arg::Kind kind = Arg::Kind::Int;
  static int from(const Arg& a) { return a.i; }
};
template <> struct ArgTraits<bool> {
  static constexpr Arg::Kind kind = Arg::Kind::Int;
  static bool from(const Arg& a) { return a.i != 0; }
};
template <> struct ArgTraits<float> {
  static constexpr Arg::Kind kind = Arg::Kind::Float;
  static float from(const Arg& a) { return a.f; }
};
template <> struct ArgTraits<double> {
  static constexpr Arg::Kind kind = Arg::Kind::Float;
  static double from(const Arg& a) { return a.f; }
};
template <> struct ArgTraits<std::string> {
  static constexpr Arg::Kind kind = Arg::Kind::String;
  static std::string from(const Arg& a) { return a.s; }
};
template <> struct ArgTraits<Vec3> {
  static constexpr Arg::Kind kind = Arg::Kind::Vec3;
  static Vec3 from(const Arg& a) { return a.v; }
};
template <> struct ArgTraits<GameObject*> {
  static constexpr Arg::Kind kind = Arg::Kind::String;
  static GameObject* from(const Arg& a) { return GameObject::findPath(a.s); }
};
// An enum parameter by its number.
template <class P>
  requires std::is_enum_v<P>
struct ArgTraits<P> {
  static constexpr Arg::Kind kind = Arg::Kind::Int;
  static P from(const Arg& a) { return static_cast<P>(a.i); }
};
template <class P>
using ArgOf = ArgTraits<std::remove_cvref_t<P>>;

// The debug-log warning for an operation called with fewer arguments than it takes.
void warnArgumentCount(std::string_view operation, std::size_t takes);

struct TypeInfo {
  std::string name;
  std::type_index cppType{typeid(void)};
  bool isStatic = false;  // a static holder: no instances
  unsigned hooks = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
};

// Converts C++ field types to and from Value.
template <class T, class = void>
struct FieldTraits;

template <> struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static Value to(bool v) { return v; }
  static bool from(const Value& v, bool& out);
};
template <> struct FieldTraits<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static Value to(int v) { return v; }
  static bool from(const Value& v, int& out);
};
template <> struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static Value to(float v) { return v; }
  static bool from(const Value& v, float& out);
};
template <> struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static Value to(const std::string& v) { return v; }
  static bool from(const Value& v, std::string& out);
};
template <> struct FieldTraits<Vec2> {
  static constexpr FieldKind kind = FieldKind::Vec2;
  static Value to(Vec2 v) { return v; }
  static bool from(const Value& v, Vec2& out);
};
template <> struct FieldTraits<Vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static Value to(Vec3 v) { return v; }
  static bool from(const Value& v, Vec3& out);
};
template <> struct FieldTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static Value to(Color v) { return v; }
  static bool from(const Value& v, Color& out);
};
template <> struct FieldTraits<Value> {
  static constexpr FieldKind kind = FieldKind::Any;
  static Value to(const Value& v) { return v; }
  static bool from(const Value& v, Value& out) { out = v; return true; }
};
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static Value to(E v) { return static_cast<int>(v); }
  static bool from(const Value& v, E& out) {
    int i = 0;
    if (!FieldTraits<int>::from(v, i)) return false;
    out = static_cast<E>(i);
    return true;
  }
};
// Object references: a GameObject, or a component found on the referenced object.
Object* refTarget(const Value& v);
template <> struct FieldTraits<Ref<GameObject>> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static Value to(const Ref<GameObject>& r) { return ObjectRef{r.get()}; }
  static bool from(const Value& v, Ref<GameObject>& out);
};
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static Value to(const Ref<C>& r) { return ObjectRef{r.get()}; }
  static bool from(const Value& v, Ref<C>& out) {
    if (v.isNone()) { out = nullptr; return true; }
    if (!std::holds_alternative<ObjectRef>(v)) return false;
    Object* o = std::get<ObjectRef>(v).target;
    if (!o) { out = nullptr; return true; }
    if (auto* c = dynamic_cast<C*>(o)) { out = c; return true; }
    if (auto* g = dynamic_cast<GameObject*>(o)) {
      if (auto* c = g->getComponent<C>()) { out = c; return true; }
    }
    return false;
  }
};
template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr FieldKind elementKind = FieldTraits<T>::kind;
  static Value to(const std::vector<T>& v) {
    ValueList l;
    l.reserve(v.size());
    for (const auto& e : v) l.push_back(FieldTraits<T>::to(e));
    return l;
  }
  static bool from(const Value& v, std::vector<T>& out) {
    if (!std::holds_alternative<ValueList>(v)) return false;
    std::vector<T> tmp;
    tmp.reserve(std::get<ValueList>(v).size());
    for (const auto& e : std::get<ValueList>(v)) {
      T x{};
      if (!FieldTraits<T>::from(e, x)) return false;
      tmp.push_back(std::move(x));
    }
    out = std::move(tmp);
    return true;
  }
};

template <class T>
struct ElementOf { using type = T; };
template <class T>
struct ElementOf<std::vector<T>> { using type = T; };
template <class T>
struct RefTarget { using type = void; };
template <class C>
struct RefTarget<Ref<C>> { using type = C; };

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    FieldInfo f = makeField<F>(std::move(name));
    f.get = [member](Component* c) { return FieldTraits<F>::to(static_cast<T*>(c)->*member); };
    f.set = [member](Component* c, const Value& v) {
      F tmp{};
      if (FieldTraits<F>::from(v, tmp)) static_cast<T*>(c)->*member = std::move(tmp);
      else throw std::invalid_argument("wrong value type");
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // An enum field (or a list of enums), stored as its underlying int, read and written by name.
  template <class F>
  TypeBuilder& field(std::string name, F T::*member, std::vector<std::pair<std::string, int>> names) {
    field(std::move(name), member);
    info_.fields.back().enumNames = std::move(names);
    return *this;
  }
  // A computed instance property.
  template <class F>
  TypeBuilder& property(std::string name, std::function<F(T&)> get, std::function<void(T&, F)> set = {}) {
    FieldInfo f = makeField<F>(std::move(name));
    f.get = [get](Component* c) { return FieldTraits<F>::to(get(*static_cast<T*>(c))); };
    if (set)
      f.set = [set](Component* c, const Value& v) {
        F tmp{};
        if (!FieldTraits<F>::from(v, tmp)) throw std::invalid_argument("wrong value type");
        set(*static_cast<T*>(c), std::move(tmp));
      };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A static field or property of the type (no instance needed).
  template <class F>
  TypeBuilder& staticField(std::string name, std::function<F()> get, std::function<void(F)> set = {},
                           std::vector<std::pair<std::string, int>> names = {}) {
    FieldInfo f = makeField<F>(std::move(name));
    f.isStatic = true;
    f.enumNames = std::move(names);
    f.get = [get](Component*) { return FieldTraits<F>::to(get()); };
    if (set)
      f.set = [set](Component*, const Value& v) {
        F tmp{};
        if (!FieldTraits<F>::from(v, tmp)) throw std::invalid_argument("wrong value type");
        set(std::move(tmp));
      };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <class F>
  TypeBuilder& staticField(std::string name, F* variable, std::vector<std::pair<std::string, int>> names = {}) {
    return staticField<F>(std::move(name), std::function<F()>([variable] { return *variable; }),
                          std::function<void(F)>([variable](F v) { *variable = std::move(v); }), std::move(names));
  }

  TypeBuilder& op(std::string name, void (T::*fn)()) {
    return addOp(std::move(name), Arg::Kind::None, [fn](Component* c, const Arg&) { (static_cast<T*>(c)->*fn)(); });
  }
  // An operation that answers its direct callers; bindings and the console discard the answer.
  TypeBuilder& op(std::string name, bool (T::*fn)()) {
    return addOp(std::move(name), Arg::Kind::None, [fn](Component* c, const Arg&) { (void)(static_cast<T*>(c)->*fn)(); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(int)) {
    return addOp(std::move(name), Arg::Kind::Int, [fn](Component* c, const Arg& a) { (static_cast<T*>(c)->*fn)(a.i); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(float)) {
    return addOp(std::move(name), Arg::Kind::Float,
                 [fn](Component* c, const Arg& a) { (static_cast<T*>(c)->*fn)(a.f); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(std::string)) {
    return addOp(std::move(name), Arg::Kind::String,
                 [fn](Component* c, const Arg& a) { (static_cast<T*>(c)->*fn)(a.s); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
    return addOp(std::move(name), Arg::Kind::String,
                 [fn](Component* c, const Arg& a) { (static_cast<T*>(c)->*fn)(a.s); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(Vec3)) {
    return addOp(std::move(name), Arg::Kind::Vec3,
                 [fn](Component* c, const Arg& a) { (static_cast<T*>(c)->*fn)(a.v); });
  }
  // An operation of any other parameters (an enum, a scene object, several). Of several, only the
  // console and the registry call it, not a button.
  template <class... P>
    requires(sizeof...(P) >= 1)
  TypeBuilder& op(std::string name, void (T::*fn)(P...)) {
    return addOpArgs<P...>(std::move(name), false, [fn](Component* c, const std::vector<Arg>& a) {
      callWith<P...>(a, [&](auto&&... v) { (static_cast<T*>(c)->*fn)(std::forward<decltype(v)>(v)...); });
    });
  }
  // A static operation, callable without an instance.
  TypeBuilder& staticOp(std::string name, Arg::Kind kind, std::function<void(const Arg&)> fn) {
    OpInfo o{std::move(name), kind, true, [fn](Component*, const Arg& a) { fn(a); }, {}, {}};
    if (kind != Arg::Kind::None) o.params = {kind};
    o.callArgs = [fn, kind](Component*, const std::vector<Arg>& a) { fn(kind == Arg::Kind::None || a.empty() ? Arg{} : a[0]); };
    info_.ops.push_back(std::move(o));
    return *this;
  }
  // A static function of any arguments as an operation; an answer it gives is discarded.
  template <class R, class... P>
  TypeBuilder& staticOp(std::string name, R (*fn)(P...)) {
    return addOpArgs<P...>(std::move(name), true, [fn](Component*, const std::vector<Arg>& a) {
      callWith<P...>(a, [&](auto&&... v) { (void)fn(std::forward<decltype(v)>(v)...); });
    });
  }

 private:
  template <class F>
  FieldInfo makeField(std::string name) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldTraits<F>::kind;
    using E = typename ElementOf<F>::type;
    if constexpr (!std::is_same_v<E, F>) f.elementKind = FieldTraits<E>::kind;
    using C = typename RefTarget<E>::type;
    if constexpr (!std::is_void_v<C> && std::is_base_of_v<Component, C>)
      f.refAccepts = [](const Object* o) { return dynamic_cast<const C*>(o) != nullptr; };
    return f;
  }
  TypeBuilder& addOp(std::string name, Arg::Kind kind, std::function<void(Component*, const Arg&)> fn) {
    OpInfo o{std::move(name), kind, false, std::move(fn), {}, {}};
    if (kind != Arg::Kind::None) o.params = {kind};
    o.callArgs = [call = o.call, kind](Component* c, const std::vector<Arg>& a) {
      call(c, kind == Arg::Kind::None || a.empty() ? Arg{} : a[0]);
    };
    info_.ops.push_back(std::move(o));
    return *this;
  }
  template <class... P>
  TypeBuilder& addOpArgs(std::string name, bool isStatic, std::function<void(Component*, const std::vector<Arg>&)> fn) {
    OpInfo o;
    o.name = std::move(name);
    o.isStatic = isStatic;
    o.params = {ArgOf<P>::kind...};
    if constexpr (sizeof...(P) <= 1) {
      // None or one: callable by buttons and delayed calls too.
      if constexpr (sizeof...(P) == 1) o.argKind = o.params[0];
      o.call = [fn](Component* c, const Arg& a) { fn(c, std::vector<Arg>{a}); };
    } else {
      const std::string opName = o.name;
      o.call = [opName](Component*, const Arg&) { warnArgumentCount(opName, sizeof...(P)); };
    }
    o.callArgs = std::move(fn);
    info_.ops.push_back(std::move(o));
    return *this;
  }
  // Calls `f` with each Arg converted to its parameter type; `a` holds one Arg per parameter.
  template <class... P, class F>
  static void callWith(const std::vector<Arg>& a, F&& f) {
    callWithIndexed<P...>(a, std::forward<F>(f), std::index_sequence_for<P...>{});
  }
  template <class... P, class F, std::size_t... I>
  static void callWithIndexed(const std::vector<Arg>& a, F&& f, std::index_sequence<I...>) {
    if (a.size() < sizeof...(P)) {
      warnArgumentCount("an operation", sizeof...(P));
      return;
    }
    f(ArgOf<P>::from(a[I])...);
  }
  TypeInfo& info_;
};

template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::describe(b); };

class Registry {
 public:
  // Registers a component type that can be attached and created from scene files.
  template <class T>
  const TypeInfo& add(std::string name) {
    TypeInfo& info = emplace(std::move(name), typeid(T));
    info.hooks = hooksOf<T>();
    info.create = [] {
      auto c = std::make_unique<T>();
      SceneAccess::setHooks(*c, hooksOf<T>());
      return std::unique_ptr<Component>(std::move(c));
    };
    if constexpr (Describable<T>) {
      TypeBuilder<T> b(info);
      T::describe(b);
    }
    return info;
  }
  // Registers a static holder: a name under which static fields and operations are reached.
  template <class T>
  const TypeInfo& addStatic(std::string name) {
    TypeInfo& info = emplace(std::move(name), typeid(T));
    info.isStatic = true;
    TypeBuilder<T> b(info);
    T::describe(b);
    return info;
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  // The most derived registered type of a component (walks nothing: exact type only).
  const TypeInfo* typeOf(const Component& c) const;
  std::vector<const TypeInfo*> all() const;
  // Counts registrations: a type registered again gets new field records, so whatever holds
  // pointers to fields checks this first.
  std::uint64_t generation() const { return generation_; }

 private:
  TypeInfo& emplace(std::string name, std::type_index t);
  std::uint64_t generation_ = 0;
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;  // all() lists by name
  // Lookups by hash: a scene load asks for a type for every component it builds.
  std::unordered_map<std::string_view, TypeInfo*> nameIndex_;  // keys are byName_'s
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// The process's registry.
Registry& registry();

// Calls a named operation on a component; false (and a debug-log warning) when the type lacks it.
bool callOperation(Component& c, std::string_view operation, const Arg& arg = {});

}  // namespace sw
