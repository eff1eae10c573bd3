/*
 * Publishes the state of the drawable widgets by name, so that generic code can read and write it
 * without knowing the C++ types. Plain values are bound straight to their members, while alpha and
 * the fill amount pass through accessors.
 */
#include <algorithm>

#include "platform/ui.h"
#include "runtime/core/console/enabled_property.h"

namespace sw {

// Out-of-range values are pinned, not rejected: 1.7 is stored as 1 and -0.2 as 0.
void Image::setFillAmount(float f) {
  // NaN would survive std::clamp; treat it as empty.
  fillAmount_ = f == f ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text_);
  t.field("color", &Text::color_);
  t.field("fontSize", &Text::fontSize_);
  t.property<float>("alpha", [](Text& x) { return x.alpha(); }, [](Text& x, float a) { x.setAlpha(a); });
  rt::addEnabledProperty(t);
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite_);
  t.field("color", &Image::color_);
  // Bound to the setter, not the member, so a value written by name is clamped too.
  t.property<float>(
      "fillAmount", [](Image& x) { return x.fillAmount(); }, [](Image& x, float f) { x.setFillAmount(f); });
  t.property<float>("alpha", [](Image& x) { return x.alpha(); }, [](Image& x, float a) { x.setAlpha(a); });
  rt::addEnabledProperty(t);
}

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite_);
  t.field("color", &SpriteRenderer::color_);
  t.property<float>(
      "alpha", [](SpriteRenderer& x) { return x.alpha(); }, [](SpriteRenderer& x, float a) { x.setAlpha(a); });
  rt::addEnabledProperty(t);
}

}  // namespace sw
