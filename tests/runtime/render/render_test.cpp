/*
 * Checks particle effects, renderers, cameras and the sky in a small world that each test builds
 * for itself and advances frame by frame. The fixture registers the render types once per process
 * and adds a render system to the world, after which effects age only as frames run. Scenes and
 * settings come from inline JSON through the scene loader, and the last test reaches the same
 * objects through console commands. The main camera and the sky are read through static calls, so
 * a world and its render system must exist first.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/behaviour.h"
#include "platform/render.h"
#include "runtime/core/console.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/world.h"
#include "runtime/render/render_module.h"
#include "runtime/render/render_system.h"
#include "support/runtime_fixture.h"

namespace sw::test {
namespace {

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    // The fixture is built once per test but the type registry outlives it, so a static flag keeps
    // the registration to the first test.
    static bool registered = false;
    if (!registered) rt::registerRenderTypes();
    registered = true;
    // Both members are already constructed when the constructor body runs, so the world gets a
    // pointer to a finished system.
    world.addSystem(&render);
  }
  // The effect is returned stopped; a test has to call play() itself. The duration is in seconds
  // of game time.
  ParticleSystem* effect(bool loop, float duration) {
    auto* p = GameObject::create("Sparks")->addComponent<ParticleSystem>();
    p->setLoop(loop);
    p->setDuration(duration);
    return p;
  }
  void step(int n = 1) { world.runFrames(n); }

  rt::World world{rt::WorldConfig{}};
  rt::RenderSystem render;
};

TEST_F(RenderTest, AnEffectThatDoesNotLoopStopsAfterItsDuration) {
  ParticleSystem* p = effect(false, 0.5f);
  EXPECT_FALSE(p->isPlaying());
  p->play();
  EXPECT_TRUE(p->isPlaying());
  // At 60 frames a second, 29 frames are about 0.483 s, just short of the end; the next frame
  // reaches 0.5 s.
  step(29);
  EXPECT_TRUE(p->isPlaying());
  step();
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(RenderTest, ALoopingEffectPlaysUntilStopped) {
  ParticleSystem* p = effect(true, 0.5f);
  p->play();
  // Two seconds, four times the duration.
  step(120);
  EXPECT_TRUE(p->isPlaying());
  p->stop();
  EXPECT_FALSE(p->isPlaying());
  p->play();
  // Checked before any frame runs: playing after a stop begins at zero and does not resume where
  // the effect left off.
  EXPECT_EQ(p->time(), 0.0f);
}

TEST_F(RenderTest, EffectsRunOnGameTime) {
  ParticleSystem* p = effect(false, 0.5f);
  p->play();
  world.setTimeScale(0);
  // At time scale 0 these frames add no game time, so the effect still needs its full 30 frames
  // afterwards.
  step(120);
  EXPECT_TRUE(p->isPlaying());
  world.setTimeScale(1);
  step(30);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(RenderTest, PlayingAgainCarriesOnAndDisablingStops) {
  ParticleSystem* p = effect(false, 0.5f);
  p->play();
  step(20);
  p->play();  // carries on: still ends at 0.5 s
  // 20 + 10 frames make 0.5 s. Had the second play() restarted the effect, it would be only 10
  // frames in and still playing.
  step(10);
  EXPECT_FALSE(p->isPlaying());
  p->play();
  p->gameObject()->setActive(false);
  EXPECT_FALSE(p->isPlaying());
  // Taken just before the call, so that only messages from this play() are searched.
  const std::size_t from = rt::logRecordCount();
  // Playing on an inactive object is refused with an Info message, not an error.
  p->play();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(logged(LogLevel::Info, "not started", from));
}

TEST_F(RenderTest, PlayOnAwakeAndDestructionWhilePlaying) {
  auto doc = nlohmann::json::parse(R"({"objects": [
    {"name": "Fx", "components": [{"type": "ParticleSystem", "playOnAwake": true, "loop": false, "duration": 1}]}]})");
  rt::SceneLoader loader(world, STUNTWAY_CONTENT_DIR);
  world.beginBatch();
  GameObject* fx = loader.build(doc, "fx.json").at(0);
  world.endBatch();
  // No test code called play(): playOnAwake has started the effect by the time the batch is
  // closed.
  EXPECT_TRUE(fx->getComponent<ParticleSystem>()->isPlaying());
  // A second running effect shows that removing one leaves the others advancing.
  ParticleSystem* other = effect(true, 1);
  other->play();
  Component::destroy(fx);
  step(3);  // under ASan: the freed effect is not advanced
  EXPECT_TRUE(other->isPlaying());
}

TEST_F(RenderTest, EachRendererHasItsOwnMaterialColour) {
  auto* a = GameObject::create("A")->addComponent<Renderer>();
  auto* b = GameObject::create("B")->addComponent<Renderer>();
  a->setMaterial("Checkpoint");
  b->setMaterial("Checkpoint");
  // Both renderers name the same material, so a colour written into a shared material would show
  // on b as well. Untouched, b keeps the default white.
  a->setMaterialColor({1, 0, 0, 1});
  EXPECT_EQ(a->materialColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(b->materialColor(), (Color{1, 1, 1, 1}));
}

TEST_F(RenderTest, TheMainCameraIsTheFirstActiveOneTaggedSo) {
  // Each decoy fails one condition: Plain has no tag, and Off has the tag but a disabled camera.
  // Off is created before Main, so it would be picked if the enabled state were ignored.
  GameObject* plain = GameObject::create("Plain");
  plain->addComponent<Camera>();
  GameObject* off = GameObject::create("Off");
  off->setTag("MainCamera");
  off->addComponent<Camera>()->setEnabled(false);
  GameObject* main = GameObject::create("Main");
  main->setTag("MainCamera");
  auto* cam = main->addComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->setFieldOfView(75);
  EXPECT_EQ(Camera::main()->fieldOfView(), 75.0f);
  // The camera itself stays enabled; its inactive object is enough to rule it out. Off is still
  // disabled, so no camera is left.
  main->setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, TheSkyComesFromTheSceneFileOrTheGame) {
  EXPECT_EQ(Render::skybox(), "");  // a new render system starts without a sky
  rt::SceneLoader loader(world, STUNTWAY_CONTENT_DIR);
  // The sky can be set by the scene's settings, by a RenderSettings component or by a direct call;
  // each later one replaces the one before.
  loader.applySettings(nlohmann::json::parse(R"({"settings": {"sky": "Sky_Day"}})"), "level.json");
  EXPECT_EQ(Render::skybox(), "Sky_Day");
  world.beginBatch();
  loader.build(nlohmann::json::parse(R"({"objects": [{"name": "Env", "components": [
    {"type": "RenderSettings", "skybox": "Sky_Night"}]}]})"),
               "env.json");
  world.endBatch();
  EXPECT_EQ(Render::skybox(), "Sky_Night");
  Render::setSkybox("Sky_Sunset");
  EXPECT_EQ(Render::skybox(), "Sky_Sunset");
  const std::size_t from = rt::logRecordCount();
  // A sky that is not a string is reported and ignored, and the previous sky stays.
  loader.applySettings(nlohmann::json::parse(R"({"settings": {"sky": 3}})"), "level.json");
  EXPECT_EQ(Render::skybox(), "Sky_Sunset");
  EXPECT_TRUE(logged(LogLevel::Warning, "sky", from));
}

// Gives the console something to walk through: the names bound in describe() are the path steps
// used below, as in Props.fx.playing.
class Props : public Behaviour {
 public:
  Ref<GameObject> fx;
  Ref<Renderer> flag;
  static void describe(TypeBuilder<Props>& t) {
    t.field("fx", &Props::fx);
    t.field("flag", &Props::flag);
  }
};

TEST_F(RenderTest, TheConsoleReadsEffectsRenderersAndTheSky) {
  registry().add<Props>("Props");
  rt::Console console(world);
  rt::registerRenderConsole();
  auto* props = GameObject::create("Props")->addComponent<Props>();
  ParticleSystem* p = effect(true, 1);
  props->fx = p->gameObject();
  props->flag = GameObject::create("Flag")->addComponent<Renderer>();
  // Every command is checked on the same line of this lambda, so the failure text has to name the
  // command.
  auto ok = [&](const std::string& line) {
    auto r = console.execute(line);
    EXPECT_EQ(r.code, rt::CommandResult::Ok) << line << ": " << r.message;
  };
  ok("expect Props.fx.playing false");
  p->play();
  ok("expect Props.fx.playing true");
  ok("set Props.flag.alpha 0.5");
  EXPECT_EQ(props->flag->materialColor().a, 0.5f);
  ok("set Scene.sky \"Sky_2\"");
  EXPECT_EQ(Render::skybox(), "Sky_2");
  ok("expect Scene.sky \"Sky_2\"");
  // The field refers to the game object, but the command reaches the effect on it: the component's
  // own enabled flag turns false, which also stops it.
  ok("set Props.fx.enabled false");
  EXPECT_FALSE(p->enabled());
  EXPECT_FALSE(p->isPlaying());
}

}  // namespace
}  // namespace sw::test
