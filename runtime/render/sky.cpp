/*
 * Keeps the current sky material name in one global; a RenderSettings component replaces it on
 * awake unless its own name is empty.
 */
#include "platform/render.h"

namespace sw {

namespace Render {
namespace {
std::string g_skybox;
}
const std::string& skybox() { return g_skybox; }
void setSkybox(std::string material) { g_skybox = std::move(material); }
}  // namespace Render

void RenderSettings::awake() {
  if (!skybox_.empty()) Render::setSkybox(skybox_);
}

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) { t.field("skybox", &RenderSettings::skybox_); }

}  // namespace sw
