/*
 * Fades the opacity of a text, image or sprite renderer through a fader component placed on the
 * element itself. AlphFade reuses the element's live fader or adds one, ApplyAlphaTween picks what
 * to fade and starts the tween, and the tween calls back by name with each new alpha and at the
 * end. The end of a fade, or the element being disabled, retires the fader. Since destruction is
 * delayed, removed_ marks a retired fader at once, and the callbacks and searches pass it by.
 */
#include "ui_anim/alpha_script.h"

#include "platform/log.h"
#include "platform/ui.h"

void AlphaScript::AlphFade(sw::GameObject* TweenObj, float AlphaTo, float TweenTime, float DelayTime,
                           sw::Ease EaseType, bool ObjActive) {
  if (!TweenObj) {
    sw::log::warning("AlphFade without an element");
    return;
  }
  // One fader per element: a second fader would receive the next fade's completion without ever
  // having been given its ObjActive, and switch the element off.
  AlphaTween* fader = AlphaTween::firstOn(*TweenObj);
  if (!fader) fader = TweenObj->addComponent<AlphaTween>();
  fader->ApplyAlphaTween(TweenObj, AlphaTo, TweenTime, DelayTime, EaseType, ObjActive);
}

// Retired faders are skipped, so a fade begun in the frame in which another ended gets a fresh
// fader instead of one about to be destroyed.
AlphaTween* AlphaTween::firstOn(const sw::GameObject& object) {
  // Walked in place: a fade that ends asks for it, and a list made for the asking would be a heap
  // call in that frame.
  for (const auto& c : object.components())
    if (auto* f = dynamic_cast<AlphaTween*>(c.get()); f && !f->removed_) return f;
  return nullptr;
}

void AlphaTween::ApplyAlphaTween(sw::GameObject* TweenObj, float AlphaTo, float TweenTime, float DelayTime,
                                 sw::Ease EaseType, bool IsObjActive) {
  if (!TweenObj) return;
  TweenObj->setActive(true);
  IsNeedObjectFalse = IsObjActive;
  sw::TweenParams p;
  p.delay = DelayTime;
  p.ease = EaseType;
  p.callbackTarget = TweenObj;
  // The fade starts from the present alpha, so an element at 0.4 sent to 1 continues from 0.4.
  // Only the first kind found is faded: with both a text and an image on the object, the image
  // keeps its alpha.
  float from = 0;
  if (auto* text = TweenObj->getComponent<sw::Text>()) {
    from = text->alpha();
    p.onUpdate = "TextFade";
    p.onComplete = "OnTextFadeComplete";
  } else if (auto* image = TweenObj->getComponent<sw::Image>()) {
    from = image->alpha();
    p.onUpdate = "ImageFade";
    p.onComplete = "OnImageFadeComplete";
  } else if (auto* sprite = TweenObj->getComponent<sw::SpriteRenderer>()) {
    from = sprite->alpha();
    p.onUpdate = "SpriteRendererFade";
    p.onComplete = "OnSpriteFadeComplete";
  } else {
    sw::log::warning("AlphFade on '{}': no text, image or sprite renderer to fade", TweenObj->path());
    return;
  }
  sw::Tween::value(*TweenObj, from, AlphaTo, TweenTime, p);
}

void AlphaTween::TextFade(float alpha) {
  // A late callback of a retired fader must not overwrite the alpha a newer fade is setting.
  if (removed_) return;
  if (auto* text = gameObject()->getComponent<sw::Text>()) text->setAlpha(alpha);
}

void AlphaTween::ImageFade(float alpha) {
  if (removed_) return;
  if (auto* image = gameObject()->getComponent<sw::Image>()) image->setAlpha(alpha);
}

void AlphaTween::SpriteRendererFade(float alpha) {
  if (removed_) return;
  if (auto* sprite = gameObject()->getComponent<sw::SpriteRenderer>()) sprite->setAlpha(alpha);
}

// The mark is set before the destruction is asked for, so that a callback or onDisable arriving in
// between already sees it.
void AlphaTween::remove() {
  removed_ = true;
  sw::Component::destroy(this);
}

void AlphaTween::fadeEnded() {
  if (removed_) return;
  sw::GameObject* element = gameObject();
  // The fader is retired before the element is switched off, because setActive(false) leads to
  // onDisable, which would otherwise retire a fader a second time. With several faders on the
  // element, the first live one goes, which need not be this one.
  if (AlphaTween* first = firstOn(*element)) first->remove();
  if (!IsNeedObjectFalse) element->setActive(false);
}

// Covers an element switched off in mid-fade: its fader goes too, and the next AlphFade starts
// with a new one.
void AlphaTween::onDisable() {
  if (removed_) return;
  if (AlphaTween* first = firstOn(*gameObject())) first->remove();
}

void AlphaTween::describe(sw::TypeBuilder<AlphaTween>& t) {
  // The callback names below must stay equal to the strings ApplyAlphaTween puts into the tween
  // parameters.
  t.field("IsNeedObjectFalse", &AlphaTween::IsNeedObjectFalse);
  t.op("TextFade", &AlphaTween::TextFade);
  t.op("ImageFade", &AlphaTween::ImageFade);
  t.op("SpriteRendererFade", &AlphaTween::SpriteRendererFade);
  t.op("OnTextFadeComplete", &AlphaTween::OnTextFadeComplete);
  t.op("OnImageFadeComplete", &AlphaTween::OnImageFadeComplete);
  t.op("OnSpriteFadeComplete", &AlphaTween::OnSpriteFadeComplete);
  t.op("ApplyAlphaTween", &AlphaTween::ApplyAlphaTween);
}
