#pragma once
// Fades an element's opacity (its text, else its image, else its sprite renderer) and can switch
// the element off when the fade ends. AlphaScript::AlphFade is the entry point; the AlphaTween
// fader it attaches receives the tween's callbacks and lives only while the fade runs.
#include "platform/behaviour.h"
#include "platform/tween.h"

class AlphaTween final : public sw::Behaviour {
 public:
  // False switches the element off when the fade ends (the ObjActive of the last fade applied).
  bool IsNeedObjectFalse = false;

  void ApplyAlphaTween(sw::GameObject* TweenObj, float AlphaTo, float TweenTime, float DelayTime, sw::Ease EaseType,
                       bool IsObjActive);

  // Tween callbacks, by name.
  void TextFade(float alpha);
  void ImageFade(float alpha);
  void SpriteRendererFade(float alpha);
  void OnTextFadeComplete() { fadeEnded(); }
  void OnImageFadeComplete() { fadeEnded(); }
  void OnSpriteFadeComplete() { fadeEnded(); }

  void onDisable() override;

  // The first fader on the object that is not already on its way out, or null.
  static AlphaTween* firstOn(const sw::GameObject& object);

  static void describe(sw::TypeBuilder<AlphaTween>& t);

 private:
  void fadeEnded();
  // Removal takes effect at the end of the frame; until then the fader ignores its callbacks.
  void remove();
  bool removed_ = false;
};

class AlphaScript final : public sw::Behaviour {
 public:
  // Fades TweenObj to AlphaTo over TweenTime seconds after DelayTime; ObjActive false switches it
  // off at the end. The element is activated at once.
  static void AlphFade(sw::GameObject* TweenObj, float AlphaTo, float TweenTime, float DelayTime, sw::Ease EaseType,
                       bool ObjActive);

  static void describe(sw::TypeBuilder<AlphaScript>& t) { t.staticOp("AlphFade", &AlphaScript::AlphFade); }
};
