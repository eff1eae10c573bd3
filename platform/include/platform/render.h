#pragma once
// Rendering state the game sets and reads: the sky, renderer materials, particle effects and
// cameras. Registered type names: "Renderer", "ParticleSystem", "Camera", "RenderSettings".
#include <string>

#include "platform/math.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace sw {

namespace Render {

// The sky material of the scene, by name.
const std::string& skybox();
void setSkybox(std::string material);

}  // namespace Render

// Puts its sky material on the scene when it awakes: how a scene file names its sky.
class RenderSettings final : public Component {
 public:
  const std::string& skybox() const { return skybox_; }
  void setSkybox(std::string material) { skybox_ = std::move(material); }
  void awake() override;

  static void describe(TypeBuilder<RenderSettings>& t);

 private:
  std::string skybox_;
};

// Draws a mesh with a material. The colour belongs to this renderer's own copy of the material.
class Renderer final : public Component {
 public:
  const std::string& material() const { return material_; }
  void setMaterial(std::string name) { material_ = std::move(name); }
  Color materialColor() const { return color_; }
  void setMaterialColor(Color c) { color_ = c; }

  static void describe(TypeBuilder<Renderer>& t);

 private:
  std::string material_;
  Color color_{1, 1, 1, 1};
};

// A particle effect. A looping effect plays until stopped; one that does not loop stops by
// itself after `duration` seconds of game time.
class ParticleSystem final : public Component {
 public:
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  float duration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Starts the effect; a playing effect carries on. An effect on an inactive object does not
  // start (logged).
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // Seconds since the effect started.
  float time() const { return time_; }

  void onEnable() override;
  void onDisable() override;
  ~ParticleSystem() override;

  static void describe(TypeBuilder<ParticleSystem>& t);

  // Runtime use: moves the effect on by `dt` seconds of game time.
  void advance(float dt);

 private:
  bool loop_ = true;
  float duration_ = 5;
  bool playOnAwake_ = false;
  bool playing_ = false;
  float time_ = 0;
};

class Camera final : public Component {
 public:
  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();

  static void describe(TypeBuilder<Camera>& t);

 private:
  float fieldOfView_ = 60;
};

}  // namespace sw
