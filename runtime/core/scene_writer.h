#pragma once
// Writes object trees as scene-file JSON (the inverse of SceneLoader): generators build content
// with the runtime's own objects and save it, so designers can edit the result.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace sw::rt {

// One object (and its children) as a scene-file object. References to objects inside `roots`
// are written as paths from the top of the file; references outside them are written as null
// with a warning.
nlohmann::json writeObjects(const std::vector<GameObject*>& roots);
// A whole file: {"objects": [...]}, with the optional settings and name.
nlohmann::json writeSceneFile(const std::vector<GameObject*>& roots, const std::string& name = {},
                              const nlohmann::json& settings = nullptr);

// Indented JSON with arrays of plain values kept on one line: easy to read and to diff.
std::string dumpContent(const nlohmann::json& j);

}  // namespace sw::rt
