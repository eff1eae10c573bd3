// Compiles a scene document into its build steps (scene_program.h). The walk follows the order a
// build makes things in, so a step that fails sits where the build meets the fault, after what
// the build makes before it; the first fault ends the program.
#include <algorithm>

#include "runtime/core/scene_loader.h"
#include "runtime/core/scene_program.h"

namespace sw::rt {

using nlohmann::json;
namespace step = scene_step;

std::string fieldKindName(FieldKind k) {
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

namespace {

bool isRefKind(FieldKind k) { return k == FieldKind::ObjectRef || k == FieldKind::ComponentRef; }

bool holdsRefs(const json& j) {
  if (j.is_object()) return j.contains("ref");
  if (j.is_array())
    for (auto& e : j)
      if (holdsRefs(e)) return true;
  return false;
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

// A value the build cannot take: the rest of the message after "<Type>.<field>".
struct Unfit {
  std::string text;
};

// An object of the file's tree: where a build finds it (scene_program.h, SceneRefTarget).
// Names are views into the document or into an included program's tree, both alive while the
// file is compiled; children are linked, so a place costs no memory of its own.
struct Place {
  std::string_view name;
  int anchor = -1;
  std::vector<std::uint32_t> below;
  int firstChild = -1, lastChild = -1, next = -1;
};

class Compiler {
 public:
  Compiler(SceneProgram& p, const std::string& contentDir, bool keepTree)
      : p_(p), contentDir_(contentDir), keepTree_(keepTree) {}

  void document(const json& doc) {
    // Room for the steps and objects of a level template (up to about 600 and 150) at once:
    // growing moves every step made so far, and a template is compiled on every copy made of it.
    p_.steps.reserve(640);
    places_.reserve(192);
    if (!doc.is_object()) {
      p_.shape = SceneProgram::Shape::NotAnObject;
      return;
    }
    if (auto s = doc.find("settings"); s != doc.end()) settings(*s);
    auto objects = doc.find("objects");
    if (objects == doc.end()) return;
    p_.shape = objects->is_array() ? SceneProgram::Shape::Objects : SceneProgram::Shape::ObjectsNotAList;
    // An included file's entries are taken as they come, whatever "objects" holds.
    if (entries(*objects))
      for (const Pending& r : refs_) ref(r);
    if (keepTree_) {
      keepTree();
      p_.steps.shrink_to_fit();  // a content file's program is kept for the process
    }
  }

 private:
  struct Pending {
    int component, owner, ownerPlace;
    const FieldInfo* field;
    const json* value;
  };

  bool entries(const json& objects) {
    for (const json& e : objects)
      if (!entry(e, -1, -1, 0)) return false;
    return true;
  }

  void settings(const json& s) {
    for (auto& [key, value] : s.items()) {
      Value v;
      if (value.is_string()) v = value.get<std::string>();
      else if (value.is_boolean()) v = value.get<bool>();
      else if (value.is_number_integer()) v = value.get<int>();
      else if (value.is_number()) v = value.get<float>();
      p_.settings.emplace_back(key, std::move(v));
    }
  }

  bool fail(step::Fail::Form form, int object, std::string text, int depth = -1) {
    p_.steps.emplace_back(step::Fail{form, object, std::move(text), depth});
    return false;
  }
  bool failUnder(int parent, int depth, std::string text) {
    return fail(step::Fail::Form::Under, parent, std::move(text), depth);
  }

  int newPlace(std::string_view name, int parentPlace, int anchor, std::vector<std::uint32_t> below) {
    const int id = static_cast<int>(places_.size());
    places_.push_back({name, anchor, std::move(below)});
    if (parentPlace < 0) {
      roots_.push_back(static_cast<std::uint32_t>(id));
      return id;
    }
    Place& parent = places_[static_cast<std::size_t>(parentPlace)];
    if (parent.lastChild < 0) parent.firstChild = id;
    else places_[static_cast<std::size_t>(parent.lastChild)].next = id;
    parent.lastChild = id;
    return id;
  }

  // One entry of an objects list; false when the program ends at a fault.
  bool entry(const json& j, int parent, int parentPlace, int depth) {
    if (depth > 64) return failUnder(parent, depth, ": objects nested too deep");
    if (!j.is_object()) return failUnder(parent, depth, ": an object must be a JSON object");
    const ObjectMembers m = objectMembers(j);
    if (m.include) return include(*m.include, parent, parentPlace, depth);
    if (m.name && !m.name->is_string()) return failUnder(parent, depth, ": name must be a string");
    step::MakeObject make{m.name ? m.name->get<std::string>() : std::string("GameObject"), parent, depth};
    const int slot = static_cast<int>(p_.slots++);
    bool inactive = false;
    std::string fault;
    try {
      if (m.tag) make.tag = m.tag->get<std::string>();
      // A pose member left out keeps the identity value, which a new transform already holds.
      auto vec3 = [&](const json* a, const char* key) -> std::optional<Vec3> {
        if (!a) return std::nullopt;
        if (!a->is_array() || a->size() != 3) throw Unfit{std::string(": ") + key + ": expected [x, y, z]"};
        return Vec3{(*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>()};
      };
      make.position = vec3(m.position, "position");
      make.euler = vec3(m.euler, "euler");
      make.scale = vec3(m.scale, "scale");
      inactive = m.active && !m.active->get<bool>();
    } catch (const Unfit& u) {
      fault = u.text;
    } catch (const json::exception& e) {
      fault = std::string(": ") + e.what();
    }
    if (!fault.empty()) {
      p_.steps.emplace_back(step::MakeObject{std::move(make.name), parent, depth});
      return fail(step::Fail::Form::At, slot, std::move(fault));
    }
    const int place = newPlace(m.name ? std::string_view(m.name->get_ref<const std::string&>()) : std::string_view("GameObject"),
                               parentPlace, slot, {});
    p_.steps.emplace_back(std::move(make));
    if (m.components)
      for (const json& c : *m.components)
        if (!component(c, slot, place)) return false;
    if (m.children) {
      if (!m.children->is_array()) return fail(step::Fail::Form::At, slot, ": objects must be a list");
      for (const json& c : *m.children)
        if (!entry(c, slot, place, depth + 1)) return false;
    }
    if (inactive) p_.steps.emplace_back(step::Deactivate{slot});
    return true;
  }

  bool include(const json& value, int parent, int parentPlace, int depth) {
    if (!value.is_string()) return failUnder(parent, depth, ": include must be a file path");
    const std::string rel = value.get<std::string>();
    if (!isContentPath(rel))
      return failUnder(parent, depth, ": include '" + rel + "' must be a path inside the content folder");
    std::shared_ptr<const SceneProgram> sub;
    try {
      sub = contentSceneProgram(contentDir_, rel);
    } catch (const SceneLoadError& e) {
      p_.complete = false;
      return fail(step::Fail::Form::Whole, -1, e.what(), depth);
    }
    if (!sub) return failUnder(parent, depth, ": include '" + rel + "' leads back to a file that includes it");
    if (!sub->complete) p_.complete = false;
    if (sub->shape == SceneProgram::Shape::NotAnObject || sub->shape == SceneProgram::Shape::NoObjects)
      return fail(step::Fail::Form::Whole, -1, rel + ": no objects", depth);
    const std::size_t first = p_.slots;
    p_.slots += sub->roots.size();
    p_.steps.emplace_back(step::Include{sub, parent, depth});
    for (std::size_t i = 0; i < sub->roots.size(); ++i)
      copyTree(*sub, sub->roots[i], parentPlace, static_cast<int>(first + i), {});
    return true;
  }

  // The included file's object `node` and all below it, found from slot `anchor` by `below`.
  void copyTree(const SceneProgram& sub, std::uint32_t node, int parentPlace, int anchor, std::vector<std::uint32_t> below) {
    const SceneProgram::Node& n = sub.tree[node];
    const int id = newPlace(n.name, parentPlace, anchor, below);
    for (std::uint32_t i = 0; i < n.children.size(); ++i) {
      std::vector<std::uint32_t> next = below;
      next.push_back(i);
      copyTree(sub, n.children[i], id, anchor, std::move(next));
    }
  }

  bool component(const json& j, int owner, int ownerPlace) {
    const json* typeJ = nullptr;
    if (j.is_object())
      if (auto it = j.find("type"); it != j.end()) typeJ = &*it;
    if (!typeJ) return fail(step::Fail::Form::At, owner, ": a component needs a \"type\"");
    if (!typeJ->is_string())
      return fail(step::Fail::Form::At, owner, std::string(": ") + typeError(*typeJ));
    const std::string& typeName = typeJ->get_ref<const std::string&>();
    const TypeInfo* type = registry().find(typeName);
    if (!type || type->isStatic || !type->create)
      return fail(step::Fail::Form::At, owner, ": unknown component type '" + typeName + "'");
    const int index = static_cast<int>(p_.components++);
    p_.steps.emplace_back(step::AddComponent{owner, type});
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const json& value = *it;
      if (key == "type") continue;
      // Made only on an error: most names do not fit a short string.
      auto where = [&] { return ": " + typeName + "." + key; };
      if (key == "enabled") {
        if (!value.is_boolean()) return fail(step::Fail::Form::At, owner, std::string(": ") + boolError(value));
        p_.steps.emplace_back(step::SetEnabled{value.get<bool>()});
        continue;
      }
      const FieldInfo* f = type->field(key);
      if (!f || f->isStatic || !f->set) return fail(step::Fail::Form::At, owner, where() + ": no such field");
      // Every field that holds a reference is set once the whole file is built.
      const bool refs = isRefKind(f->kind) || (f->kind == FieldKind::List && isRefKind(f->elementKind)) ||
                        ((f->kind == FieldKind::Any || (f->kind == FieldKind::List && f->elementKind == FieldKind::Any)) &&
                         holdsRefs(value));
      if (refs) {
        refs_.push_back({index, owner, ownerPlace, f, &value});
        continue;
      }
      try {
        p_.steps.emplace_back(step::SetField{f, convert(value, f->kind, *f, nullptr, -1)});
      } catch (const Unfit& u) {
        return fail(step::Fail::Form::At, owner, where() + u.text);
      } catch (const json::exception& e) {
        return fail(step::Fail::Form::At, owner, std::string(": ") + e.what());
      }
    }
    return true;
  }

  // The messages nlohmann-json gives for a value of the wrong type, as a build reading it would.
  static std::string typeError(const json& j) {
    try {
      (void)j.get_ref<const std::string&>();
    } catch (const json::exception& e) {
      return e.what();
    }
    return {};
  }
  static std::string boolError(const json& j) {
    try {
      (void)j.get<bool>();
    } catch (const json::exception& e) {
      return e.what();
    }
    return {};
  }

  // A field's value from JSON. References are placed on `targets` (null: a field that holds
  // none, whose references are left empty), relative to the owner's place `self`.
  Value convert(const json& j, FieldKind kind, const FieldInfo& f, std::vector<SceneRefTarget>* targets, int self) {
    auto bad = [&] { return Unfit{": expected " + fieldKindName(kind)}; };
    auto ref = [&](const json& p, bool component) -> Value {
      if (p.is_null()) {
        targets->push_back({});
        return ObjectRef{};
      }
      if (!p.is_string()) throw bad();
      std::string path = p.get<std::string>();
      const int at = findPath(path, self);
      if (at < 0) throw Unfit{": no object at '" + path + "'"};
      const Place& pl = places_[static_cast<std::size_t>(at)];
      targets->push_back({pl.anchor, pl.below, component, std::move(path), {}});
      return ObjectRef{};
    };
    switch (kind) {
      case FieldKind::Bool:
        if (!j.is_boolean()) throw bad();
        return j.get<bool>();
      case FieldKind::Int:
        if (!j.is_number_integer()) throw bad();
        return j.get<int>();
      case FieldKind::Float:
        if (!j.is_number()) throw bad();
        return j.get<float>();
      case FieldKind::String:
        if (!j.is_string()) throw bad();
        return j.get<std::string>();
      case FieldKind::Enum:
        if (j.is_number_integer()) return j.get<int>();
        if (j.is_string()) {
          for (auto& [n, v] : f.enumNames)
            if (n == j.get_ref<const std::string&>()) return v;
          throw Unfit{": '" + j.get<std::string>() + "' is not one of its names"};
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
        if (!targets) return Value{};
        return ref(j, kind == FieldKind::ComponentRef && f.refAccepts);
      case FieldKind::List: {
        if (!j.is_array()) throw bad();
        ValueList l;
        l.reserve(j.size());
        for (auto& e : j) l.push_back(convert(e, f.elementKind, f, targets, self));
        return l;
      }
      case FieldKind::Any: {
        if (j.is_null()) return Value{};
        if (j.is_boolean()) return j.get<bool>();
        if (j.is_number_integer()) return j.get<int>();
        if (j.is_number()) return j.get<float>();
        if (j.is_string()) return j.get<std::string>();
        if (targets && j.is_object() && j.contains("ref")) {
          const json& p = j.at("ref");
          if (!p.is_string()) throw bad();
          return ref(p, false);
        }
        if (j.is_array()) {
          ValueList l;
          l.reserve(j.size());
          for (auto& e : j) l.push_back(convert(e, FieldKind::Any, f, targets, self));
          return l;
        }
        throw bad();
      }
    }
    throw bad();
  }

  // A reference field, placed once the whole file is known. A fault becomes the target where the
  // build meets it, after the targets before it (whose components it still looks for).
  void ref(const Pending& r) {
    SceneRefStep out{r.component, r.owner, r.field, Value{}, {}};
    try {
      out.value = convert(*r.value, r.field->kind, *r.field, &out.targets, r.ownerPlace);
    } catch (const Unfit& u) {
      out.targets.push_back({.error = u.text});
      ValueList holes(out.targets.size(), Value(ObjectRef{}));
      out.value = std::move(holes);
    }
    p_.refs.push_back(std::move(out));
  }

  // The place a path names, as the build's lookup would find it: "." the owner, "./a/b" below
  // it, "/a/b" from the first of the file's top objects named "a" that has "b" below it.
  int findPath(const std::string& path, int self) const {
    if (path == ".") return self;
    if (path.rfind("./", 0) == 0) return findChild(self, std::string_view(path).substr(2));
    if (path.empty() || path[0] != '/') return -1;
    const std::string_view rest = std::string_view(path).substr(1);
    const auto slash = rest.find('/');
    const std::string_view first = rest.substr(0, slash);
    for (std::uint32_t r : roots_)
      if (places_[r].name == first) {
        if (slash == std::string_view::npos) return static_cast<int>(r);
        if (int hit = findChild(static_cast<int>(r), rest.substr(slash + 1)); hit >= 0) return hit;
      }
    return -1;
  }

  // GameObject::findChild on the file's tree: empty parts are skipped, each part takes the first
  // child of that name.
  int findChild(int from, std::string_view path) const {
    int cur = from;
    while (!path.empty() && cur >= 0) {
      const auto slash = path.find('/');
      const std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      if (part.empty()) continue;
      int next = -1;
      for (int c = places_[static_cast<std::size_t>(cur)].firstChild; c >= 0; c = places_[static_cast<std::size_t>(c)].next)
        if (places_[static_cast<std::size_t>(c)].name == part) {
          next = c;
          break;
        }
      cur = next;
    }
    return cur;
  }

  void keepTree() {
    p_.tree.reserve(places_.size());
    for (const Place& pl : places_) {
      SceneProgram::Node& n = p_.tree.emplace_back();
      n.name = pl.name;
      for (int c = pl.firstChild; c >= 0; c = places_[static_cast<std::size_t>(c)].next)
        n.children.push_back(static_cast<std::uint32_t>(c));
    }
    p_.roots = roots_;
  }

  SceneProgram& p_;
  const std::string& contentDir_;
  const bool keepTree_;
  std::vector<Place> places_;
  std::vector<std::uint32_t> roots_;
  std::vector<Pending> refs_;
};

}  // namespace

std::shared_ptr<const SceneProgram> compileScene(const json& doc, const std::string& file, const std::string& contentDir,
                                                 bool includable) {
  auto p = std::make_shared<SceneProgram>();
  p->file = file;
  p->generation = registry().generation();
  Compiler(*p, contentDir, includable).document(doc);
  return p;
}

}  // namespace sw::rt
