/*
 * Turns one-finger drags into yaw and pitch speeds and applies them to the pivot each frame.
 * update() samples the touch through readOneTouch(), which sets xOffset and yOffset, then damps
 * both and adds them to the pivot's angles, so the turn fades out after the finger lifts. Only a
 * touch that begins inside the band starts a drag, and start() must have set the band before any
 * touch can count.
 */
#include "level/camera_touch_movement_control.h"

#include <cmath>

#include "platform/log.h"
#include "platform/time.h"

namespace {
// Movements at or below this many pixels keep the previous speed.
constexpr float kMinDrag = 0.01f;
constexpr float kYawDamping = 0.95f;  // per frame
constexpr float kPitchDamping = 0.9f;
}  // namespace

void CameraTouchMovementControl::awake() {
  Instance = this;
  _cameraObj = gameObject()->child(0);
  if (!_cameraObj) sw::log::warning("CameraTouchMovementControl on {} has no camera child", name());
}

void CameraTouchMovementControl::onDestroy() {
  // A newer rig may already have taken Instance in its awake(), so only the holder clears it.
  if (Instance == this) Instance = nullptr;
}

void CameraTouchMovementControl::onEnable() {
  if (Is_ResetRot) transform().setEulerAngles({0, 0, 0});
}

void CameraTouchMovementControl::start() {
  eulerAngle = transform().eulerAngles();
  touchLeftLimit = 0;
  touchRightLimit = static_cast<float>(sw::Screen::width());
}

bool CameraTouchMovementControl::inBand(const sw::Touch& touch) const {
  return touch.position.x > touchLeftLimit && touch.position.x < touchRightLimit;
}

void CameraTouchMovementControl::readOneTouch(const sw::Touch& touch) {
  if (!inBand(touch)) {
    isSingleTouchEnabled = false;
    return;
  }
  if (touch.phase == sw::TouchPhase::Began) {
    // Resetting the sample point here makes the first difference zero, so a new touch does not
    // make the view jump.
    initialPos = sw::Input::pointerPosition();
    isSingleTouchEnabled = true;
  }
  if (touch.phase == sw::TouchPhase::Ended || touch.phase == sw::TouchPhase::Canceled) {
    isSingleTouchEnabled = false;
    return;
  }
  // A finger that slid in from outside the band, or stayed down after a two-finger touch, has no
  // Began here and is ignored until it is lifted.
  if (!isSingleTouchEnabled) return;
  const sw::Vec2 pointer = sw::Input::pointerPosition();
  xDiff = pointer.x - initialPos.x;
  yDiff = pointer.y - initialPos.y;
  initialPos = pointer;
  // A finger resting still leaves the speed to the damping instead of stopping it.
  if (std::abs(xDiff) > kMinDrag) xOffset = xDiff * response;
  if (std::abs(yDiff) > kMinDrag) yOffset = yDiff * response;
}

void CameraTouchMovementControl::update() {
  const int touches = sw::Input::touchCount();
  if (touches == 1) {
    readOneTouch(sw::Input::getTouch(0));
  } else {
    isSingleTouchEnabled = false;
    isMultiTouchEnabled = touches == 2 && inBand(sw::Input::getTouch(0)) && inBand(sw::Input::getTouch(1));
  }
  // Damping also applies to a fresh sample: 10 pixels at response 0.1 set 1.0, which turns 0.95
  // degrees this frame, 0.9025 the next and about 19 in all.
  xOffset *= kYawDamping;
  yOffset *= kPitchDamping;
  sw::Transform& pivot = transform();
  eulerAngle = pivot.eulerAngles();
  // Dragging up lowers the pitch; dragging right raises the yaw. Roll is always 0.
  const float pitch = sw::math::clamp(eulerAngle.x - yOffset, yMinLimit, yMaxLimit);
  eulerAngle.y += xOffset;
  pivot.setEulerAngles({pitch, eulerAngle.y, 0});
  if (pivot.localPosition() != targetPos)
    pivot.setLocalPosition(sw::math::lerp(pivot.localPosition(), targetPos, sw::Time::deltaTime() * f_PosLerpSpeed));
}

void CameraTouchMovementControl::describe(sw::TypeBuilder<CameraTouchMovementControl>& t) {
  using C = CameraTouchMovementControl;
  t.field("response", &C::response);
  t.field("yMinLimit", &C::yMinLimit);
  t.field("yMaxLimit", &C::yMaxLimit);
  t.field("Is_ResetRot", &C::Is_ResetRot);
  // The drag state, read-only for the console.
  t.property<float>("xOffset", [](C& c) { return c.xOffset; });
  t.property<float>("yOffset", [](C& c) { return c.yOffset; });
  t.property<bool>("isSingleTouchEnabled", [](C& c) { return c.isSingleTouchEnabled; });
  t.property<bool>("isMultiTouchEnabled", [](C& c) { return c.isMultiTouchEnabled; });
}
