#pragma once
// The driving package: the vehicle controller, the chase camera and the on-screen driving
// controls. Registered type names: "VehicleController", "ChaseCamera", "DrivingControls".
//
// A vehicle is a scene object with a VehicleController; the controller gives it a Rigidbody and
// a chassis BoxCollider when it has none, and four wheels on springs. Its tuning (mass, top
// speed, acceleration, grip...) is one of the eleven of the game's content, by index.
#include <array>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace sw {

class AudioSource;
struct VehicleLink;  // the runtime's vehicle in the simulation

struct DriveInput {
  float throttle = 0;  // -1 .. 1: forward drive; below 0 it brakes, then reverses once stopped
  float steer = 0;     // -1 full left .. 1 full right
  float brake = 0;     // 0 .. 1
};

// Where inputs come from. The autopilot, while it drives, overrides the others; the others add
// up (each clamped to its range).
enum class DriveSource { Keys = 0, Touch = 1, Script = 2, Autopilot = 3 };

class VehicleController final : public Component {
 public:
  // The tuning, 0 .. 10 (clamped); changing it rebuilds the vehicle.
  int tuning() const { return tuning_; }
  void setTuning(int index);
  // The tuning's name in the content.
  std::string tuningName() const;
  float topSpeed() const;  // m/s

  // A source's input holds until replaced or cleared.
  void setInput(DriveSource source, DriveInput input);
  void clearInput(DriveSource source);
  DriveInput input(DriveSource source) const;
  bool hasInput(DriveSource source) const;
  // What drives the vehicle now. While the controller is disabled, nothing does: the vehicle
  // rolls on freely, its engine idling.
  DriveInput appliedInput() const;
  // Whether the controller reads the keyboard (arrows or WASD, space to brake, R to reset).
  bool readKeys() const { return readKeys_; }
  void setReadKeys(bool on) {
    readKeys_ = on;
    if (!on) clearInput(DriveSource::Keys);
  }

  // Puts the vehicle back on its wheels where it is, 1 m up, heading kept, at rest.
  void resetVehicle();

  // The engine sound: the pitch and volume of the engine's audio source follow the engine speed
  // between these bounds; with the maximum volume at 0 the engine is silent. Takes effect at once.
  float minEngineSoundPitch() const { return sound_[0]; }
  float maxEngineSoundPitch() const { return sound_[1]; }
  float minEngineSoundVolume() const { return sound_[2]; }
  float maxEngineSoundVolume() const { return sound_[3]; }
  void setMinEngineSoundPitch(float v);
  void setMaxEngineSoundPitch(float v);
  void setMinEngineSoundVolume(float v);
  void setMaxEngineSoundVolume(float v);
  void setEngineSound(float minPitch, float maxPitch, float minVolume, float maxVolume);
  // The source the sound goes to; empty: the first AudioSource on the vehicle's object.
  AudioSource* engineSound() const;
  void setEngineSound(AudioSource* source);
  // What the engine sound was last given.
  float enginePitch() const { return enginePitch_; }
  float engineVolume() const { return engineVolume_; }

  // Metres per second along the vehicle's forward axis; negative when reversing.
  float speed() const;
  // 0 at idle .. 1 at the top of a gear.
  float engineSpeed() const;
  int wheelCount() const;
  int wheelsOnGround() const;
  bool grounded() const { return wheelsOnGround() > 0; }
  // Wheel centre in world space (front left, front right, rear left, rear right).
  Vec3 wheelPosition(int wheel) const;

  // The driven vehicle: the first controller, in creation order, whose object is active
  // (enabled or not). Null when there is none.
  static VehicleController* driven();

  VehicleController();
  void awake() override;
  void update() override;
  void onDestroy() override;
  ~VehicleController() override;

  static void describe(TypeBuilder<VehicleController>& t);

  // Runtime use: the engine sound from the current engine speed.
  void refreshEngineSound();

 private:
  friend struct VehicleAccess;
  int tuning_ = 0;
  bool readKeys_ = true;
  std::array<float, 4> sound_{0.5f, 1.5f, 0.05f, 0.2f};
  float enginePitch_ = 0;
  float engineVolume_ = 0;
  Ref<AudioSource> engineSound_;
  std::array<DriveInput, 4> inputs_{};
  std::array<bool, 4> active_{};
  VehicleLink* link_ = nullptr;
};

// Follows its target vehicle from behind and above, smoothly; with no target it stays put.
class ChaseCamera final : public Component {
 public:
  GameObject* target() const { return target_.get(); }
  // The camera jumps to its place behind a new target, then follows. Null clears the target.
  void setTarget(GameObject* vehicle);
  void clearTarget() { setTarget(nullptr); }

  float distance = 6.5f;       // m behind the target
  float height = 2.5f;         // m above it
  float lookHeight = 1.0f;     // m above the target's origin: where the camera looks
  float followRate = 6.0f;     // 1/s: how fast the camera closes on its place
  float headingRate = 3.0f;    // 1/s: how fast it swings round behind a turning target

  void lateUpdate() override;

  static void describe(TypeBuilder<ChaseCamera>& t);

 private:
  void placeBehind(bool snap, float dt);
  Ref<GameObject> target_;
  bool snap_ = false;
  float heading_ = 0;  // degrees about y
};

enum class ControlScheme { Buttons = 0, Tilt = 1, SteeringWheel = 2 };

// The on-screen driving controls: pedal and steering widgets call the operations below (press
// and release); each physics step the controls feed the vehicle. Scheme 0: gas, brake, left and
// right buttons; scheme 1: gas and brake, steering by tilting the device; scheme 2: gas and brake,
// steering with an on-screen wheel.
class DrivingControls final : public Component {
 public:
  int controlScheme() const { return static_cast<int>(scheme_); }
  // 0, 1 or 2; another number is logged and changes nothing. The scheme's own controls are shown.
  void setControlScheme(int scheme);

  // The on-screen controls of the schemes (set in the scene): the buttons' (the arrows, scheme 0)
  // and the wheel's (scheme 2) are active while their scheme is in force, from creation on;
  // tilting (scheme 1) shows neither. The pedals belong to every scheme and are not listed.
  std::vector<Ref<GameObject>> buttonControls, wheelControls;

  // The vehicle fed; empty: the driven vehicle.
  VehicleController* target() const;
  void setTarget(VehicleController* v) { target_ = v; }

  void gasDown() { gas_ = true; }
  void gasUp() { gas_ = false; }
  void brakeDown() { brake_ = true; }
  void brakeUp() { brake_ = false; }
  void leftDown() { left_ = true; }
  void leftUp() { left_ = false; }
  void rightDown() { right_ = true; }
  void rightUp() { right_ = false; }
  // -1 .. 1: the on-screen wheel's turn (scheme 2) and the device's tilt (scheme 1).
  void setSteeringWheel(float turn);
  void setTilt(float tilt);
  // Lets go of everything.
  void releaseAll();

  // What the controls give now under the current scheme.
  DriveInput currentInput() const;

  void awake() override { showScheme(); }
  void fixedUpdate() override;
  void onDisable() override;

  static void describe(TypeBuilder<DrivingControls>& t);

 private:
  void showScheme();

  ControlScheme scheme_ = ControlScheme::Buttons;
  Ref<VehicleController> target_;
  Ref<VehicleController> fed_;  // the vehicle fed last, to release it
  bool gas_ = false, brake_ = false, left_ = false, right_ = false;
  float wheel_ = 0, tilt_ = 0;
};

}  // namespace sw
