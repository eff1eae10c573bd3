#pragma once
// Builds scene objects from JSON scene files.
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

// What the builds of a cached content file learned (scene_loader.cpp).
struct BuildMemo;
struct BuildMemoObject;

class SceneLoader {
 public:
  SceneLoader(World& world, std::string contentDir) : world_(world), contentDir_(std::move(contentDir)) {}
  // Builds every object of the scene document inside an open world batch; returns the new roots.
  // Throws SceneLoadError; objects built before the error are destroyed without hooks.
  std::vector<GameObject*> build(const nlohmann::json& doc, const std::string& fileName);
  // As build, for a template built in the middle of a frame: on an error the objects built so
  // far are deactivated (so nothing wakes) and their destruction is requested, to be carried out
  // at the end of the frame, so a failure never reshapes the lists of a frame pass.
  std::vector<GameObject*> buildInFrame(const nlohmann::json& doc, const std::string& fileName);
  // Applies the document's "settings".
  void applySettings(const nlohmann::json& doc, const std::string& fileName);

 private:
  // Where a value sits, for an error message: the text is made only when something fails.
  struct Where {
    const std::string* file;
    const GameObject* object;
    std::string_view type, field;
    std::string text() const;
  };
  // A reference field waits for the whole file to be built. The value points into the document,
  // which outlives the build.
  struct PendingRef {
    Component* component;
    const FieldInfo* field;
    const nlohmann::json* value;
    GameObject* self;
  };
  struct FileContext {
    std::string file;
    std::vector<GameObject*> roots;
    std::vector<PendingRef> refs;
    BuildMemo* memo = nullptr;  // set when the document is a cached content file
  };
  std::vector<GameObject*> buildDocument(const nlohmann::json& doc, const std::string& fileName, bool inFrame);
  void buildObjects(const nlohmann::json& list, GameObject* parent, FileContext& ctx, int depth);
  GameObject* buildObject(const nlohmann::json& j, GameObject* parent, FileContext& ctx, int depth);
  void buildComponent(const nlohmann::json& j, GameObject* owner, FileContext& ctx);
  // Builds an object or a component the way an earlier build of the same entry did, from what it
  // recorded; the object's components and children are looked up again, each on its own.
  GameObject* replayObject(const BuildMemoObject& m, GameObject* parent, FileContext& ctx, int depth);
  void fillObject(GameObject* o, const BuildMemoObject& m, FileContext& ctx, int depth);
  bool replayComponent(const nlohmann::json& j, GameObject* owner, FileContext& ctx);
  void resolveRefs(FileContext& ctx);
  // A reference value as an earlier build of the file resolved it, placed on this build's objects
  // (none when there is no such build or its objects do not fit); and the record of one.
  Value placedRefValue(const PendingRef& r, const FileContext& ctx);
  void rememberRefValue(const PendingRef& r, const Value& v, FileContext& ctx);
  // Converts a JSON value for a field; references resolve only when `resolve` is set.
  Value toValue(const nlohmann::json& j, FieldKind kind, const FieldInfo& field, FileContext& ctx,
                GameObject* self, bool resolve, const Where& where);
  GameObject* findPath(const std::string& path, FileContext& ctx, GameObject* self);

  World& world_;
  std::string contentDir_;
  std::vector<GameObject*> built_;
};

}  // namespace sw::rt
