#include "render3d/scene_view.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/input.h"
#include "platform/movie.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "runtime/core/world.h"
#include "runtime/physics/convert.h"
#include "runtime/ui/movie_system.h"
#include "runtime/vehicle/vehicle_rig.h"
#include "runtime/vehicle/vehicle_tuning.h"
#include "render3d/sprite_atlas.h"

namespace sw::view {

namespace {

constexpr Color kTrack{0.64f, 0.65f, 0.68f, 1};
constexpr Color kHazard{0.84f, 0.37f, 0.0f, 1};   // vermillion
constexpr Color kProp{0.90f, 0.62f, 0.0f, 1};     // orange: props, traffic, the rest
constexpr Color kWheel = kWheelColor;
constexpr Color kSavePoint{0.0f, 0.45f, 0.70f, 1};  // blue
constexpr Color kFinishLight{0.95f, 0.95f, 0.95f, 1};
constexpr Color kFinishDark{0.08f, 0.08f, 0.08f, 1};

// One body colour per vehicle tuning, so the garage's showcase tells them apart.
constexpr Color kVehicleColors[] = {
    {0.80f, 0.10f, 0.10f, 1}, {0.10f, 0.35f, 0.80f, 1}, {0.95f, 0.80f, 0.10f, 1}, {0.10f, 0.65f, 0.30f, 1},
    {0.55f, 0.20f, 0.70f, 1}, {0.95f, 0.50f, 0.10f, 1}, {0.15f, 0.70f, 0.75f, 1}, {0.90f, 0.90f, 0.92f, 1},
    {0.25f, 0.25f, 0.28f, 1}, {0.85f, 0.35f, 0.60f, 1}, {0.55f, 0.40f, 0.25f, 1},
};

// A name's hash that is the same on every build (std::hash may differ between libraries).
std::uint32_t nameHash(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

std::uint64_t hashPoints(const std::vector<Vec3>& points) {
  std::uint64_t h = 1469598103934665603ull;
  for (const Vec3& p : points) {
    std::uint32_t bits[3];
    std::memcpy(bits, &p, sizeof bits);
    for (std::uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
  }
  return h ^ points.size();
}

// The triangles of a point set's convex hull, computed once per distinct point set.
const std::vector<Vec3>* hullTriangles(const std::vector<Vec3>& points) {
  static std::unordered_map<std::uint64_t, std::vector<Vec3>> cache;
  const std::uint64_t key = hashPoints(points);
  if (auto it = cache.find(key); it != cache.end()) return &it->second;
  std::vector<Vec3>& tris = cache[key];
  if (points.size() < 4) return &tris;
  btConvexHullComputer hull;
  hull.compute(&points[0].x, sizeof(Vec3), static_cast<int>(points.size()), 0, 0);
  for (int f = 0; f < hull.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
    const int a = first->getSourceVertex();
    // A fan from the face's first vertex.
    while (e->getTargetVertex() != a) {
      tris.push_back(rt::toVec(hull.vertices[a]));
      tris.push_back(rt::toVec(hull.vertices[e->getSourceVertex()]));
      tris.push_back(rt::toVec(hull.vertices[e->getTargetVertex()]));
      e = e->getNextEdgeOfFace();
    }
  }
  return &tris;
}

}  // namespace

namespace {

glm::mat4 objectMatrix(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(m, t.lossyScale());
}

struct Walk {
  SceneView& out;

  void object(const GameObject& o, bool hazard, const VehicleController* vehicle) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    if (o.getComponent<Canvas>()) return;  // the interface is drawn flat, on top
    hazard = hazard || o.compareTag("Hazard");
    if (auto* v = o.getComponent<VehicleController>()) {
      vehicle = v;
      wheels(*v);
    }
    const Renderer* renderer = o.getComponent<Renderer>();
    bool haveMatrix = false;
    glm::mat4 m;
    for (const auto& c : o.components()) {
      auto* collider = dynamic_cast<const Collider*>(c.get());
      if (!collider || !collider->enabled()) continue;
      if (!haveMatrix) m = objectMatrix(o.transform()), haveMatrix = true;
      if (collider->isTrigger()) {
        // The game's volumes are not seen, but for the save points and the finish: gates.
        auto* box = dynamic_cast<const BoxCollider*>(collider);
        if (box && o.compareTag("SavePoint")) gate(o, m, *box, false);
        else if (box && o.name() == "LC_Trigger") gate(o, m, *box, true);
        continue;
      }
      if (auto* box = dynamic_cast<const BoxCollider*>(collider); box && o.getComponent<VehicleController>()) {
        carBody(o, m, *box, vehicle->tuning());
        continue;
      }
      const Color color = colorOf(o, hazard, vehicle, renderer);
      Solid s;
      s.color = color;
      s.owner = &o;
      if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
        s.model = glm::scale(glm::translate(m, box->center()), box->size());
      } else if (auto* convex = dynamic_cast<const ConvexCollider*>(collider)) {
        s.kind = ShapeKind::Hull;
        s.model = glm::translate(m, convex->center());
        s.hull = hullTriangles(convex->points());
      } else {
        continue;
      }
      out.solids.push_back(s);
    }
    for (const GameObject* child : o.children()) object(*child, hazard, vehicle);
  }

  // The vehicle's chassis box as a car: body, cabin and lights inside the box's bounds.
  void carBody(const GameObject& o, const glm::mat4& m, const BoxCollider& box, int tuning) {
    carPieces(glm::translate(m, box.center()), box.size(), vehicleColor(tuning), &o, out.solids);
  }

  // A gate across a volume: a post at each side and a bar over the top; the finish's bar is
  // chequered.
  void gate(const GameObject& o, const glm::mat4& m, const BoxCollider& box, bool finish) {
    const Vec3 c = box.center(), size = box.size();
    const float post = 0.3f, bar = 0.45f;
    auto piece = [&](Vec3 offset, Vec3 extent, Color color) {
      Solid s;
      s.model = glm::scale(glm::translate(m, c + offset), extent);
      s.color = color;
      s.owner = &o;
      out.solids.push_back(s);
    };
    const Color postColor = finish ? kFinishLight : kSavePoint;
    for (float side : {-1.0f, 1.0f})
      piece({side * (size.x - post) / 2, 0, 0}, {post, size.y, post}, postColor);
    const int cells = finish ? 10 : 1;
    const float cell = size.x / cells;
    for (int i = 0; i < cells; ++i)
      piece({-size.x / 2 + cell * (i + 0.5f), (size.y - bar) / 2, 0}, {cell, bar, post},
            finish ? (i % 2 ? kFinishDark : kFinishLight) : kSavePoint);
  }

  static Color colorOf(const GameObject& o, bool hazard, const VehicleController* vehicle, const Renderer* r) {
    if (r && r->enabled() && !(r->materialColor() == Color{})) return r->materialColor();
    if (vehicle) return vehicleColor(vehicle->tuning());
    if (hazard) return kHazard;
    if (o.compareTag("Track")) {
      // Neighbouring pieces a shade apart, so the joints and slopes read.
      const float k = (nameHash(o.name()) & 1) ? 1.0f : 0.93f;
      return scaled(kTrack, k);
    }
    return kProp;
  }

  void wheels(const VehicleController& v) {
    const VehicleLink* link = VehicleAccess::link(v);
    if (!link) return;
    const float radius = link->tuning.wheelRadius;
    // Before its first physics step a vehicle has no wheels in the simulation yet: they are
    // drawn where they will be.
    const int count = link->vehicle ? link->vehicle->getNumWheels() : 4;
    for (int i = 0; i < count; ++i) {
      glm::mat4 m;
      if (link->vehicle && link->inWorld) {
        link->vehicle->updateWheelTransform(i, false);
        const btTransform& t = link->vehicle->getWheelTransformWS(i);
        m = glm::translate(glm::mat4(1.0f), rt::toVec(t.getOrigin())) * glm::mat4_cast(rt::toQuat(t.getRotation()));
      } else {
        const Transform& t = v.transform();
        m = glm::translate(glm::mat4(1.0f), t.transformPoint(link->wheelLocalPosition(i))) *
            glm::mat4_cast(t.rotation());
      }
      Solid s;
      s.kind = ShapeKind::Wheel;
      s.model = glm::scale(m, Vec3(kWheelWidth, radius, radius));
      s.color = kWheel;
      s.owner = v.gameObject();
      out.solids.push_back(s);
    }
  }
};

}  // namespace

Color vehicleColor(int tuning) { return kVehicleColors[std::clamp(tuning, 0, int(std::size(kVehicleColors)) - 1)]; }

namespace {

void piece(const glm::mat4& m, Vec3 centre, Vec3 size, Color color, const void* owner, std::vector<Solid>& out) {
  Solid s;
  s.model = glm::scale(glm::translate(m, centre), size);
  s.color = color;
  s.owner = owner;
  out.push_back(s);
}

}  // namespace

// The box (`size`, centred on `m`'s origin) split into a car: the lower 60 % the body, a cabin
// on it set back a little (glass all round under a roof of the body colour), headlights at the
// front (+z) and tail lights at the back.
void carPieces(const glm::mat4& m, Vec3 size, Color body, const void* owner, std::vector<Solid>& out) {
  const float w = size.x, h = size.y, l = size.z;
  const float bodyH = h * 0.6f, cabinH = h * 0.62f, roofH = h * 0.12f;
  const float bodyY = -h / 2 + bodyH / 2, cabinY = -h / 2 + bodyH + cabinH / 2;
  const Color glass{0.16f + body.r * 0.15f, 0.22f + body.g * 0.15f, 0.30f + body.b * 0.15f, 1};
  piece(m, {0, bodyY, 0}, {w, bodyH, l}, body, owner, out);
  piece(m, {0, cabinY, -0.06f * l}, {w * 0.84f, cabinH, l * 0.48f}, glass, owner, out);
  piece(m, {0, cabinY + cabinH / 2 - roofH / 2 + 0.02f, -0.06f * l}, {w * 0.86f, roofH, l * 0.44f}, body, owner, out);
  for (float side : {-1.0f, 1.0f}) {
    piece(m, {side * w * 0.34f, bodyY + bodyH * 0.15f, l / 2}, {w * 0.18f, bodyH * 0.3f, 0.06f}, {1, 0.95f, 0.7f, 1}, owner, out);
    piece(m, {side * w * 0.36f, bodyY + bodyH * 0.15f, -l / 2}, {w * 0.16f, bodyH * 0.25f, 0.06f}, {0.8f, 0.05f, 0.05f, 1},
          owner, out);
  }
}

void vehicleShapes(int tuning, const glm::mat4& model, const void* owner, std::vector<Solid>& out, bool wheels) {
  const rt::VehicleTuning& t = rt::vehicleTuning(tuning);
  const float clearance = std::max(t.groundClearance, t.wheelRadius * 0.9f);
  carPieces(glm::translate(model, Vec3(0, clearance + t.chassisSize.y / 2, 0)), t.chassisSize, vehicleColor(tuning), owner,
            out);
  if (!wheels) return;
  for (int i = 0; i < 4; ++i) {
    const Vec3 at{(i % 2 == 0 ? -0.5f : 0.5f) * t.trackWidth, t.wheelRadius, (i < 2 ? 0.5f : -0.5f) * t.wheelBase};
    Solid s;
    s.kind = ShapeKind::Wheel;
    s.model = glm::scale(glm::translate(model, at), Vec3(kWheelWidth, t.wheelRadius, t.wheelRadius));
    s.color = kWheel;
    s.owner = owner;
    out.push_back(s);
  }
}

Color spriteColor(const std::string& sprite) {
  if (sprite.empty() || sprite == "Dimmer" || sprite == "White") return {1, 1, 1, 1};
  static constexpr Color palette[] = {
      {0.20f, 0.55f, 0.90f, 1}, {0.95f, 0.65f, 0.15f, 1}, {0.30f, 0.75f, 0.40f, 1}, {0.85f, 0.30f, 0.35f, 1},
      {0.55f, 0.40f, 0.85f, 1}, {0.20f, 0.70f, 0.75f, 1}, {0.90f, 0.45f, 0.70f, 1}, {0.75f, 0.75f, 0.30f, 1},
  };
  if (sprite.rfind("Panel", 0) == 0) return {0.16f, 0.20f, 0.30f, 1};
  // Backgrounds and floors behind whole pages: a quiet slate, so the page's buttons stand out.
  for (const char* backdrop : {"Background", "Bg", "Floor"})
    if (sprite.find(backdrop) != std::string::npos) return {0.20f, 0.27f, 0.36f, 1};
  return palette[nameHash(sprite) % std::size(palette)];
}

namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

Vec2 boxOnFrame(Vec2 at, Vec2 frameCentre, Vec2 frameSize) {
  const Vec2 half = glm::abs(frameSize) * 0.5f;
  const float w = 2 * std::min(at.x - (frameCentre.x - half.x), frameCentre.x + half.x - at.x);
  const float h = 2 * std::min(at.y - (frameCentre.y - half.y), frameCentre.y + half.y - at.y);
  if (w <= 0 || h <= 0) return {0, 0};
  return {w * 0.92f, h * 0.92f};
}

namespace {

struct UiWalk {
  SceneView& out;
  std::vector<std::pair<Vec2, Vec2>> frames;  // the pictures with a rectangle around the widget

  // A widget's place: its rectangle when it has one, else its object's point on the canvas with
  // the whole screen as its size (how a page's dimmer covers the screen). False when it is
  // scaled to nothing (a page shrunk away by its tween): then it is not seen.
  static bool place(const GameObject& o, Vec2& centre, Vec2& size, float& scale) {
    const Vec3 lossy = o.transform().lossyScale();
    scale = std::abs(lossy.y);
    if (std::abs(lossy.x) < 1e-4f || scale < 1e-4f) return false;
    if (auto* r = o.getComponent<RectTransform>()) {
      centre = r->screenCentre();
      size = r->screenSize();
      return true;
    }
    Vec3 w = o.transform().position();
    centre = {Screen::width() * 0.5f + w.x, Screen::height() * 0.5f + w.y};
    size = {0, 0};
    return true;
  }

  void object(const GameObject& o) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    Vec2 centre, size;
    float scale = 1;
    const bool seen = place(o, centre, size, scale);
    const Image* image = o.getComponent<Image>();
    if (seen && image && image->enabled() && image->alpha() > 0) {
      UiItem r;
      r.centre = centre;
      r.size = size.x == 0 && size.y == 0 ? Vec2(Screen::width(), Screen::height()) : size;
      if (size.x == 0 && size.y == 0) r.centre = {Screen::width() * 0.5f, Screen::height() * 0.5f};
      r.sprite = atlasCell(image->sprite());
      r.color = r.sprite ? image->color() : times(spriteColor(image->sprite()), image->color());
      r.fill = image->fillAmount();
      // A caption over the middle of the button takes the icon's place.
      for (const GameObject* child : o.children())
        if (const Text* caption = child->getComponent<Text>(); caption && child->activeSelf() && !caption->text().empty() &&
                                                              glm::length(Vec2(child->transform().localPosition())) <
                                                                  std::min(std::abs(r.size.x), std::abs(r.size.y)) / 4)
          r.icon = false;
      out.ui.push_back(r);
      // A button drawn by its picture alone, with no icon on it, gets its picture's name as a label.
      if (o.getComponent<Button>() && !o.getComponentInChildren<Text>() && image->sprite().rfind("Btn_", 0) == 0 &&
          !(r.sprite && r.sprite->iconSize > 0)) {
        UiItem t;
        t.kind = UiItem::Kind::Text;
        t.centre = r.centre;
        t.text = image->sprite().substr(4);
        // Fitted inside the button, clear of its rim, like any other text.
        t.size = {std::abs(r.size.x) * 0.85f, std::abs(r.size.y) * 0.7f};
        t.fontSize = std::clamp(static_cast<int>(std::abs(r.size.y) * 0.4f), 10, 48);
        t.color = {1, 1, 1, image->alpha()};
        out.ui.push_back(t);
      }
    }
    if (auto* s = o.getComponent<SpriteRenderer>(); seen && s && s->enabled() && s->alpha() > 0) {
      UiItem r;
      r.centre = centre;
      r.size = size.x == 0 && size.y == 0 ? Vec2(64, 64) : size;
      r.sprite = atlasCell(s->sprite());
      r.color = r.sprite ? s->color() : times(spriteColor(s->sprite()), s->color());
      out.ui.push_back(r);
    }
    if (auto* text = o.getComponent<Text>();
        seen && text && text->enabled() && text->alpha() > 0 && !text->text().empty()) {
      UiItem t;
      t.kind = UiItem::Kind::Text;
      t.centre = centre;
      t.size = size;
      if (size == Vec2(0, 0) && !frames.empty()) t.size = boxOnFrame(centre, frames.back().first, frames.back().second);
      t.text = text->text();
      t.fontSize = std::max(1, static_cast<int>(std::lround(text->fontSize() * scale)));
      Color c = text->color();
      // Texts left black by default sit on dark panels: drawn white so they read.
      if (c.r == 0 && c.g == 0 && c.b == 0) c = {1, 1, 1, c.a};
      t.color = c;
      out.ui.push_back(t);
    }
    if (seen && showcaseCar(o)) showcase(o);
    const bool framed = seen && image && image->enabled() && size.x != 0 && size.y != 0;
    if (framed) frames.emplace_back(centre, size);
    for (const GameObject* child : o.children()) object(*child);
    if (framed) frames.pop_back();
  }

  // A car of the garage's turntable: "Car_N" under the turntable's "Cars", vehicle N.
  static bool showcaseCar(const GameObject& o) {
    const GameObject* parent = o.parent();
    return parent && parent->name() == "Cars" && o.name().rfind("Car_", 0) == 0 && o.name().size() > 4 &&
           std::isdigit(static_cast<unsigned char>(o.name()[4]));
  }

  void showcase(const GameObject& o) {
    const int tuning = std::atoi(o.name().c_str() + 4);
    out.showcase.clear();
    vehicleShapes(tuning, objectMatrix(o.transform()), &o, out.showcase, true);
    // The garage's camera, turned to the car's middle from where it stands: the car in the
    // middle of the page whatever the camera's height.
    const GameObject* room = o.parent();
    while (room && !room->getComponentInChildren<Camera>()) room = room->parent();
    const Camera* camera = room ? room->getComponentInChildren<Camera>() : nullptr;
    const rt::VehicleTuning& t = rt::vehicleTuning(tuning);
    const Vec3 target = o.transform().position() + Vec3(0, t.groundClearance + t.chassisSize.y * 0.6f, 0);
    CameraView& c = out.showcaseCamera;
    c.found = true;
    c.position = camera ? camera->transform().position() : target + Vec3(0, 1.5f, -6);
    c.fieldOfView = camera ? camera->fieldOfView() : 40;
    // Keep a distance that shows the whole car, a little from above.
    const float length = std::max(t.chassisSize.z, 3.0f);
    Vec3 away = c.position - target;
    away.y = 0;
    if (glm::length(away) < 1e-3f) away = {0, 0, -1};
    c.position = target + glm::normalize(away) * (length * 2.1f) + Vec3(0, length * 0.7f, 0);
    const Vec3 forward = glm::normalize(target - c.position);
    // The game's frame looks down +z; a rotation taking +z to `forward`, with y up.
    c.rotation = glm::quatLookAtLH(forward, Vec3(0, 1, 0));
    UiItem u;
    u.kind = UiItem::Kind::Showcase;
    u.centre = {Screen::width() * 0.5f, Screen::height() * 0.5f};
    u.size = {float(Screen::width()), float(Screen::height())};
    out.ui.push_back(u);
  }
};

}  // namespace

Color skyColor(const std::string& material) {
  if (material == "Sky_Day") return {0.45f, 0.70f, 0.95f, 1};
  if (material == "Sky_Sunset") return {0.96f, 0.60f, 0.38f, 1};
  if (material == "Sky_Dusk") return {0.42f, 0.36f, 0.60f, 1};
  if (material == "Sky_Night") return {0.06f, 0.08f, 0.20f, 1};
  return {0.55f, 0.62f, 0.70f, 1};
}

void captureScene(const rt::World& world, SceneView& out) {
  out.solids.clear();
  out.ghosts.clear();
  out.ui.clear();
  out.showcase.clear();
  out.showcaseCamera = {};
  out.sky = skyColor(Render::skybox());
  out.screenWidth = Screen::width();
  out.screenHeight = Screen::height();
  out.movie = Movie::isPlaying();
  out.movieName.clear();
  out.movieProgress = 0;
  if (auto* player = dynamic_cast<const rt::MovieSystem*>(Movie::player()); player && out.movie) {
    out.movieName = player->file();
    out.movieProgress = player->length() > 0 ? std::clamp(player->elapsed() / player->length(), 0.0f, 1.0f) : 0.0f;
  }

  out.camera = {};
  const Camera* camera = Camera::main();
  if (!camera)
    for (const GameObject* root : world.rootList())
      if (const Camera* c = root->getComponentInChildren<Camera>(); c && c->enabled()) {
        camera = c;
        break;
      }
  if (camera) {
    out.camera.found = true;
    out.camera.position = camera->transform().position();
    out.camera.rotation = camera->transform().rotation();
    out.camera.fieldOfView = camera->fieldOfView();
  }

  Walk walk{out};
  std::vector<const GameObject*> canvases;
  for (const GameObject* root : world.rootList()) {
    if (!root->activeInHierarchy() || root->destroyRequested()) continue;
    if (root->getComponent<Canvas>()) canvases.push_back(root);
    else walk.object(*root, false, nullptr);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const GameObject* a, const GameObject* b) {
    return a->getComponent<Canvas>()->sortingOrder() < b->getComponent<Canvas>()->sortingOrder();
  });
  UiWalk ui{out};
  for (const GameObject* c : canvases) ui.object(*c);
}

}  // namespace sw::view
