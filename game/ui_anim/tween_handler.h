#pragma once
// One interface element's entrance and exit: slide in from off-screen, grow from nothing, fade
// to a set opacity, fill an image, or stretch along one axis. Every enable prepares the hidden
// starting state; Call_Anim plays the entrance and Reverse_Anim the exit. A page's
// PageAnimHandler calls both on all the handlers below it.
#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/tween.h"
#include "platform/ui.h"

enum class e_EffectType : int { Slide = 0, Scale = 1, AlphaFade = 2, ImageFill = 3, Scale_X = 4, Scale_Y = 5 };
inline constexpr sw::EnumName<e_EffectType> kEffectTypeNames[] = {
    {"Slide", e_EffectType::Slide},         {"Scale", e_EffectType::Scale},     {"AlphaFade", e_EffectType::AlphaFade},
    {"ImageFill", e_EffectType::ImageFill}, {"Scale_X", e_EffectType::Scale_X}, {"Scale_Y", e_EffectType::Scale_Y}};

enum class e_SlideFrom : int { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
inline constexpr sw::EnumName<e_SlideFrom> kSlideFromNames[] = {{"None", e_SlideFrom::None},
                                                                {"Left", e_SlideFrom::Left},
                                                                {"Right", e_SlideFrom::Right},
                                                                {"Up", e_SlideFrom::Up},
                                                                {"Down", e_SlideFrom::Down}};

class TweenHandler final : public sw::Behaviour {
 public:
  // Off-screen starts in anchored units. The left one lies much further out than the others.
  static constexpr float kLeftStartX = -5000.f;
  static constexpr float kRightStartX = 1500.f;
  static constexpr float kUpStartY = 1500.f;
  static constexpr float kDownStartY = -1500.f;
  // Fades of the entrance are this much shorter than mf_Time (seconds).
  static constexpr float kFadeShortening = 0.1f;
  // A scaled element leaves in this time (seconds), linear, whatever mf_Time says.
  static constexpr float kScaleExitSeconds = 0.1f;

  e_EffectType m_EffectType = e_EffectType::Slide;
  bool mb_WithAlphaFade = false;
  bool mb_isBG = false;
  e_SlideFrom m_SlideFrom = e_SlideFrom::None;
  sw::Ease effectType = sw::Ease::Linear;
  sw::LoopMode loopType = sw::LoopMode::None;
  float mf_AlphaVal = 1.f;
  float mf_Time = 0.5f;
  float mf_Delay = 0.f;
  float mf_RevDelay = 0.f;
  float mf_FillVal = 1.f;
  bool mb_IsText = false;
  sw::Color mc_Originalcolor{1, 1, 1, 1};
  sw::Ref<sw::RectTransform> m_rect;
  sw::Vec2 mv_PosVec{0, 0};

  void onEnable() override;

  void Set_InitialPos();
  void Call_Anim();
  void Reverse_Anim();

  // Tween callbacks, by name.
  void MoveToObj(sw::Vec3 position);
  void ChangeVal(float fill);
  void TextFade(float alpha);
  void SpriteFade(float alpha);
  void OnTextFadeComplete();
  void OnSpriteFadeComplete();
  void OnTextFadeReverseComplete();
  void OnSpriteFadeReverseComplete();

  static void describe(sw::TypeBuilder<TweenHandler>& t);

 private:
  bool slides() const { return m_EffectType == e_EffectType::Slide && m_SlideFrom != e_SlideFrom::None; }
  // The off-screen start of m_SlideFrom, keeping the other coordinate of `from`.
  sw::Vec2 offScreen(sw::Vec2 from) const;
  // True while the element is away from its authored place because of this handler: prepared
  // off-screen, sliding in or out, or left off-screen by an exit.
  bool displacedBySlide() const;
  sw::Text* requireText(const char* step) const;
  sw::Image* requireImage(const char* step) const;
  // Fades the element's text or image from its alpha to `to`, ending in the matching completion.
  void fade(const char* step, sw::TweenParams p, float to, float seconds, const char* textDone, const char* spriteDone);
  sw::TweenParams params(float delay, sw::Ease ease, sw::LoopMode loop) const;

  bool positionRecorded_ = false;
  bool leftOffScreen_ = false;
  sw::TweenId slide_;
};
