#pragma once
// A scene file compiled into a flat list of build steps. A file is compiled once, when it is
// first read, and every build of it runs the steps (scene_loader.h). The steps hold what a build
// needs and nothing of the JSON: each object's name and pose, each component's type and its
// field values already converted, and each reference as the place of its object in the file's
// tree, so a build looks up no type, field or path.
//
// The objects a build makes are numbered in the order it makes them: each object entry's object,
// then, for an include, the objects at the top of the included file. Steps name objects by that
// number ("slot"); -1 is the object the file is built under (none for a scene).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/value.h"

namespace sw::rt {

struct SceneProgram;

namespace scene_step {

// An object entry: made, placed under `parent` and posed. `depth` counts the entries it sits in
// within its file (the build adds the depth the file is included at).
struct MakeObject {
  std::string name;
  int parent = -1;
  int depth = 0;
  std::optional<std::string> tag;
  std::optional<Vec3> position, euler, scale;
};
// A component on an object; the field steps after it set the component added last.
struct AddComponent {
  int owner = -1;
  const TypeInfo* type = nullptr;
};
struct SetEnabled {
  bool on = true;
};
struct SetField {
  const FieldInfo* field = nullptr;
  Value value;
};
// The objects of another file, placed under `parent`.
struct Include {
  std::shared_ptr<const SceneProgram> program;
  int parent = -1;
  int depth = 0;
};
// Switched off once its children are built, so their build does not depend on it.
struct Deactivate {
  int object = -1;
};
// The build stops here with an error. `text` follows the file's name and a path:
//   Under: the path of the entry's parent (slot `object`) and "/", for an entry that is not one;
//   At:    the path of object `object`;
//   Whole: nothing, `text` is the whole message.
// `depth` >= 0 marks an entry of that depth: too deep, it fails as such first.
struct Fail {
  enum class Form : std::uint8_t { Under, At, Whole };
  Form form = Form::Whole;
  int object = -1;
  std::string text;
  int depth = -1;
};

}  // namespace scene_step

using SceneStep = std::variant<scene_step::MakeObject, scene_step::AddComponent, scene_step::SetEnabled,
                               scene_step::SetField, scene_step::Include, scene_step::Deactivate, scene_step::Fail>;

// What a reference names: the object at slot `anchor` (none: -1, a null reference) and the child
// indices below it (an object of an included file); a component reference takes that object's
// first component the field accepts. `error`, when set, is where the build fails instead.
struct SceneRefTarget {
  int anchor = -1;
  std::vector<std::uint32_t> below;
  bool component = false;
  std::string path;   // as the file gives it, for messages
  std::string error;  // follows "<file>: <object>: <Type>.<field>"
};

// A reference field, set once the whole file is built: `value` with every reference in it left
// empty, to be filled from `targets` in order.
struct SceneRefStep {
  int component = -1;  // the file's components, numbered in the order they are added
  int owner = -1;
  const FieldInfo* field = nullptr;
  Value value;
  std::vector<SceneRefTarget> targets;
};

struct SceneProgram {
  // The top of the document. A scene needs an object with a list of objects (or none); an
  // included file needs an object with "objects", whose entries it takes as they come.
  enum class Shape : std::uint8_t { Objects, NotAnObject, NoObjects, ObjectsNotAList };
  // The file's tree of objects by name, for the references of a file that includes it (kept by
  // the programs of content files only).
  struct Node {
    std::string name;
    std::vector<std::uint32_t> children;
  };

  std::string file;  // as errors name it
  Shape shape = Shape::NoObjects;
  std::vector<SceneStep> steps;
  std::vector<SceneRefStep> refs;
  std::size_t slots = 0, components = 0;
  std::vector<Node> tree;
  std::vector<std::uint32_t> roots;
  // The scene's "settings", in the order the file gives them.
  std::vector<std::pair<std::string, Value>> settings;
  // False when an included file could not be read: a later build compiles the file again, so
  // that it reads the include again.
  bool complete = true;
  // The registry's generation the types and fields were taken from.
  std::uint64_t generation = 0;
};

// How errors name what a field of this kind takes ("an integer").
std::string fieldKindName(FieldKind kind);

// Compiles a document, named `file` in errors; the files it includes are read from `contentDir`
// and compiled once each (contentSceneProgram). An `includable` program keeps its tree (a
// document built once, a template or a scene given as text, has no use for it).
std::shared_ptr<const SceneProgram> compileScene(const nlohmann::json& doc, const std::string& file,
                                                 const std::string& contentDir, bool includable = false);

// The program of the content file `rel` under `contentDir`, compiled when first read and again
// once the types are registered anew; throws SceneLoadError when the file cannot be read. Null
// while that file is being compiled: an include that leads back to it.
std::shared_ptr<const SceneProgram> contentSceneProgram(const std::string& contentDir, const std::string& rel);

}  // namespace sw::rt
