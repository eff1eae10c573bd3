/*
 * Keeps the sky material's name in the engine context, where RenderSettings can replace it on
 * awake.
 */
#include "platform/render.h"
#include "runtime/core/engine_context.h"

namespace sw {

namespace Render {
const std::string& skybox() { return rt::context().skybox; }
void setSkybox(std::string material) { rt::context().skybox = std::move(material); }
}  // namespace Render

void RenderSettings::awake() {
  // An empty name keeps the current sky.
  if (!skybox_.empty()) Render::setSkybox(skybox_);
}

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) { t.field("skybox", &RenderSettings::skybox_); }

}  // namespace sw
