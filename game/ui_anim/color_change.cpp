/*
 * Each update either moves the graphics part of the way to targetColor or, when the time is used
 * up, lands on it and draws the next colour.
 */
#include "ui_anim/color_change.h"

#include "platform/app.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {

template <class Graphic>
void blendTowards(Graphic* g, sw::Color target, float t) {
  if (g) g->setColor(sw::math::lerp(g->color(), target, t));
}

template <class Graphic>
void paint(Graphic* g, sw::Color c) {
  if (g) g->setColor(c);
}

}  // namespace

void ColorChange::update() {
  if (!Is_ColorChange) return;
  auto* image = gameObject()->getComponent<sw::Image>();
  auto* text = gameObject()->getComponent<sw::Text>();
  const float dt = sw::Time::deltaTime();
  if (timeLeft <= dt) {
    if (targetDrawn_) {
      paint(image, targetColor);
      paint(text, targetColor);
    }
    targetColor = {sw::App::randomValue(), sw::App::randomValue(), sw::App::randomValue(), 1};
    targetDrawn_ = true;
    timeLeft = kDriftSeconds;
    return;
  }
  // Dividing by the time left keeps the drift linear: with 0.2 s left and frames of 0.08 s, the
  // first step covers 0.4 of the way, the second 2/3 of the rest, 0.8 in all, and the third frame
  // paints the target.
  blendTowards(image, targetColor, dt / timeLeft);
  blendTowards(text, targetColor, dt / timeLeft);
  timeLeft -= dt;
}

void ColorChange::describe(sw::TypeBuilder<ColorChange>& t) {
  t.field("Is_ColorChange", &ColorChange::Is_ColorChange);
  t.field("timeLeft", &ColorChange::timeLeft);
  t.field("targetColor", &ColorChange::targetColor);
}
