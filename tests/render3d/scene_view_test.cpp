// What a picture of the game holds, taken from the live world: the shapes of the active objects
// with their colours, the wheels of the driven vehicle, the camera, the sky and the interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "render3d/gl_renderer.h"
#include "render3d/scene_view.h"
#include "render3d/sprite_atlas.h"
#include "runtime/core/world.h"
#include "support/game_fixture.h"

namespace {

using sw::view::SceneView;
using sw::view::ShapeKind;
using sw::view::UiItem;

const sw::GameObject* ownerOf(const sw::view::Solid& s) { return static_cast<const sw::GameObject*>(s.owner); }

const UiItem* textItem(const SceneView& v, const std::string& text) {
  for (const UiItem& u : v.ui)
    if (u.kind == UiItem::Kind::Text && u.text == text) return &u;
  return nullptr;
}

const UiItem* rectAt(const SceneView& v, sw::Vec2 centre, sw::Vec2 size) {
  for (const UiItem& u : v.ui)
    if (u.kind == UiItem::Kind::Rect && glm::distance(u.centre, centre) < 0.5f && glm::distance(u.size, size) < 0.5f)
      return &u;
  return nullptr;
}

class SceneViewTest : public sw::test::EngineTest {
 protected:
  void enterLevel(int level) {
    run("prefs set introdone 1\nprefs set Vehcicle 0\nlaunch\nlevel " + std::to_string(level));
  }
  SceneView capture() {
    SceneView v;
    sw::view::captureScene(world(), v);
    return v;
  }
};

TEST_F(SceneViewTest, ALevelShowsEverySolidOfItsTrackAndTheDrivenVehiclesWheels) {
  enterLevel(7);
  run("vehicle autopilot on\nwait 1");
  SceneView v = capture();
  ASSERT_TRUE(v.camera.found) << "the level's camera is the one drawn";
  const sw::GameObject* cameraObject = sw::GameObject::findPath("/Main Camera");
  ASSERT_NE(cameraObject, nullptr);
  const sw::Camera* camera = cameraObject->getComponent<sw::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(v.camera.position, camera->transform().position());
  EXPECT_EQ(v.sky, sw::view::skyColor(sw::Render::skybox()));

  // Every active, solid collider tagged Track is one box of the picture, and nothing else of
  // the track: inactive templates and volumes stay out.
  std::set<const sw::GameObject*> trackSeen;
  for (const auto& s : v.solids)
    if (ownerOf(s)->compareTag("Track")) trackSeen.insert(ownerOf(s));
  std::set<const sw::GameObject*> trackLive;
  for (auto* c : sw::findObjectsOfType<sw::BoxCollider>())
    if (c->gameObject()->compareTag("Track") && !c->isTrigger()) trackLive.insert(c->gameObject());
  EXPECT_FALSE(trackLive.empty());
  EXPECT_EQ(trackSeen, trackLive);

  const sw::VehicleController* driven = sw::VehicleController::driven();
  ASSERT_NE(driven, nullptr);
  int wheels = 0;
  for (const auto& s : v.solids)
    if (s.kind == ShapeKind::Wheel && ownerOf(s) == driven->gameObject()) {
      ++wheels;
      // Each wheel sits where the vehicle says its wheel is.
      const sw::Vec3 at(s.model[3]);
      float nearest = 1e9f;
      for (int i = 0; i < driven->wheelCount(); ++i) nearest = std::min(nearest, glm::distance(at, driven->wheelPosition(i)));
      EXPECT_LT(nearest, 1e-3f);
    }
  EXPECT_EQ(wheels, 4);

  // Of the game's volumes, the save points and the finish are seen, as gates; the others (the
  // fail volume under the track, the camera and particle zones, the hazards' triggers) are not.
  std::set<std::string> volumes;
  for (const auto& s : v.solids)
    for (const auto& c : ownerOf(s)->components())
      if (auto* col = dynamic_cast<const sw::Collider*>(c.get()); col && col->isTrigger())
        volumes.insert(ownerOf(s)->compareTag("SavePoint") ? "SavePoint" : ownerOf(s)->name());
  EXPECT_EQ(volumes, (std::set<std::string>{"SavePoint", "LC_Trigger"}));
}

TEST_F(SceneViewTest, TheInterfaceIsDrawnFromTheActiveWidgetsOnly) {
  enterLevel(7);
  SceneView v = capture();
  // The HUD's pause button: 110 px square at (860, 460) from the centre of the 1920 x 1080 screen.
  const UiItem* pause = rectAt(v, {960 + 860, 540 + 460}, {110, 110});
  ASSERT_NE(pause, nullptr);
  // Drawn from the sprite sheet, untinted: its picture carries the pause icon, so no label.
  ASSERT_NE(pause->sprite, nullptr);
  EXPECT_STREQ(pause->sprite->name, "Btn_Pause");
  EXPECT_GT(pause->sprite->iconSize, 0);
  EXPECT_EQ(pause->color, (sw::Color{1, 1, 1, 1}));
  EXPECT_EQ(textItem(v, "Pause"), nullptr);
  EXPECT_NE(textItem(v, "Continue"), nullptr) << "the help page's button has no icon: its picture's name labels it";
  EXPECT_EQ(textItem(v, "PAUSED"), nullptr) << "the pause page is not open";

  run("press /OurCanvas/HUD/PauseButton\nframes 2");
  v = capture();
  ASSERT_NE(textItem(v, "PAUSED"), nullptr);
  // The page's dimmer covers the screen under the page: black at its own alpha, drawn after the HUD.
  auto dimmer = std::find_if(v.ui.begin(), v.ui.end(), [](const UiItem& u) {
    return u.kind == UiItem::Kind::Rect && u.size == sw::Vec2(1920, 1080) && u.color.r == 0 && u.color.a > 0.5f;
  });
  ASSERT_NE(dimmer, v.ui.end());
  EXPECT_GT(dimmer - v.ui.begin(), rectAt(v, {1820, 1000}, {110, 110}) - &v.ui[0]);
}

TEST_F(SceneViewTest, ConvexShapesAreDrawnAsTheirHull) {
  run("scene Scn_Levels_New");
  sw::GameObject* o = sw::GameObject::create("Prism");
  o->setActive(false);
  auto* convex = o->addComponent<sw::ConvexCollider>();
  // A cube's corners and its centre: the centre is no corner of the hull.
  std::vector<sw::Vec3> points{{0, 0, 0}};
  for (int i = 0; i < 8; ++i) points.push_back({i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1});
  convex->setPoints(points);
  o->setActive(true);
  SceneView v = capture();
  auto it = std::find_if(v.solids.begin(), v.solids.end(), [&](const auto& s) { return ownerOf(s) == o; });
  ASSERT_NE(it, v.solids.end());
  ASSERT_EQ(it->kind, ShapeKind::Hull);
  ASSERT_NE(it->hull, nullptr);
  EXPECT_EQ(it->hull->size(), 12u * 3) << "six square faces, two triangles each";
  for (const sw::Vec3& p : *it->hull) EXPECT_EQ(glm::length(p), std::sqrt(3.0f)) << "only corners";
  EXPECT_EQ(it->color.a, 1.0f);

  o->setActive(false);
  v = capture();
  EXPECT_TRUE(std::none_of(v.solids.begin(), v.solids.end(), [&](const auto& s) { return ownerOf(s) == o; }));
}

struct Fit {
  int width, height;
  sw::view::Letterbox want;
};

TEST(Letterbox, TheScreenKeepsItsShapeInAnyFramebuffer) {
  const Fit cases[] = {
      {1920, 1080, {0, 0, 1920, 1080, 1.0f}},
      {1280, 720, {0, 0, 1280, 720, 2.0f / 3}},
      {1000, 1000, {0, 218, 1000, 563, 1000.0f / 1920}},  // bars above and below
      {2000, 500, {555, 0, 889, 500, 500.0f / 1080}},     // bars left and right
  };
  for (const Fit& c : cases) {
    const auto b = sw::view::fitScreen(1920, 1080, c.width, c.height);
    EXPECT_EQ(b.x, c.want.x) << c.width << "x" << c.height;
    EXPECT_EQ(b.y, c.want.y) << c.width << "x" << c.height;
    EXPECT_EQ(b.width, c.want.width) << c.width << "x" << c.height;
    EXPECT_EQ(b.height, c.want.height) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(b.scale, c.want.scale) << c.width << "x" << c.height;
    // A window's top-left corner of the game's screen is its top-left, (0, 1080), in screen pixels.
    const sw::Vec2 topLeft = b.toScreen(float(b.x), float(c.height - b.y - b.height), c.height);
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1080, 1.5f);
  }
}

}  // namespace

namespace {

// A vehicle is drawn as a car from its tuning: a body in its colour, a cabin, lights and four
// wheels, all inside its chassis box and on its wheels; the garage's turntable shows the same
// shapes for the selected vehicle, where the interface draws it.
TEST_F(SceneViewTest, VehiclesAreDrawnAsCarsOnTheTrackAndOnTheTurntable) {
  enterLevel(3);
  run("wait 0.5");
  const sw::VehicleController* v = sw::VehicleController::driven();
  ASSERT_NE(v, nullptr);
  SceneView view = capture();
  int boxes = 0, wheels = 0, bodyColoured = 0;
  for (const auto& s : view.solids) {
    if (ownerOf(s) != v->gameObject()) continue;
    if (s.kind == ShapeKind::Wheel) ++wheels;
    if (s.kind == ShapeKind::Box) ++boxes, bodyColoured += s.color == sw::view::vehicleColor(v->tuning());
  }
  EXPECT_EQ(wheels, 4);
  EXPECT_GE(boxes, 7) << "body, cabin, roof and four lights";
  EXPECT_EQ(bodyColoured, 2) << "the body and the roof";
  EXPECT_TRUE(view.showcase.empty());

  run("prefs set Vehcicle 4\nprefs set firstvisit 1\nscene Scn_Menu\nwait 12\npress /Canvas/WelcomeReward/Collect\nwait 3.5\n"
      "press /Canvas/WelcomeDouble/Close\nwait 1\npress /Canvas/DailyReward/Close\nwait 1\nclick /Canvas/MainMenu/Play\nwait 1.5");
  view = capture();
  ASSERT_FALSE(view.showcase.empty()) << "the garage's turntable";
  EXPECT_TRUE(view.showcaseCamera.found);
  EXPECT_TRUE(std::any_of(view.showcase.begin(), view.showcase.end(),
                          [](const auto& s) { return s.color == sw::view::vehicleColor(4); }));
  EXPECT_EQ(std::count_if(view.showcase.begin(), view.showcase.end(), [](const auto& s) { return s.kind == ShapeKind::Wheel; }),
            4);
  EXPECT_EQ(std::count_if(view.ui.begin(), view.ui.end(), [](const UiItem& u) { return u.kind == UiItem::Kind::Showcase; }), 1);
}

}  // namespace
