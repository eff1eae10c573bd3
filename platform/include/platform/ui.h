#pragma once
// Interface widgets: components on scene objects that hold what the screen shows.
//
// Screen space is in pixels, (0, 0) at the bottom-left corner. A canvas at the top of the
// hierarchy, placed at the origin, maps one local unit to one pixel with its origin at the
// centre of the screen; a widget's anchored position is its offset from its parent's centre
// (the x and y of its transform's local position), and its rectangle is sizeDelta wide and
// high around that point.
//
// Registered type names: "Canvas", "RectTransform", "Text", "Image", "Button", "Animator",
// "ScrollRect", "SpriteRenderer".
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/value.h"

namespace sw {

class Canvas final : public Component {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  static void describe(TypeBuilder<Canvas>& t);

 private:
  int sortingOrder_ = 0;
};

class RectTransform final : public Component {
 public:
  // The transform's local x and y; z is left as it is.
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
  // Centre and size of the rectangle in screen pixels, from the world position and scale.
  Vec2 screenCentre() const;
  Vec2 screenSize() const;
  // A rectangle whose sizeDelta is zero stands for the whole screen; one scaled to nothing (a
  // popup hidden by its scale) covers no point.
  bool containsScreenPoint(Vec2 p) const;

  static void describe(TypeBuilder<RectTransform>& t);

 private:
  Vec2 sizeDelta_{0, 0};
};

class Text final : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string s) { text_ = std::move(s); }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }

  static void describe(TypeBuilder<Text>& t);

 private:
  std::string text_;
  Color color_{0, 0, 0, 1};
  int fontSize_ = 14;
};

class Image final : public Component {
 public:
  // The picture, by name.
  const std::string& sprite() const { return sprite_; }
  void setSprite(std::string name) { sprite_ = std::move(name); }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }
  // Share of the picture drawn, 0 to 1; values outside are clamped.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);

  static void describe(TypeBuilder<Image>& t);

 private:
  std::string sprite_;
  Color color_{1, 1, 1, 1};
  float fillAmount_ = 1;
};

// One click binding: an operation called by name on a component of the target object.
// `component` names the registered type; empty means the first component of the target that
// has the operation. The type name "GameObject" reaches the object itself with the operation
// "SetActive" (argument true/false or 1/0). `argument` is none, an int, a float or a string; it
// is converted to what the operation takes ("3" calls an int operation with 3).
struct ButtonBinding {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  Value argument;
};

// A button runs its bindings in order when clicked. Scene files set them in one of two ways:
//   "onClick": [[{"ref": "/Canvas/Menu"}, "MenuUIManager", "BtnAct_Play"],
//               [{"ref": "/Ads"}, "BtnAct_AdsRelated", "BtnAct_WatchVideo", 3]]
// (each binding a list: target, type, operation and an optional argument), or as parallel lists
// "onClickTarget" (object paths), "onClickComponent", "onClickOperation" (strings) and
// "onClickArgument" (values, may be shorter: missing entries mean no argument). Setting one of
// the parallel lists grows the bindings to its length and writes that column.
class Button final : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }

  const std::vector<ButtonBinding>& bindings() const { return bindings_; }
  void addBinding(ButtonBinding b) { bindings_.push_back(std::move(b)); }
  void clearBindings() { bindings_.clear(); }

  // Runs the bindings when the button takes taps; returns whether it ran them. Each binding's
  // target is resolved at the moment of the click; a missing target, component or operation is
  // logged and skipped.
  bool click();
  // Enabled, its object active in the hierarchy, interactable and not shrunk away (a popup
  // hidden by a scale of zero is not seen, so its buttons take no tap): one rule for the
  // window's pointer, the console and the autopilot.
  bool takesTaps() const;
  // Scaled to nothing in x or y on screen, by its own scale or a parent's.
  static bool shrunkAway(const GameObject& o);

  static void describe(TypeBuilder<Button>& t);

 private:
  bool interactable_ = true;
  std::vector<ButtonBinding> bindings_;
};

// A state machine of animation clips. Headless it records the state it is in.
class Animator final : public Component {
 public:
  const std::string& controller() const { return controller_; }
  void setController(std::string name) { controller_ = std::move(name); }
  // The state entered last (the scene's default state until play() is called).
  const std::string& state() const { return state_; }
  // Enters the named state from its start.
  void play(const std::string& stateName);

  static void describe(TypeBuilder<Animator>& t);

 private:
  std::string controller_;
  std::string state_;
};

// What a pointer drag event carries, in screen pixels.
struct PointerEvent {
  int pointerId = 0;       // finger id of the touch
  Vec2 position{};         // where the pointer is now
  Vec2 delta{};            // movement since the previous event of this drag
  Vec2 pressPosition{};    // where the pointer went down
};

// Implemented by behaviours that want the drag events of their object. A behaviour derives
// from both Behaviour and DragHandler; the runtime finds it with dynamic_cast. An object with
// such a behaviour takes drags as a scroll view does (below), with or without a ScrollRect.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& /*e*/) {}
  virtual void onDrag(const PointerEvent& /*e*/) {}
  virtual void onEndDrag(const PointerEvent& /*e*/) {}
};

// A scroll view. A finger that goes down inside the view's rectangle (its RectTransform; the
// whole screen without one) and moves by at least kDragThresholdPixels starts a drag: the
// view and every enabled DragHandler on its object get begin-drag, then a drag event each frame
// the finger moves, then end-drag when it lifts.
//
// When `content` is set, the view moves it with the finger (from where the drag began) along the
// allowed axes and, after release, keeps it moving with its velocity, which decays by
// `decelerationRate` per second. Leave `content` unset when a behaviour on the object moves the
// content itself.
class ScrollRect final : public Component, public DragHandler {
 public:
  static constexpr float kDragThresholdPixels = 5.0f;
  // Below this speed (pixels per second) the glide after release stops.
  static constexpr float kStopSpeed = 1.0f;

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* r) { content_ = r; }
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }
  bool inertia() const { return inertia_; }
  void setInertia(bool on) { inertia_ = on; }
  float decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(float r) { decelerationRate_ = r; }

  bool dragging() const { return dragging_; }
  // The content's anchored position (zero without content).
  Vec2 contentPosition() const;
  void setContentPosition(Vec2 p);
  // Pixels per second: the drag's speed while dragging, the glide's after release.
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }

  // Deliver an event to this view and to the DragHandlers on its object (the pointer system
  // calls these; tests may too).
  void beginDrag(const PointerEvent& e);
  void drag(const PointerEvent& e);
  void endDrag(const PointerEvent& e);
  // Advances the glide after release by `dt` real seconds.
  void advance(float dt);

  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;
  void onEnable() override;
  void onDisable() override;
  ~ScrollRect() override;

  static void describe(TypeBuilder<ScrollRect>& t);

 private:
  Vec2 allowed(Vec2 d) const;

  Ref<RectTransform> content_;
  bool horizontal_ = true;
  bool vertical_ = true;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  bool dragging_ = false;
  Vec2 dragPointer_{0, 0};  // pointer position at the last drag event
  Vec2 velocity_{0, 0};
};

// Begin-drag, drag and end-drag for the DragHandlers on one object (with or without a
// ScrollRect): what ScrollRect::beginDrag and its siblings use.
void sendBeginDrag(GameObject& target, const PointerEvent& e);
void sendDrag(GameObject& target, const PointerEvent& e);
void sendEndDrag(GameObject& target, const PointerEvent& e);

class SpriteRenderer final : public Component {
 public:
  const std::string& sprite() const { return sprite_; }
  void setSprite(std::string name) { sprite_ = std::move(name); }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }

  static void describe(TypeBuilder<SpriteRenderer>& t);

 private:
  std::string sprite_;
  Color color_{1, 1, 1, 1};
};

}  // namespace sw
