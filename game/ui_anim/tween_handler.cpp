/*
 * Plays one configurable entrance and exit on an element. Enabling the element prepares it, for
 * example by shrinking it, emptying its fill or making it transparent; Call_Anim then brings it in
 * and Reverse_Anim takes it out. Slides, fills and fades are value tweens whose callbacks, found
 * by name, write the new value into the component, while scales are tweened directly. An extra
 * image fade and the switching of a background image can be added to the chosen effect. A missing
 * component logs an error and ends the call, so the steps after it are skipped.
 */
#include "ui_anim/tween_handler.h"

#include "platform/log.h"

namespace {

const char* effectName(e_EffectType e) {
  switch (e) {
    case e_EffectType::Slide: return "Slide";
    case e_EffectType::Scale: return "Scale";
    case e_EffectType::AlphaFade: return "AlphaFade";
    case e_EffectType::ImageFill: return "ImageFill";
    case e_EffectType::Scale_X: return "Scale_X";
    case e_EffectType::Scale_Y: return "Scale_Y";
  }
  return "?";
}

}  // namespace

void TweenHandler::onEnable() {
  m_rect = gameObject()->getComponent<sw::RectTransform>();
  Set_InitialPos();
}

sw::Text* TweenHandler::requireText(const char* step) const {
  auto* text = gameObject()->getComponent<sw::Text>();
  if (!text)
    sw::log::error("TweenHandler on '{}': {} of {} needs a Text on the element", gameObject()->path(), step,
                   effectName(m_EffectType));
  return text;
}

sw::Image* TweenHandler::requireImage(const char* step) const {
  auto* image = gameObject()->getComponent<sw::Image>();
  if (!image)
    sw::log::error("TweenHandler on '{}': {} of {} needs an Image on the element", gameObject()->path(), step,
                   effectName(m_EffectType));
  return image;
}

sw::TweenParams TweenHandler::params(float delay, sw::Ease ease, sw::LoopMode loop) const {
  sw::TweenParams p;
  p.delay = delay;
  p.ease = ease;
  p.loop = loop;
  return p;
}

// One coordinate is replaced and the other kept, so the element travels along a single axis: (30,
// 40) with Up becomes (30, kUpStartY). None hands the point back unchanged.
sw::Vec2 TweenHandler::offScreen(sw::Vec2 from) const {
  switch (m_SlideFrom) {
    case e_SlideFrom::Left: return {kLeftStartX, from.y};
    case e_SlideFrom::Right: return {kRightStartX, from.y};
    case e_SlideFrom::Up: return {from.x, kUpStartY};
    case e_SlideFrom::Down: return {from.x, kDownStartY};
    case e_SlideFrom::None: break;
  }
  return from;
}

// Two signs are needed: the flag covers an element parked off screen or sent out, and the tween id
// covers the entrance flight, for which Call_Anim has already cleared the flag.
bool TweenHandler::displacedBySlide() const { return leftOffScreen_ || sw::Tween::isActive(slide_); }

void TweenHandler::Set_InitialPos() {
  switch (m_EffectType) {
    case e_EffectType::Slide: {
      if (!m_rect) {
        sw::log::error("TweenHandler on '{}': Slide needs a RectTransform", gameObject()->path());
        return;
      }
      const sw::Vec2 now = m_rect->anchoredPosition();
      // An element enabled again while its own slide has it away keeps the place it was authored
      // at; recording the position it happens to have would make that its home from now on.
      if (!positionRecorded_ || !displacedBySlide()) mv_PosVec = now;
      positionRecorded_ = true;
      if (slides()) {
        // A slide still running would go on writing positions through MoveToObj and pull the
        // element away from its start point.
        sw::Tween::stop(slide_);
        m_rect->setAnchoredPosition(offScreen(now));
        // Example with Left: home (0, 50) is recorded and the element parked at (kLeftStartX, 50).
        // A second enable before the entrance finds this flag set and leaves mv_PosVec at (0, 50).
        leftOffScreen_ = true;
      }
      break;
    }
    case e_EffectType::Scale:
      transform().setLocalScale({0, 0, 0});
      break;
    case e_EffectType::AlphaFade:
      if (mb_IsText) {
        sw::Text* text = requireText("preparing");
        if (!text) return;
        mc_Originalcolor = text->color();
        text->setAlpha(0);
      } else {
        sw::Image* image = requireImage("preparing");
        if (!image) return;
        mc_Originalcolor = image->color();
        image->setAlpha(0);
      }
      break;
    case e_EffectType::ImageFill: {
      sw::Image* image = requireImage("preparing");
      if (!image) return;
      image->setFillAmount(0);
      break;
    }
    case e_EffectType::Scale_X:
      // y and z are set to 1 here, since the entrance tweens x alone.
      transform().setLocalScale({0, 1, 1});
      break;
    case e_EffectType::Scale_Y:
      transform().setLocalScale({1, 0, 1});
      break;
  }
  if (mb_WithAlphaFade) {
    sw::Image* image = requireImage("the extra fade in preparing");
    if (!image) return;
    mc_Originalcolor = image->color();
    image->setAlpha(0);
  }
  if (mb_isBG) {
    sw::Image* image = requireImage("hiding the background in preparing");
    if (!image) return;
    // Only the Image component is switched off; the object stays active and keeps its handler
    // enabled for the entrance.
    image->setEnabled(false);
  }
}

// Starts from the alpha the element has now, so an exit during the entrance carries on from there.
// The caller passes two completion names, of which mb_IsText picks one, because entrance and exit
// settle on different alphas.
void TweenHandler::fade(const char* step, sw::TweenParams p, float to, float seconds, const char* textDone,
                        const char* spriteDone) {
  float from = 0;
  if (mb_IsText) {
    sw::Text* text = requireText(step);
    if (!text) return;
    from = text->alpha();
    p.onUpdate = "TextFade";
    p.onComplete = textDone;
  } else {
    sw::Image* image = requireImage(step);
    if (!image) return;
    from = image->alpha();
    p.onUpdate = "SpriteFade";
    p.onComplete = spriteDone;
  }
  sw::Tween::value(*gameObject(), from, to, seconds, p);
}

void TweenHandler::Call_Anim() {
  sw::GameObject& self = *gameObject();
  switch (m_EffectType) {
    case e_EffectType::Slide:
      if (slides()) {
        if (!m_rect) {
          sw::log::error("TweenHandler on '{}': Slide needs a RectTransform", self.path());
          return;
        }
        // effectType is the easing curve, despite its name; the effect itself is m_EffectType.
        sw::TweenParams p = params(mf_Delay, effectType, loopType);
        p.onUpdate = "MoveToObj";
        slide_ = sw::Tween::value(self, m_rect->anchoredPosition(), mv_PosVec, mf_Time, p);
        // From here displacedBySlide relies on slide_ alone: true in flight, false once the tween
        // is over.
        leftOffScreen_ = false;
      }
      break;
    case e_EffectType::Scale:
      sw::Tween::scaleTo(self, 1.f, 1.f, mf_Time, params(mf_Delay, effectType, loopType));
      break;
    case e_EffectType::AlphaFade: {
      // This fade ignores loopType and runs once, ending in a completion that sets the final
      // alpha. Its duration is mf_Time less kFadeShortening, so mf_Time has to be the larger of
      // the two.
      fade("the entrance", params(mf_Delay, effectType, sw::LoopMode::None), mf_AlphaVal, mf_Time - kFadeShortening,
           "OnTextFadeComplete", "OnSpriteFadeComplete");
      break;
    }
    case e_EffectType::ImageFill: {
      if (!requireImage("the entrance")) return;
      sw::TweenParams p = params(mf_Delay, effectType, loopType);
      p.onUpdate = "ChangeVal";
      // The end points are fixed: the entrance fills from 0 and the exit empties from mf_FillVal,
      // whatever the current fill.
      sw::Tween::value(self, 0.f, mf_FillVal, mf_Time, p);
      break;
    }
    case e_EffectType::Scale_X:
      sw::Tween::scaleTo(self, 1.f, std::nullopt, mf_Time, params(mf_Delay, effectType, loopType));
      break;
    case e_EffectType::Scale_Y:
      sw::Tween::scaleTo(self, std::nullopt, 1.f, mf_Time, params(mf_Delay, effectType, loopType));
      break;
  }
  if (mb_WithAlphaFade) {
    sw::Image* image = requireImage("the extra fade of the entrance");
    if (!image) return;
    sw::TweenParams p = params(mf_Delay, effectType, sw::LoopMode::None);
    p.onUpdate = "SpriteFade";
    p.onComplete = "OnSpriteFadeComplete";
    // Shares mf_Delay with the main effect so that both begin together, but works on the image
    // even when mb_IsText is set.
    sw::Tween::value(self, image->alpha(), mf_AlphaVal, mf_Time - kFadeShortening, p);
  }
  if (mb_isBG) {
    sw::Image* image = requireImage("showing the background in the entrance");
    if (!image) return;
    // Takes effect at the call, without waiting for mf_Delay.
    image->setEnabled(true);
  }
}

// Exits never repeat: an exit that looped would bring the element back into view.
void TweenHandler::Reverse_Anim() {
  sw::GameObject& self = *gameObject();
  const sw::LoopMode once = sw::LoopMode::None;
  // mf_RevDelay applies to the AlphaFade exit only; the other exits and the extra fade are given
  // no delay.
  switch (m_EffectType) {
    case e_EffectType::Slide:
      if (slides()) {
        if (!m_rect) {
          sw::log::error("TweenHandler on '{}': Slide needs a RectTransform", self.path());
          return;
        }
        const sw::Vec2 now = m_rect->anchoredPosition();
        sw::TweenParams p = params(0, effectType, once);
        p.onUpdate = "MoveToObj";
        slide_ = sw::Tween::value(self, now, offScreen(now), mf_Time, p);
        // Set while the element is still on its way out, so that an enable during or after the
        // exit keeps the recorded home.
        leftOffScreen_ = true;
      }
      break;
    case e_EffectType::Scale:
      // Shrinks over its own kScaleExitSeconds on a linear curve; mf_Time and effectType play no
      // part.
      sw::Tween::scaleTo(self, 0.f, 0.f, kScaleExitSeconds, params(0, sw::Ease::Linear, once));
      break;
    case e_EffectType::AlphaFade: {
      // Both a text and an image fade out to nothing, as their completions leave them.
      fade("the exit", params(mf_RevDelay, effectType, once), 0.f, mf_Time, "OnTextFadeReverseComplete",
           "OnSpriteFadeReverseComplete");
      break;
    }
    case e_EffectType::ImageFill: {
      if (!requireImage("the exit")) return;
      sw::TweenParams p = params(0, effectType, once);
      p.onUpdate = "ChangeVal";
      sw::Tween::value(self, mf_FillVal, 0.f, mf_Time, p);
      break;
    }
    case e_EffectType::Scale_X:
      // The duration is 0, not mf_Time, so x collapses without a gradual shrink.
      sw::Tween::scaleTo(self, 0.f, std::nullopt, 0.f, params(0, sw::Ease::Linear, once));
      break;
    case e_EffectType::Scale_Y:
      sw::Tween::scaleTo(self, std::nullopt, 0.f, 0.f, params(0, sw::Ease::Linear, once));
      break;
  }
  if (mb_WithAlphaFade) {
    sw::Image* image = requireImage("the extra fade of the exit");
    if (!image) return;
    sw::TweenParams p = params(0, effectType, once);
    p.onUpdate = "SpriteFade";
    p.onComplete = "OnSpriteFadeReverseComplete";
    sw::Tween::value(self, image->alpha(), 0.f, mf_Time, p);
  }
  if (mb_isBG) {
    sw::Image* image = requireImage("hiding the background in the exit");
    if (!image) return;
    // Hides the image at the call, even when a fade started above has yet to run.
    image->setEnabled(false);
  }
}

void TweenHandler::MoveToObj(sw::Vec3 position) {
  if (m_rect) m_rect->setAnchoredPosition({position.x, position.y});
}

void TweenHandler::ChangeVal(float fill) {
  // The component is looked up again on each callback and skipped when absent, so the tween may
  // outlive it.
  if (auto* image = gameObject()->getComponent<sw::Image>()) image->setFillAmount(fill);
}

void TweenHandler::TextFade(float alpha) {
  if (auto* text = gameObject()->getComponent<sw::Text>()) text->setAlpha(alpha);
}

void TweenHandler::SpriteFade(float alpha) {
  if (auto* image = gameObject()->getComponent<sw::Image>()) image->setAlpha(alpha);
}

// Completion writes the exact end alpha, so the result does not hang on the last update step.
void TweenHandler::OnTextFadeComplete() { TextFade(mf_AlphaVal); }
void TweenHandler::OnSpriteFadeComplete() { SpriteFade(mf_AlphaVal); }
void TweenHandler::OnTextFadeReverseComplete() { TextFade(0); }
void TweenHandler::OnSpriteFadeReverseComplete() { SpriteFade(0); }

void TweenHandler::describe(sw::TypeBuilder<TweenHandler>& t) {
  t.field("m_EffectType", &TweenHandler::m_EffectType, sw::enumNameList(kEffectTypeNames));
  t.field("mb_WithAlphaFade", &TweenHandler::mb_WithAlphaFade);
  t.field("mb_isBG", &TweenHandler::mb_isBG);
  t.field("m_SlideFrom", &TweenHandler::m_SlideFrom, sw::enumNameList(kSlideFromNames));
  t.field("effectType", &TweenHandler::effectType, sw::enumNameList(sw::kEaseNames));
  t.field("loopType", &TweenHandler::loopType, sw::enumNameList(sw::kLoopModeNames));
  t.field("mf_AlphaVal", &TweenHandler::mf_AlphaVal);
  t.field("mf_Time", &TweenHandler::mf_Time);
  t.field("mf_Delay", &TweenHandler::mf_Delay);
  t.field("mf_RevDelay", &TweenHandler::mf_RevDelay);
  t.field("mf_FillVal", &TweenHandler::mf_FillVal);
  t.field("mb_IsText", &TweenHandler::mb_IsText);
  t.field("mc_Originalcolor", &TweenHandler::mc_Originalcolor);
  t.field("m_rect", &TweenHandler::m_rect);
  t.field("mv_PosVec", &TweenHandler::mv_PosVec);
  t.op("Set_InitialPos", &TweenHandler::Set_InitialPos);
  t.op("Call_Anim", &TweenHandler::Call_Anim);
  t.op("Reverse_Anim", &TweenHandler::Reverse_Anim);
  // From here on the names are the strings put into onUpdate and onComplete; a rename has to
  // change both places.
  t.op("MoveToObj", &TweenHandler::MoveToObj);
  t.op("ChangeVal", &TweenHandler::ChangeVal);
  t.op("TextFade", &TweenHandler::TextFade);
  t.op("SpriteFade", &TweenHandler::SpriteFade);
  t.op("OnTextFadeComplete", &TweenHandler::OnTextFadeComplete);
  t.op("OnSpriteFadeComplete", &TweenHandler::OnSpriteFadeComplete);
  t.op("OnTextFadeReverseComplete", &TweenHandler::OnTextFadeReverseComplete);
  t.op("OnSpriteFadeReverseComplete", &TweenHandler::OnSpriteFadeReverseComplete);
}
