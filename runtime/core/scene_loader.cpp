/*
 * Builds game objects from JSON scene documents in two passes: the first creates objects and
 * components and sets plain fields, the second resolves references once the objects of the file
 * exist. Each file, included ones too, gets its own FileContext with its roots and pending
 * references, so its paths are looked up within that file. Documents in the content cache carry a
 * memo, filled by the first build and replayed by later ones. An error in the document surfaces as
 * SceneLoadError, after buildDocument has requested destruction of what it made.
 */
#include "runtime/core/scene_loader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/log.h"
#include "runtime/core/scene_build_memo.h"
#include "runtime/core/world.h"

namespace sw::rt {

using nlohmann::json;

namespace {

// The memo is keyed by the addresses of nodes inside `doc` and holds pointers to them, so the two
// must live together and the document must not be changed or moved once a build has used it.
struct CachedContent {
  json doc;
  BuildMemo memo;
};

// Parsed content files by path, shared so that a scene load holds its document without a copy.
std::map<std::string, std::shared_ptr<CachedContent>>& cache() {
  static std::map<std::string, std::shared_ptr<CachedContent>> c;
  return c;
}

// The memo of a document held by the cache; null for any other document (a template read for one
// copy, a scene given as text).
BuildMemo* memoOf(const json& doc) {
  // Matches by address, so a copy of a cached document has no memo, and neither has one still held
  // after the cache was cleared.
  for (auto& [path, entry] : cache())
    if (&entry->doc == &doc) {
      // Recorded steps hold pointers to types and their fields, which a new registration can leave
      // dangling, so they are dropped before a build can use them.
      if (entry->memo.generation != registry().generation()) {
        entry->memo.components.clear();
        entry->memo.objects.clear();
        entry->memo.refs.clear();
        entry->memo.generation = registry().generation();
      }
      return &entry->memo;
    }
  return nullptr;
}

// Handlers by setting name, filled by addSceneSetting and called by applySettings.
std::map<std::string, std::function<void(const Value&)>>& settings() {
  static std::map<std::string, std::function<void(const Value&)>> s;
  return s;
}

std::string kindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Enum: return "an enum name";
    case FieldKind::Vec2: return "[x, y]";
    case FieldKind::Vec3: return "[x, y, z]";
    case FieldKind::Color: return "[r, g, b] or [r, g, b, a]";
    case FieldKind::ObjectRef: return "an object path";
    case FieldKind::ComponentRef: return "an object path";
    case FieldKind::List: return "a list";
    case FieldKind::Any: return "a value";
  }
  return "a value";
}

bool isRefKind(FieldKind k) { return k == FieldKind::ObjectRef || k == FieldKind::ComponentRef; }

// The member `key` of a JSON object, or null: one lookup where contains() and at() take two.
const json* member(const json& j, const char* key) {
  // On a JSON value that is not an object, find also gives end, so the result is null.
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// The members an object entry may hold, found in one pass over it (unknown members are ignored).
struct ObjectMembers {
  const json *include = nullptr, *name = nullptr, *tag = nullptr, *position = nullptr, *euler = nullptr,
             *scale = nullptr, *components = nullptr, *children = nullptr, *active = nullptr;
};

ObjectMembers objectMembers(const json& j) {
  ObjectMembers m;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json* v = &*it;
    if (k == "name") m.name = v;
    else if (k == "components") m.components = v;
    else if (k == "children") m.children = v;
    else if (k == "position") m.position = v;
    else if (k == "euler") m.euler = v;
    else if (k == "scale") m.scale = v;
    else if (k == "active") m.active = v;
    else if (k == "tag") m.tag = v;
    else if (k == "include") m.include = v;
  }
  return m;
}

// Looks through nested arrays but not into the members of objects, which matches the Any case of
// toValue: there an object is accepted only as a reference.
bool holdsRefs(const json& j) {
  if (j.is_object()) return j.contains("ref");
  if (j.is_array())
    for (auto& e : j)
      if (holdsRefs(e)) return true;
  return false;
}

}  // namespace

std::shared_ptr<const json> sharedContentJson(const std::string& path) {
  auto& c = cache();
  auto it = c.find(path);
  if (it == c.end()) {
    JsonRead r = readJsonFile(path, kSceneJsonLimits);
    // A failed read throws before anything is stored, so the next request for the path reads the
    // file again.
    if (!r.ok()) throw SceneLoadError(r.error);
    auto entry = std::make_shared<CachedContent>();
    entry->doc = std::move(r.doc);
    it = c.emplace(path, std::move(entry)).first;
  }
  // Shares the entry's ownership: the document and its memo outlive a cleared cache together.
  return std::shared_ptr<const json>(it->second, &it->second->doc);
}

// The shared pointer is gone when this returns, so the reference is good only while the cache or
// another holder keeps the entry.
const json& loadContentJson(const std::string& path) { return *sharedContentJson(path); }

// Documents that a caller still holds through sharedContentJson survive this, but are built
// without a memo from then on.
void clearContentCache() { cache().clear(); }

void addSceneSetting(std::string key, std::function<void(const Value&)> apply) {
  // A key added again replaces the earlier handler.
  settings()[std::move(key)] = std::move(apply);
}

bool isContentPath(const std::string& rel) {
  // Refuses \"..\" anywhere, even inside a name: \"ui/door.json\" passes, while \"/door.json\",
  // \"ui/../door.json\" and \"a..b.json\" do not.
  return !rel.empty() && rel[0] != '/' && rel.find("..") == std::string::npos;
}

std::vector<GameObject*> SceneLoader::build(const json& doc, const std::string& fileName) {
  return buildDocument(doc, fileName, false);
}

std::vector<GameObject*> SceneLoader::buildInFrame(const json& doc, const std::string& fileName) {
  return buildDocument(doc, fileName, true);
}

// The two public entry points differ only in `inFrame`, which decides how a failed build is
// cleared away. References are resolved after the whole object list, so a field may name an object
// that comes later in the file.
std::vector<GameObject*> SceneLoader::buildDocument(const json& doc, const std::string& fileName, bool inFrame) {
  built_.clear();
  FileContext ctx;
  ctx.file = fileName;
  ctx.memo = memoOf(doc);
  try {
    if (!doc.is_object()) throw SceneLoadError(fileName + ": the scene is not a JSON object");
    if (doc.contains("objects")) buildObjects(doc.at("objects"), nullptr, ctx, 0);
    resolveRefs(ctx);
  } catch (const SceneLoadError&) {
    // Never a half-built scene: drop what was made; no hook has run on it yet.
    for (GameObject* o : built_) {
      // During a frame the destruction is left pending, so the object is switched off first;
      // outside one the queue is flushed before the error goes on.
      if (inFrame) o->setActive(false);
      world_.requestDestroy(o);
    }
    if (!inFrame) world_.flushDestroysNow();
    built_.clear();
    throw;
  }
  built_.clear();
  // The roots were gathered in the context, so they are still there after built_ has been emptied.
  return ctx.roots;
}

void SceneLoader::applySettings(const json& doc, const std::string& fileName) {
  if (!doc.is_object() || !doc.contains("settings")) return;
  for (auto& [key, value] : doc.at("settings").items()) {
    auto it = settings().find(key);
    if (it == settings().end()) {
      log::warning("{}: unknown scene setting '{}'", fileName, key);
      // An unknown key is reported and skipped; the remaining settings still apply.
      continue;
    }
    // Integers are tested before numbers in general, because a JSON integer is also a number and
    // would otherwise arrive as a float. Null, lists and objects leave the value empty, and the
    // handler is called with that.
    Value v;
    if (value.is_string()) v = value.get<std::string>();
    else if (value.is_boolean()) v = value.get<bool>();
    else if (value.is_number_integer()) v = value.get<int>();
    else if (value.is_number()) v = value.get<float>();
    it->second(v);
  }
}

void SceneLoader::buildObjects(const json& list, GameObject* parent, FileContext& ctx, int depth) {
  if (!list.is_array())
    throw SceneLoadError(ctx.file + ": " + (parent ? parent->path() : std::string("/")) + ": objects must be a list");
  for (const json& j : list) {
    GameObject* o = buildObject(j, parent, ctx, depth);
    // Null marks an include entry: buildObject has already dealt with the roots of the included
    // file.
    if (o && !parent) ctx.roots.push_back(o);
  }
}

// Leaves out the type and field when no type is set, as for an error about the component entry
// itself.
std::string SceneLoader::Where::text() const {
  std::string s = *file + ": " + (object ? object->path() : std::string("/"));
  if (!type.empty()) s.append(": ").append(type).append(".").append(field);
  return s;
}

// Takes one of three ways: replays an entry the memo knows, builds the objects of an included file
// in place of the entry, or checks and builds a plain entry and records it. Returns null for an
// include, since that may stand for several objects.
GameObject* SceneLoader::buildObject(const json& j, GameObject* parent, FileContext& ctx, int depth) {
  // Error texts are made only on an error: a path costs a walk up the tree and a string.
  auto under = [&] { return ctx.file + ": " + (parent ? parent->path() : std::string()) + "/"; };
  // Both child levels and includes add to the depth, so a file that includes itself ends in this
  // error instead of endless recursion.
  if (depth > 64) throw SceneLoadError(under() + ": objects nested too deep");
  if (!j.is_object()) throw SceneLoadError(under() + ": an object must be a JSON object");
  if (ctx.memo)
    if (auto it = ctx.memo->objects.find(&j); it != ctx.memo->objects.end())
      return replayObject(it->second, parent, ctx, depth);
  const ObjectMembers m = objectMembers(j);
  if (m.include) {
    if (!m.include->is_string()) throw SceneLoadError(under() + ": include must be a file path");
    std::string rel = m.include->get<std::string>();
    if (!isContentPath(rel))
      throw SceneLoadError(under() + ": include '" + rel + "' must be a path inside the content folder");
    const json& inc = loadContentJson(contentDir_ + "/" + rel);
    // A separate context keeps the included file's roots and references apart from those of the
    // file around it, so \"/Door\" inside it means its own Door.
    FileContext sub;
    sub.file = rel;
    sub.memo = memoOf(inc);
    if (!inc.contains("objects")) throw SceneLoadError(rel + ": no objects");
    for (const json& o : inc.at("objects")) {
      GameObject* g = buildObject(o, parent, sub, depth + 1);
      sub.roots.push_back(g);
      if (!parent) ctx.roots.push_back(g);
    }
    // Resolved here because `sub` ends with this branch, and its references can name only objects
    // that now exist.
    resolveRefs(sub);
    return nullptr;
  }
  if (m.name && !m.name->is_string()) throw SceneLoadError(under() + ": name must be a string");
  GameObject* o = GameObject::create(m.name ? m.name->get<std::string>() : std::string("GameObject"), nullptr);
  // Only parentless objects are noted in built_, the list a failed build is cleared from.
  if (parent) o->setParent(parent, false);
  else built_.push_back(o);
  auto where = [&] { return ctx.file + ": " + o->path(); };
  // The members are read into a record before any is applied, so a first build and a replay share
  // fillObject and set up the object in the same order.
  BuildMemoObject record;
  try {
    if (m.tag) record.tag = m.tag->get<std::string>();
    // A pose member left out keeps the identity value, which a new transform already holds.
    auto vec3 = [&](const json* a, const char* key) -> std::optional<Vec3> {
      if (!a) return std::nullopt;
      if (!a->is_array() || a->size() != 3) throw SceneLoadError(where() + ": " + key + ": expected [x, y, z]");
      return Vec3{(*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>()};
    };
    record.position = vec3(m.position, "position");
    record.euler = vec3(m.euler, "euler");
    record.scale = vec3(m.scale, "scale");
    // A missing `active` means active; only an explicit false switches the object off.
    record.inactive = m.active && !m.active->get<bool>();
  } catch (const json::exception& e) {
    throw SceneLoadError(where() + ": " + e.what());
  }
  record.components = m.components;
  record.children = m.children;
  fillObject(o, record, ctx, depth);
  // Stored after the entry and everything below it has been built, so an entry that failed is
  // checked afresh next time.
  if (ctx.memo) {
    record.name = o->name();
    ctx.memo->objects.emplace(&j, std::move(record));
  }
  return o;
}

// Skips the checks, which the first build passed. `m` refers into the memo, and building children
// may add entries to it; an unordered_map keeps references to its elements valid when it grows.
GameObject* SceneLoader::replayObject(const BuildMemoObject& m, GameObject* parent, FileContext& ctx, int depth) {
  GameObject* o = GameObject::create(m.name, nullptr);
  if (parent) o->setParent(parent, false);
  else built_.push_back(o);
  fillObject(o, m, ctx, depth);
  return o;
}

void SceneLoader::fillObject(GameObject* o, const BuildMemoObject& m, FileContext& ctx, int depth) {
  try {
    if (m.tag) o->setTag(*m.tag);
    if (m.position) o->transform().setLocalPosition(*m.position);
    if (m.euler) o->transform().setLocalEulerAngles(*m.euler);
    if (m.scale) o->transform().setLocalScale(*m.scale);
    // Components are added once the tag and pose are set, and before the children are built.
    if (m.components)
      for (const json& c : *m.components) buildComponent(c, o, ctx);
    if (m.children) buildObjects(*m.children, o, ctx, depth + 1);
    // Deactivate last, so the build order of children does not depend on it.
    if (m.inactive) o->setActive(false);
  } catch (const json::exception& e) {
    // Covers wrong JSON types met further down, such as a component \"type\" that is not a string,
    // and adds the file and object to the message.
    throw SceneLoadError(ctx.file + ": " + o->path() + ": " + e.what());
  }
}

// Returns false, with nothing added, when there is no memo or no record for this entry;
// buildComponent then takes the full way.
bool SceneLoader::replayComponent(const json& j, GameObject* owner, FileContext& ctx) {
  if (!ctx.memo) return false;
  auto it = ctx.memo->components.find(&j);
  if (it == ctx.memo->components.end()) return false;
  const BuildMemo::Component& m = it->second;
  Component* c = owner->addComponent(*m.type);
  for (const BuildMemo::Op& op : m.ops) {
    switch (op.kind) {
      case BuildMemo::Op::Kind::Enabled: c->setEnabled(op.enabled); break;
      // Still deferred in a replay: the target belongs to the new tree and may not have been built
      // yet.
      case BuildMemo::Op::Kind::Ref: ctx.refs.push_back({c, op.field, op.refValue, owner}); break;
      case BuildMemo::Op::Kind::Set:
        try {
          op.field->set(c, op.value);
        } catch (const std::invalid_argument&) {
          const Where fw{&ctx.file, owner, m.type->name, op.field->name};
          throw SceneLoadError(fw.text() + ": expected " + kindName(op.field->kind));
        }
        break;
    }
  }
  return true;
}

// Adds the component, then walks the members in document order: plain values are converted and set
// at once, while references are queued for resolveRefs. The record gets the same steps in the same
// order, so a replay sets the fields in the same sequence.
void SceneLoader::buildComponent(const json& j, GameObject* owner, FileContext& ctx) {
  if (replayComponent(j, owner, ctx)) return;
  const Where at{&ctx.file, owner, {}, {}};
  const json* typeJ = j.is_object() ? member(j, "type") : nullptr;
  if (!typeJ) throw SceneLoadError(at.text() + ": a component needs a \"type\"");
  const std::string& typeName = typeJ->get_ref<const std::string&>();
  const TypeInfo* type = registry().find(typeName);
  // A static type, or one without a create function, cannot be attached to an object and is
  // reported as unknown.
  if (!type || type->isStatic || !type->create)
    throw SceneLoadError(at.text() + ": unknown component type '" + typeName + "'");
  Component* c = owner->addComponent(*type);
  // Recorded as it is built, and kept only once the whole entry has built without an error.
  std::optional<BuildMemo::Component> record;
  if (ctx.memo) record.emplace().type = type;
  using Op = BuildMemo::Op;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& value = *it;
    if (key == "type") continue;
    // Handled before the field lookup, so a field called \"enabled\" could not be set from a
    // scene.
    if (key == "enabled") {
      c->setEnabled(value.get<bool>());
      if (record) record->ops.push_back({.kind = Op::Kind::Enabled, .enabled = value.get<bool>()});
      continue;
    }
    const FieldInfo* f = type->field(key);
    const Where fw{&ctx.file, owner, typeName, key};
    if (!f || f->isStatic || !f->set) throw SceneLoadError(fw.text() + ": no such field");
    // A list counts by its element kind. An Any field has no fixed kind, so its value is searched
    // for references instead.
    bool refs = isRefKind(f->kind) || (f->kind == FieldKind::List && isRefKind(f->elementKind)) ||
                (f->kind == FieldKind::Any && holdsRefs(value));
    if (refs) {
      // Keeps a pointer into the document, which therefore has to outlive resolveRefs.
      ctx.refs.push_back({c, f, &value, owner});
      if (record) record->ops.push_back({.kind = Op::Kind::Ref, .field = f, .refValue = &value});
      continue;
    }
    Value v = toValue(value, f->kind, *f, ctx, owner, false, fw);
    try {
      f->set(c, v);
    } catch (const std::invalid_argument&) {
      throw SceneLoadError(fw.text() + ": expected " + kindName(f->kind));
    }
    // Recorded after the setter has accepted the value, and moved only now because the setter
    // needed it first.
    if (record) record->ops.push_back({.kind = Op::Kind::Set, .field = f, .value = std::move(v)});
  }
  if (record) ctx.memo->components.emplace(&j, std::move(*record));
}

// \".\" is the object holding the reference, \"./a/b\" starts below it, and a leading slash starts
// at the roots of this file. Other forms give null, which the callers report as a missing object.
GameObject* SceneLoader::findPath(const std::string& path, FileContext& ctx, GameObject* self) {
  if (path == ".") return self;
  if (path.rfind("./", 0) == 0) return self->findChild(std::string_view(path).substr(2));
  if (path.empty() || path[0] != '/') return nullptr;
  const std::string_view rest = std::string_view(path).substr(1);
  auto slash = rest.find('/');
  const std::string_view first = rest.substr(0, slash);
  // Root names may repeat. For \"/Door/Handle\" each root called Door is asked for \"Handle\"
  // until one has it; for plain \"/Door\" the first one wins.
  for (GameObject* r : ctx.roots)
    if (r->name() == first) {
      if (slash == std::string::npos) return r;
      if (GameObject* hit = r->findChild(rest.substr(slash + 1))) return hit;
    }
  return nullptr;
}

// Checks the JSON against the field's kind and converts it, throwing SceneLoadError on a mismatch.
// `resolve` is false in the first pass, when target objects may be missing, and true when called
// from resolveRefs.
Value SceneLoader::toValue(const json& j, FieldKind kind, const FieldInfo& f, FileContext& ctx, GameObject* self,
                           bool resolve, const Where& where) {
  auto bad = [&]() -> SceneLoadError { return SceneLoadError(where.text() + ": expected " + kindName(kind)); };
  auto ref = [&](const json& p) -> Value {
    // An explicit null is a valid reference to nothing, unlike a path that finds no object, which
    // is an error.
    if (p.is_null()) return ObjectRef{};
    if (!p.is_string()) throw bad();
    std::string path = p.get<std::string>();
    GameObject* target = findPath(path, ctx, self);
    if (!target) throw SceneLoadError(where.text() + ": no object at '" + path + "'");
    // The path names an object, so the first of its components that the field accepts is taken.
    // Without a refAccepts test the object itself is passed on and the setter decides.
    if (kind == FieldKind::ComponentRef && f.refAccepts) {
      for (auto& c : target->components())
        if (f.refAccepts(c.get())) return ObjectRef{c.get()};
      throw SceneLoadError(where.text() + ": '" + path + "' has no component of the field's type");
    }
    return ObjectRef{target};
  };
  switch (kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) throw bad();
      return j.get<bool>();
    case FieldKind::Int:
      // 2 is accepted but 2.0 is not, because JSON parsing makes it a floating-point number.
      if (!j.is_number_integer()) throw bad();
      return j.get<int>();
    case FieldKind::Float:
      if (!j.is_number()) throw bad();
      return j.get<float>();
    case FieldKind::String:
      if (!j.is_string()) throw bad();
      return j.get<std::string>();
    case FieldKind::Enum:
      // A number is taken as it stands, without checking that it belongs to one of the names.
      if (j.is_number_integer()) return j.get<int>();
      if (j.is_string()) {
        for (auto& [n, v] : f.enumNames)
          if (n == j.get<std::string>()) return v;
        throw SceneLoadError(where.text() + ": '" + j.get<std::string>() + "' is not one of its names");
      }
      throw bad();
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Color: {
      if (!j.is_array()) throw bad();
      // The usual shapes become the value itself, with no list to allocate; other lengths go
      // to the field as a list, which decides.
      if (const std::size_t n = j.size(); n >= 2 && n <= 4 && std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); })) {
        auto at = [&](std::size_t i) { return j[i].get<float>(); };
        // [1, 2, 3] for a Vec2 does not match here and goes on as a list, of which
        // FieldTraits<Vec2>::from keeps 1 and 2. A colour of three numbers gets alpha 1.
        if (kind == FieldKind::Vec2 && n == 2) return Vec2{at(0), at(1)};
        if (kind == FieldKind::Vec3 && n == 3) return Vec3{at(0), at(1), at(2)};
        if (kind == FieldKind::Color && n >= 3) return Color{at(0), at(1), at(2), n == 4 ? at(3) : 1.0f};
      }
      // Built in place: returning a moved list trips a false maybe-uninitialized in g++ 12.
      Value v = ValueList{};
      std::get<ValueList>(v).reserve(j.size());
      for (auto& e : j) {
        if (!e.is_number()) throw bad();
        std::get<ValueList>(v).emplace_back(std::in_place_type<float>, e.get<float>());
      }
      return v;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      if (!resolve) return Value{};
      return ref(j);
    case FieldKind::List: {
      if (!j.is_array()) throw bad();
      ValueList l;
      l.reserve(j.size());
      // The elements share the field's record, so its enum names and refAccepts test apply to each
      // of them.
      for (auto& e : j) l.push_back(toValue(e, f.elementKind, f, ctx, self, resolve, where));
      return l;
    }
    case FieldKind::Any: {
      if (j.is_null()) return Value{};
      if (j.is_boolean()) return j.get<bool>();
      if (j.is_number_integer()) return j.get<int>();
      if (j.is_number()) return j.get<float>();
      if (j.is_string()) return j.get<std::string>();
      // Looks the path up whatever `resolve` says, so buildComponent has to queue such values
      // rather than convert them in the first pass.
      if (j.is_object() && j.contains("ref")) {
        const json& p = j.at("ref");
        if (!p.is_string()) throw bad();
        GameObject* target = findPath(p.get<std::string>(), ctx, self);
        if (!target) throw SceneLoadError(where.text() + ": no object at '" + p.get<std::string>() + "'");
        return ObjectRef{target};
      }
      if (j.is_array()) {
        ValueList l;
        l.reserve(j.size());
        for (auto& e : j) l.push_back(toValue(e, FieldKind::Any, f, ctx, self, resolve, where));
        return l;
      }
      throw bad();
    }
  }
  throw bad();
}

// An empty result tells resolveRefs to look the value up by path instead; it is returned when
// nothing was remembered or the tree no longer matches.
Value SceneLoader::placedRefValue(const PendingRef& r, const FileContext& ctx) {
  if (!ctx.memo) return Value{};
  auto it = ctx.memo->refs.find(r.value);
  if (it == ctx.memo->refs.end()) return Value{};
  // Works on a copy, because the remembered pointers belong to an earlier build, and placeTargets
  // replaces each of them. Targets left over would mean that value and paths do not match, so that
  // is refused too.
  Value v = it->second.value;
  std::size_t next = 0;
  if (!placeTargets(v, it->second.targets, next, ctx.roots) || next != it->second.targets.size()) return Value{};
  return v;
}

void SceneLoader::rememberRefValue(const PendingRef& r, const Value& v, FileContext& ctx) {
  // A value that resolves to nothing is not remembered: an empty result means "not placed".
  if (!ctx.memo || v.isNone()) return;
  std::vector<const Object*> targets;
  refTargets(v, targets);
  BuildMemoRef m;
  m.targets.resize(targets.size());
  // One target outside this file's tree has no index path, so the whole value is left out and is
  // looked up by path each time.
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (!locate(targets[i], ctx.roots, m.targets[i])) return;
  m.value = v;
  // Replaces an earlier entry that could not be placed; emplace would keep the old one.
  ctx.memo->refs.insert_or_assign(r.value, std::move(m));
}

// Must run after the file's objects are built. Each reference is first placed by its remembered
// index path, and looked up by name only when that gives nothing.
void SceneLoader::resolveRefs(FileContext& ctx) {
  for (PendingRef& r : ctx.refs) {
    const FieldInfo* f = r.field;
    const Where where{&ctx.file, r.self, r.component->typeInfo()->name, f->name};
    Value v = placedRefValue(r, ctx);
    if (v.isNone()) {
      v = toValue(*r.value, f->kind, *f, ctx, r.self, true, where);
      rememberRefValue(r, v, ctx);
    }
    try {
      // The target exists at this point, so a refusal by the setter means that it is of the wrong
      // type, and the message says so.
      f->set(r.component, v);
    } catch (const std::invalid_argument&) {
      throw SceneLoadError(where.text() + ": the referenced object does not fit the field");
    }
  }
  ctx.refs.clear();
}

}  // namespace sw::rt
