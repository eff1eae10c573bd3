/*
 * Loads scene content: it reads and caches JSON files, gets them compiled into step programs, and
 * runs those programs to make game objects. A build replays a program's steps in order through a
 * Run, with a nested Run for each include, and places references only after the last step. Slot
 * and component numbers in the steps are positions in the lists a Run fills, so its order must
 * match the compiler's numbering. A load error at any depth unwinds to buildProgram, which drops
 * what was made and throws the error on. Scene settings are applied separately, through callbacks
 * registered by key.
 */
#include "runtime/core/scene_loader.h"

#include <algorithm>
#include <map>

#include "platform/log.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/scene_program.h"
#include "runtime/core/world.h"

namespace sw::rt {

using nlohmann::json;
namespace step = scene_step;

namespace {

// A content file read once: its document, and its build program once compiled.
struct CachedContent {
  json doc;
  std::shared_ptr<const SceneProgram> program;
};

// The content files of this run.
struct SceneFiles {
  static constexpr PartLifetime kLifetime = PartLifetime::Run;
  // Parsed files by path, shared so that a scene load holds its document without a copy.
  std::map<std::string, std::shared_ptr<CachedContent>> cache;
  // The files being compiled, innermost last: an include of one of them is a cycle.
  std::vector<std::string> compiling;
};

// The settings scene files may name, registered with the types for the process.
struct SceneSettings {
  static constexpr PartLifetime kLifetime = PartLifetime::Process;
  std::map<std::string, std::function<void(const Value&)>> byKey;
};

std::map<std::string, std::shared_ptr<CachedContent>>& cache() { return context().part<SceneFiles>().cache; }

// Reads and parses the file on the first request only. A failed read throws before anything is
// stored, so the next request tries the file again.
std::shared_ptr<CachedContent> cachedContent(const std::string& path) {
  auto& c = cache();
  auto it = c.find(path);
  if (it == c.end()) {
    JsonRead r = readJsonFile(path, kSceneJsonLimits);
    if (!r.ok()) throw SceneLoadError(r.error);
    auto entry = std::make_shared<CachedContent>();
    entry->doc = std::move(r.doc);
    it = c.emplace(path, std::move(entry)).first;
  }
  return it->second;
}

std::vector<std::string>& compiling() { return context().part<SceneFiles>().compiling; }

std::map<std::string, std::function<void(const Value&)>>& settings() { return context().part<SceneSettings>().byKey; }

// Joins several lambdas into one callable, so that std::visit picks the one whose parameter
// matches the step's type.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::shared_ptr<const json> sharedContentJson(const std::string& path) {
  auto entry = cachedContent(path);
  // Shares the entry's ownership: the document outlives a cleared cache.
  return std::shared_ptr<const json>(entry, &entry->doc);
}

// The reference is good only while the entry stays cached; a caller that must survive
// clearContentCache takes sharedContentJson instead.
const json& loadContentJson(const std::string& path) { return cachedContent(path)->doc; }

void clearContentCache() { cache().clear(); }

// Returns the file's program, compiling it if there is none for the current type registrations.
// Null means the file is already being compiled further up the stack: if a includes b and b
// includes a, the second request for a gets null, which the compiler turns into a failing step.
// Throws SceneLoadError when the file cannot be read.
std::shared_ptr<const SceneProgram> contentSceneProgram(const std::string& contentDir, const std::string& rel) {
  const std::string path = contentDir + "/" + rel;
  std::shared_ptr<CachedContent> entry = cachedContent(path);
  // Field records are rebuilt when a type is registered again: a program made before that is void.
  if (entry->program && entry->program->generation == registry().generation()) return entry->program;
  auto& stack = compiling();
  if (std::find(stack.begin(), stack.end(), path) != stack.end()) return nullptr;
  stack.push_back(path);
  std::shared_ptr<const SceneProgram> program;
  try {
    program = compileScene(entry->doc, rel, contentDir, true);
  } catch (...) {
    // The path must come off on failure too, or later includes of this file would be taken for a
    // cycle.
    stack.pop_back();
    throw;
  }
  stack.pop_back();
  // A program is incomplete when a file it includes, directly or further down, failed to load. It
  // is returned but not kept, so the next request compiles again and can pick up a file that has
  // become readable.
  entry->program = program->complete ? program : nullptr;
  return program;
}

void addSceneSetting(std::string key, std::function<void(const Value&)> apply) {
  settings()[std::move(key)] = std::move(apply);
}

// Refuses ".." anywhere in the path, so a name such as "a..b.json" is refused as well.
bool isContentPath(const std::string& rel) {
  return !rel.empty() && rel[0] != '/' && rel.find("..") == std::string::npos;
}

// One file's part of a build: the objects and components it has made, numbered as its steps
// name them.
class SceneLoader::Run {
 public:
  Run(SceneLoader& loader, const SceneProgram& p, GameObject* parent, int base)
      : loader_(loader), p_(p), parent_(parent), base_(base) {
    slots_.reserve(p.slots);
    components_.reserve(p.components);
  }

  // Makes the file's objects under the parent; `roots` receives the ones at its top.
  void build(std::vector<GameObject*>& roots) {
    // SetEnabled and SetField name no component: they act on the one the latest AddComponent made,
    // so the order of steps matters.
    for (const SceneStep& s : p_.steps)
      std::visit(Overloaded{[&](const step::MakeObject& m) { make(m, roots); },
                            [&](const step::AddComponent& a) { add(a); },
                            [&](const step::SetEnabled& e) { component_->setEnabled(e.on); },
                            [&](const step::SetField& f) { set(f); },
                            [&](const step::Include& i) { include(i, roots); },
                            [&](const step::Deactivate& d) { slot(d.object)->setActive(false); },
                            [&](const step::Fail& f) { fail(f); }},
                 s);
    // References wait until every object and component exists, since one may point at an object
    // later in the file.
    for (const SceneRefStep& r : p_.refs) resolve(r);
  }

 private:
  // A negative index stands for the object this file is built under, which is null for the scene
  // itself.
  GameObject* slot(int i) const { return i >= 0 ? slots_[static_cast<std::size_t>(i)] : parent_; }

  // Error texts are made only on an error: a path costs a walk up the tree and a string.
  std::string under(int parent) const {
    const GameObject* up = slot(parent);
    return p_.file + ": " + (up ? up->path() : std::string()) + "/";
  }
  std::string at(const GameObject* o) const { return p_.file + ": " + o->path(); }
  std::string field(const GameObject* owner, const Component* c, const FieldInfo& f) const {
    return at(owner) + ": " + c->typeInfo()->name + "." + f.name;
  }

  // An entry nested too deep, counting the entries the file is included in.
  void checkDepth(int depth, int parent) const {
    // Example: an include at depth 3 of the scene runs with base 4, so an entry at depth 60 inside
    // it passes (64) and one at depth 61 fails (65).
    if (base_ + depth > 64) throw SceneLoadError(under(parent) + ": objects nested too deep");
  }

  void make(const step::MakeObject& m, std::vector<GameObject*>& roots) {
    checkDepth(m.depth, m.parent);
    GameObject* up = slot(m.parent);
    GameObject* o = GameObject::create(m.name, nullptr);
    // Only objects without a parent are recorded for the cleanup after an error; the others hang
    // below them.
    if (up) o->setParent(up, false);
    else loader_.built_.push_back(o);
    slots_.push_back(o);
    if (m.parent < 0) roots.push_back(o);
    if (m.tag) o->setTag(*m.tag);
    if (m.position) o->transform().setLocalPosition(*m.position);
    if (m.euler) o->transform().setLocalEulerAngles(*m.euler);
    if (m.scale) o->transform().setLocalScale(*m.scale);
  }

  void add(const step::AddComponent& a) {
    owner_ = slot(a.owner);
    component_ = owner_->addComponent(*a.type);
    components_.push_back(component_);
  }

  void set(const step::SetField& f) {
    try {
      // The field's refusal is rethrown as SceneLoadError, the type buildProgram catches to clean
      // up.
      f.field->set(component_, f.value);
    } catch (const std::invalid_argument&) {
      throw SceneLoadError(field(owner_, component_, *f.field) + ": expected " + fieldKindName(f.field->kind));
    }
  }

  void include(const step::Include& i, std::vector<GameObject*>& roots) {
    checkDepth(i.depth, i.parent);
    std::vector<GameObject*> made;
    Run(loader_, *i.program, slot(i.parent), base_ + i.depth + 1).build(made);
    // The included file's top objects take the next slots, as the compiler counted them: after 3
    // slots, two such objects become 3 and 4. Objects deeper in that file get no slot here and are
    // reached through child indexes.
    slots_.insert(slots_.end(), made.begin(), made.end());
    if (i.parent < 0) roots.insert(roots.end(), made.begin(), made.end());
  }

  [[noreturn]] void fail(const step::Fail& f) const {
    using Form = step::Fail::Form;
    // Depth comes first, so an entry nested too deep reports that rather than its own fault. Steps
    // with depth -1 belong to an object already checked when it was made.
    if (f.depth >= 0) checkDepth(f.depth, f.object);
    switch (f.form) {
      case Form::Under: throw SceneLoadError(under(f.object) + f.text);
      case Form::At: throw SceneLoadError(at(slot(f.object)) + f.text);
      case Form::Whole: break;
    }
    throw SceneLoadError(f.text);
  }

  void resolve(const SceneRefStep& r) {
    GameObject* owner = slot(r.owner);
    Component* c = components_[static_cast<std::size_t>(r.component)];
    // Filled in on a copy, because the program is shared between builds.
    Value v = r.value;
    std::size_t next = 0;
    fill(v, r, next, owner, c);
    try {
      r.field->set(c, v);
    } catch (const std::invalid_argument&) {
      throw SceneLoadError(field(owner, c, *r.field) + ": the referenced object does not fit the field");
    }
  }

  // Points each empty reference in `v` at the next target, in order.
  void fill(Value& v, const SceneRefStep& r, std::size_t& next, const GameObject* owner, const Component* c) const {
    if (auto* ref = std::get_if<ObjectRef>(&v)) {
      // Targets are used up in the order the compiler met the references, one for each empty
      // reference, nulls included. For a faulty field the compiler gives a list with as many holes
      // as targets, so the earlier ones are looked up before the last one throws its error.
      ref->target = target(r.targets[next++], r, owner, c);
      return;
    }
    if (auto* l = std::get_if<ValueList>(&v))
      for (Value& e : *l) fill(e, r, next, owner, c);
  }

  Object* target(const SceneRefTarget& t, const SceneRefStep& r, const GameObject* owner, const Component* c) const {
    if (!t.error.empty()) throw SceneLoadError(field(owner, c, *r.field) + t.error);
    if (t.anchor < 0) return nullptr;
    GameObject* g = slots_[static_cast<std::size_t>(t.anchor)];
    // Walks down by child index: {1, 0} is the first child of the anchor's second child. This
    // relies on children standing in the order of the file.
    for (std::uint32_t i : t.below) g = g->children()[i];
    if (!t.component) return g;
    // With several fitting components, the first one on the object is taken.
    for (auto& candidate : g->components())
      if (r.field->refAccepts(candidate.get())) return candidate.get();
    throw SceneLoadError(field(owner, c, *r.field) + ": '" + t.path + "' has no component of the field's type");
  }

  SceneLoader& loader_;
  const SceneProgram& p_;
  GameObject* parent_;
  int base_;
  std::vector<GameObject*> slots_;
  std::vector<Component*> components_;
  GameObject* owner_ = nullptr;
  Component* component_ = nullptr;
};

std::vector<GameObject*> SceneLoader::build(const SceneProgram& program) { return buildProgram(program, false); }

std::vector<GameObject*> SceneLoader::buildInFrame(const SceneProgram& program) { return buildProgram(program, true); }

// The compiled program is a temporary that lives until the build returns; nothing is cached for a
// document passed in this way.
std::vector<GameObject*> SceneLoader::build(const json& doc, const std::string& fileName) {
  return build(*compileScene(doc, fileName, contentDir_));
}

std::vector<GameObject*> SceneLoader::buildInFrame(const json& doc, const std::string& fileName) {
  return buildInFrame(*compileScene(doc, fileName, contentDir_));
}

// Returns the top objects in file order. A document with no "objects" gives an empty list here,
// while including such a file is an error.
std::vector<GameObject*> SceneLoader::buildProgram(const SceneProgram& program, bool inFrame) {
  using Shape = SceneProgram::Shape;
  built_.clear();
  std::vector<GameObject*> roots;
  try {
    if (program.shape == Shape::NotAnObject) throw SceneLoadError(program.file + ": the scene is not a JSON object");
    if (program.shape == Shape::ObjectsNotAList) throw SceneLoadError(program.file + ": /: objects must be a list");
    Run(*this, program, nullptr, 0).build(roots);
  } catch (const SceneLoadError&) {
    // Never a half-built scene: drop what was made; no hook has run on it yet.
    for (GameObject* o : built_) {
      // In a frame the destroy is only requested, so the objects are switched off meanwhile;
      // outside one they are flushed at once below.
      if (inFrame) o->setActive(false);
      world_.requestDestroy(o);
    }
    if (!inFrame) world_.flushDestroysNow();
    built_.clear();
    throw;
  }
  built_.clear();
  return roots;
}

void SceneLoader::applySettings(const SceneProgram& program) {
  for (const auto& [key, value] : program.settings) {
    auto it = settings().find(key);
    // An unknown key is logged and skipped, and the remaining settings still apply.
    if (it == settings().end()) {
      log::warning("{}: unknown scene setting '{}'", program.file, key);
      continue;
    }
    it->second(value);
  }
}

// Compiles the whole document just for its settings. A fault among its objects becomes a step that
// is not run here, so it does not stop them.
void SceneLoader::applySettings(const json& doc, const std::string& fileName) {
  applySettings(*compileScene(doc, fileName, contentDir_));
}

}  // namespace sw::rt
