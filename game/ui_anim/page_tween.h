#pragma once
// The shared pattern of the full-screen pages' scripts: Call_TweenIn activates the page and
// brings its elements in one after another (backdrops fade, elements grow, drop, rise or slide),
// Call_TweenOut hides it at once. Each page class states only how it differs (PageTweenOf below).
#include <vector>

#include "platform/behaviour.h"
#include "platform/tween.h"

class PageTween : public sw::Behaviour {
 public:
  static constexpr float kFadeAlpha = 0.95f;
  static constexpr float kTweenSeconds = 0.25f;
  static constexpr float kStaggerSeconds = 0.1f;
  static constexpr float kStaggerFromRightSeconds = 0.05f;
  // Starts in world units; the other coordinates are kept.
  static constexpr float kDropStartY = 1000.f;
  static constexpr float kRiseStartY = -1000.f;
  static constexpr float kLeftStartX = -2000.f;
  static constexpr float kRightStartX = 2000.f;
  static constexpr sw::Ease kMoveEase = sw::Ease::OutCirc;
  static constexpr float kTextScale = 0.5f;

  std::vector<sw::Ref<sw::GameObject>> ScaleObj;
  std::vector<sw::Ref<sw::GameObject>> MoveObj;
  std::vector<sw::Ref<sw::GameObject>> MoveObj_FromDown;
  std::vector<sw::Ref<sw::GameObject>> MoveObj_FromRight;
  std::vector<sw::Ref<sw::GameObject>> MoveObj_FromLeft;
  std::vector<sw::Ref<sw::GameObject>> AlphaObjs;

  void awake() override;

  void Call_TweenIn();
  void Call_TweenOut();

 protected:
  // How a page differs from the common pattern.
  struct Differences {
    bool hiddenOnCreation = true;   // the page deactivates itself when created
    bool textsAtHalfSize = true;    // ScaleObj entries carrying a text grow to half size
  };
  explicit PageTween(Differences d) : differences_(d) {}

  template <class T>
  static void describePage(sw::TypeBuilder<T>& t) {
    using List = std::vector<sw::Ref<sw::GameObject>>;
    t.template field<List>("ScaleObj", &T::ScaleObj);
    t.template field<List>("MoveObj", &T::MoveObj);
    t.template field<List>("MoveObj_FromDown", &T::MoveObj_FromDown);
    t.template field<List>("MoveObj_FromRight", &T::MoveObj_FromRight);
    t.template field<List>("MoveObj_FromLeft", &T::MoveObj_FromLeft);
    t.template field<List>("AlphaObjs", &T::AlphaObjs);
    t.op("Call_TweenIn", &T::Call_TweenIn);
    t.op("Call_TweenOut", &T::Call_TweenOut);
  }

 private:
  // Where an element belongs, and the entrance move last started on it.
  struct Placement {
    sw::Ref<sw::GameObject> element;
    sw::Vec3 home{0};
    sw::TweenId move;
  };
  using List = std::vector<sw::Ref<sw::GameObject>>;
  // Each entry in turn: placed at once at its start (world coordinate `axis`, 0 x or 1 y, set to
  // `start`) and moved home after the running delay, which grows by `step`. False when an empty
  // entry stopped the entrance.
  bool moveGroup(const List& list, const char* name, int axis, float start, float step, float& delay);
  void moveIn(sw::GameObject& element, int axis, float start, float delay);
  // The element's authored place: where it is, unless this page's own entrance is still moving it.
  sw::Vec3 homeOf(sw::GameObject& element);
  Placement& placementOf(sw::GameObject& element);
  // False (with an error line) for an empty entry; the entrance stops there.
  bool present(const sw::Ref<sw::GameObject>& entry, const char* list, std::size_t index) const;
  const char* pageName() const;

  Differences differences_;
  std::vector<Placement> placements_;
};

// One page class: its static `instance` and its registry table. Self is the page class.
template <class Self>
class PageTweenOf : public PageTween {
 public:
  static inline Self* instance = nullptr;

  void awake() override {
    instance = static_cast<Self*>(this);
    PageTween::awake();
  }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }

  static void describe(sw::TypeBuilder<Self>& t) { describePage(t); }

 protected:
  explicit PageTweenOf(Differences d = {}) : PageTween(d) {}
};

// Brings a page in, when the page is present.
template <class Page>
void tweenIn() {
  if (Page* page = Page::instance) page->Call_TweenIn();
}
