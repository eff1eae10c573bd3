#pragma once
// A camera rig turned by one finger: horizontal drags turn the pivot about the vertical axis,
// vertical drags tilt it within limits, and the turn coasts on after the finger lifts. Sits on
// the pivot, whose first child holds the camera; it also eases the pivot to its parent's origin.
#include "platform/behaviour.h"
#include "platform/input.h"

class CameraTouchMovementControl final : public sw::Behaviour {
 public:
  static inline CameraTouchMovementControl* Instance = nullptr;
  float response = 0.1f;  // degrees per pixel of drag
  float yMinLimit = 10;   // pitch limits, degrees
  float yMaxLimit = 80;
  bool Is_ResetRot = false;  // zero the pivot's rotation whenever the rig is enabled

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // Yaw and pitch speeds in degrees per frame, after this frame's damping.
  float yawSpeed() const { return xOffset; }
  float pitchSpeed() const { return yOffset; }
  bool singleTouch() const { return isSingleTouchEnabled; }
  bool multiTouch() const { return isMultiTouchEnabled; }
  sw::GameObject* cameraObject() const { return _cameraObj.get(); }

  static void describe(sw::TypeBuilder<CameraTouchMovementControl>& t);

 private:
  bool inBand(const sw::Touch& touch) const;
  void readOneTouch(const sw::Touch& touch);

  bool isSingleTouchEnabled = false;
  bool isMultiTouchEnabled = false;  // two fingers inside the band: recorded only
  sw::Vec2 initialPos{0, 0};         // pointer position at the previous drag sample
  float xDiff = 0, yDiff = 0;        // pixels since the previous sample
  float xOffset = 0, yOffset = 0;    // degrees per frame
  sw::Vec3 eulerAngle{0, 0, 0};
  float touchRightLimit = 0, touchLeftLimit = 0;  // pixels: touches count strictly between them
  sw::Ref<sw::GameObject> _cameraObj;
  sw::Vec3 targetPos{0, 0, 0};  // local position the pivot eases to
  float f_PosLerpSpeed = 2;     // 1/s
};
