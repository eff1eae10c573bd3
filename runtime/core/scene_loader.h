#pragma once
// Builds scene objects from JSON scene files, each compiled once into build steps
// (scene_program.h).
//
// A scene file: {"name": "Scn_Menu", "settings": {...}, "objects": [OBJECT...]}
// OBJECT: {"name": "Canvas", "tag": "UI", "active": true, "position": [x,y,z], "euler": [x,y,z],
//          "scale": [x,y,z], "components": [COMPONENT...], "children": [OBJECT...]}
//      or {"include": "levels/level_007.json"} — the objects of another file, placed here.
// COMPONENT: {"type": "Text", "enabled": true, "<field>": value...} with the type's registered fields.
// References are paths: "/Root/Child" from the top of the file, "." for the object itself,
// "./Child" below it; a component field takes that component of the named object.
// Every error names the file, the object path and the field; a file that fails builds nothing.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/value.h"
#include "runtime/core/content_json.h"

namespace sw::rt {

class World;

struct SceneLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Scene files nest a few JSON levels per level of objects (objects, components, values).
inline constexpr JsonLimits kSceneJsonLimits{.maxDepth = 256};

// Reads and parses a content file (cached per process by path); throws SceneLoadError naming the
// file and the place.
const nlohmann::json& loadContentJson(const std::string& path);
// The same document, held: it stays valid even if the cache is cleared meanwhile.
std::shared_ptr<const nlohmann::json> sharedContentJson(const std::string& path);
void clearContentCache();

// A scene-level setting handler ("settings": {"sky": "Sky1"}), registered by runtime modules.
void addSceneSetting(std::string key, std::function<void(const Value&)> apply);

// A path that names a file inside the content folder: not empty, relative, no "..".
bool isContentPath(const std::string& rel);

struct SceneProgram;

// Builds the objects of a compiled scene file (scene_program.h) into the world.
class SceneLoader {
 public:
  SceneLoader(World& world, std::string contentDir) : world_(world), contentDir_(std::move(contentDir)) {}
  // Builds every object of the program inside an open world batch; returns the new roots.
  // Throws SceneLoadError; objects built before the error are destroyed without hooks.
  std::vector<GameObject*> build(const SceneProgram& program);
  // As build, for a template built in the middle of a frame: on an error the objects built so
  // far are deactivated (so nothing wakes) and their destruction is requested, to be carried out
  // at the end of the frame, so a failure never reshapes the lists of a frame pass.
  std::vector<GameObject*> buildInFrame(const SceneProgram& program);
  // A document read once: compiled, then built.
  std::vector<GameObject*> build(const nlohmann::json& doc, const std::string& fileName);
  std::vector<GameObject*> buildInFrame(const nlohmann::json& doc, const std::string& fileName);
  // Applies the scene's "settings".
  void applySettings(const SceneProgram& program);
  void applySettings(const nlohmann::json& doc, const std::string& fileName);

 private:
  class Run;
  std::vector<GameObject*> buildProgram(const SceneProgram& program, bool inFrame);

  World& world_;
  std::string contentDir_;
  std::vector<GameObject*> built_;  // the objects made without a parent, dropped on an error
};

}  // namespace sw::rt
