/*
 * Makes the render components known by name to the registry, and their properties to the console.
 * The sky can be set from both a scene file and the console, and both routes end in
 * Render::setSkybox.
 */
#include <optional>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "runtime/core/console.h"
#include "runtime/core/scene_loader.h"
#include "runtime/render/render_module.h"
#include "runtime/core/console/widget_property.h"

namespace sw::rt {

void registerRenderTypes() {
  Registry& r = registry();
  r.add<Renderer>("Renderer");
  r.add<ParticleSystem>("ParticleSystem");
  r.add<Camera>("Camera");
  r.add<RenderSettings>("RenderSettings");
  // A value that is not text is logged and leaves the sky as it was.
  addSceneSetting("sky", [](const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) Render::setSkybox(*s);
    else log::warning("scene setting sky: expected a material name, got {}", toString(v));
  });
}

void registerRenderConsole() {
  addWidgetProperty("playing", "ParticleSystem", "isPlaying");
  addWidgetProperty("alpha", "Renderer", "alpha");
  addWidgetProperty("fieldOfView", "Camera", "fieldOfView");
  // RenderSettings is left out because its describe() adds no enabled property.
  for (const char* type : {"Renderer", "ParticleSystem", "Camera"}) addWidgetProperty("enabled", type, "enabled");
  Console::addGlobal(
      "Scene.sky", [] { return std::optional<Value>(Render::skybox()); },
      [](const Value& v) {
        auto* s = std::get_if<std::string>(&v);
        if (!s) return false;
        Render::setSkybox(*s);
        return true;
      });
}

}  // namespace sw::rt
