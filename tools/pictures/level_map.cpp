/*
 * Builds a LevelMap from a level's JSON template. levelFromDocument walks the root object's
 * children, composing a Frame for each, and readLevelChild sorts them by tag or name into track,
 * hazards, save points, finish and fail volume. Gaps and bounds are worked out last, from the
 * lists filled by then. loadLevelMap takes the template from the content folder, the start from
 * the level scene, and then adds the figures of the sweep report; parseLevelMap takes the text and
 * start from its caller and adds no figures. campaignDifficulty reads the report alone.
 */
#include "pictures/level_map.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "runtime/core/content_json.h"

namespace sw::pic {
namespace {

using nlohmann::json;

// A node's place in the level: the same composition as the scene graph's transforms
// (rotation from Euler degrees applied roll, then pitch, then yaw).
struct Frame {
  glm::vec3 position{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1, 1, 1};
  // Scale first, then rotation, then offset: with position (10, 0, 0), scale 2 and no rotation,
  // local (1, 0, 0) lands at (12, 0, 0).
  glm::vec3 apply(glm::vec3 local) const { return position + rotation * (scale * local); }
};

// A field that is missing, is not an array of three, or holds a non-number gives the whole
// fallback, never a partly read vector.
glm::vec3 vec3Of(const json& j, const char* key, glm::vec3 fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 3) return fallback;
  for (const auto& v : *it)
    if (!v.is_number()) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

glm::quat fromEuler(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// The child's position goes through the parent's full transform, while scales simply multiply axis
// by axis. A rotated child of an unevenly scaled parent therefore gets no shear.
Frame childFrame(const Frame& parent, const json& node) {
  Frame f;
  f.position = parent.apply(vec3Of(node, "position", {0, 0, 0}));
  f.rotation = parent.rotation * fromEuler(vec3Of(node, "euler", {0, 0, 0}));
  f.scale = parent.scale * vec3Of(node, "scale", {1, 1, 1});
  return f;
}

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

// The first component of that type, or null. The pointer is into the document, so it must not
// outlive it.
const json* component(const json& node, const std::string& type) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (const auto& c : *it)
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

std::string text(const json& node, const char* key) {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const json& children(const json& node) {
  // Static, so that the reference returned for a node without children stays valid.
  static const json none = json::array();
  auto it = node.find("children");
  return it != node.end() && it->is_array() ? *it : none;
}

// The convex hull of points (monotone chain), counter-clockwise.
Outline hull(std::vector<glm::vec2> p) {
  // Both the removal of duplicates and the chain below rely on this order.
  std::sort(p.begin(), p.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return p;
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  Outline h(2 * p.size());
  std::size_t k = 0;
  // The lower chain. A point that makes no left turn is popped, collinear ones included: of (0,0),
  // (1,0), (2,0) the middle one goes.
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The upper chain, walked backwards from the last point but one, as the last is already in the
  // hull. The limit t keeps the lower chain from being popped.
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The upper chain ends on the first point again, so that repeat is dropped.
  h.resize(k - 1);
  return h;
}

// World points of a collider's shape: a box's eight corners or a convex shape's points.
std::vector<glm::vec3> colliderPoints(const json& c, const Frame& f) {
  std::vector<glm::vec3> out;
  const std::string type = c.value("type", "");
  if (type == "BoxCollider") {
    glm::vec3 size = vec3Of(c, "size", {1, 1, 1}), centre = vec3Of(c, "center", {0, 0, 0});
    for (int i = 0; i < 8; ++i) {
      // The bits of i pick the side on each axis: i = 5 sets bits 1 and 4, giving (+0.5, -0.5,
      // +0.5) times the size.
      glm::vec3 s{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
      out.push_back(f.apply(centre + s * size));
    }
  } else if (type == "ConvexCollider" || type == "MeshCollider") {
    auto it = c.find("points");
    if (it != c.end() && it->is_array())
      for (const auto& p : *it)
        if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number())
          out.push_back(f.apply({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()}));
  }
  return out;
}

struct Collider {
  std::vector<glm::vec3> points;
  bool trigger = false;
};

std::vector<Collider> collidersOf(const json& node, const Frame& f) {
  std::vector<Collider> out;
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return out;
  for (const auto& c : *it) {
    if (!c.is_object()) continue;
    Collider col{colliderPoints(c, f), c.value("isTrigger", false)};
    // Colliders of other types, or without usable points, are dropped here, so footprint() gets at
    // least one point from the callers that use this list.
    if (!col.points.empty()) out.push_back(std::move(col));
  }
  return out;
}

Outline footprint(const std::vector<glm::vec3>& points) {
  std::vector<glm::vec2> p;
  for (glm::vec3 q : points) p.push_back(flat(q));
  return hull(std::move(p));
}

// The footprint of a node's first box volume (trigger or not), for places.
Outline placeOutline(const json& node, const Frame& f) {
  // Returns on the first pass; a node with no usable collider falls through to an empty outline.
  for (const Collider& c : collidersOf(node, f)) return footprint(c.points);
  return {};
}

// The part after the last underscore, or the whole name when there is none.
std::string kindOf(const std::string& name) {
  auto at = name.rfind('_');
  return at == std::string::npos ? name : name.substr(at + 1);
}

// Everything under a hazard's root: its collider footprints, how far they reach from the root,
// and the route of what travels.
void readHazardTree(const json& node, const Frame& f, Hazard& h, std::vector<std::pair<std::string, glm::vec3>>& nodes) {
  // Collected parent before children, so that readHazard can look up waypoints by name once the
  // walk is done.
  nodes.emplace_back(text(node, "name"), f.position);
  for (const Collider& c : collidersOf(node, f)) {
    if (c.trigger) continue;  // a hazard's trigger volumes start it; they are not in the way
    h.parts.push_back(footprint(c.points));
    // Measured on the ground, ignoring height: a root at (10, 0) and a corner at (13, 4) give 5 m.
    for (glm::vec3 p : c.points) h.sweepRadius = std::max(h.sweepRadius, glm::length(flat(p) - flat(h.position)));
  }
  if (component(node, "AIPlaneHandler") || component(node, "MoveHeliCopter")) h.role = HazardRole::MovingProp;
  // Tested after the prop types, so traffic wins when a node has both. Any node under the root can
  // set the role for the whole hazard.
  if (component(node, "AICarHandler1") || component(node, "AICarMoveHorizontally")) h.role = HazardRole::Traffic;
  if (const json* heli = component(node, "MoveHeliCopter")) {
    // Its flight runs between two positions in the level's frame.
    h.route = {flat(vec3Of(*heli, "HeliCopterStartPos", f.position)), flat(vec3Of(*heli, "HeliCopterEndPos", f.position))};
  }
  for (const auto& c : children(node))
    if (c.is_object()) readHazardTree(c, childFrame(f, c), h, nodes);
}

Hazard readHazard(const json& node, const Frame& f) {
  Hazard h;
  h.name = text(node, "name");
  h.kind = kindOf(h.name);
  // Must be set before the walk, which measures sweepRadius from it.
  h.position = f.position;
  std::vector<std::pair<std::string, glm::vec3>> nodes;
  readHazardTree(node, f, h, nodes);
  auto at = [&](const std::string& n) -> const glm::vec3* {
    for (const auto& [name, p] : nodes)
      if (name == n) return &p;
    return nullptr;
  };
  // A route found during the walk, the helicopter's, takes precedence over named nodes.
  if (h.route.empty()) {
    // Waypoints W1..W4 make a loop; a crossing car drives from its start to its end.
    Outline loop;
    // A missing waypoint is skipped, and three are enough for a loop. The first point is not
    // repeated at the end; routeClosed says that the route returns to it.
    for (int i = 1; i <= 4; ++i)
      if (const glm::vec3* w = at("W" + std::to_string(i))) loop.push_back(flat(*w));
    if (loop.size() >= 3) {
      h.route = loop;
      h.routeClosed = true;
    } else if (const glm::vec3 *from = at("CrossCar"), *to = at("CrossEnd"); from && to) {
      h.route = {flat(*from), flat(*to)};
    }
  }
  // Only hazards that stay in the Hazard role keep a sweep radius.
  if (h.role != HazardRole::Hazard) h.sweepRadius = 0;
  return h;
}

// The top face of the piece's first box collider is taken as the deck, with local -z as its back.
// A node without a box adds no piece. An unrotated box of size (6, 1, 20) at the origin gives
// corners (-3, -10), (3, -10), (3, 10), (-3, 10) and both heights 0.5. The two heights differ when
// the piece is pitched.
void readTrackPiece(const json& node, const Frame& f, LevelMap& map) {
  const json* box = component(node, "BoxCollider");
  if (!box) return;
  glm::vec3 size = vec3Of(*box, "size", {1, 1, 1}), centre = vec3Of(*box, "center", {0, 0, 0});
  glm::vec3 h = size * 0.5f;
  TrackPiece t;
  t.name = text(node, "name");
  auto top = [&](float x, float z) { return f.apply(centre + glm::vec3(x, h.y, z)); };
  t.outline = {flat(top(-h.x, -h.z)), flat(top(h.x, -h.z)), flat(top(h.x, h.z)), flat(top(-h.x, h.z))};
  t.backTop = top(0, -h.z).y;
  t.frontTop = top(0, h.z).y;
  map.track.push_back(std::move(t));
}

// Tags are tested before names, so a tagged node is never taken for a trigger by its name.
// Children that match nothing are ignored, and a second finish or fail volume replaces the first.
void readLevelChild(const json& node, const Frame& f, LevelMap& map) {
  const std::string name = text(node, "name"), tag = text(node, "tag");
  if (tag == "Track") {
    readTrackPiece(node, f, map);
  } else if (tag == "Hazard") {
    map.hazards.push_back(readHazard(node, f));
  } else if (tag.find("SavePoint") != std::string::npos) {
    map.savePoints.push_back({name, f.position, placeOutline(node, f)});
  } else if (name == "LC_Trigger") {
    map.finish = {name, f.position, placeOutline(node, f)};
  } else if (name == "LF_Trigger") {
    map.failVolume = placeOutline(node, f);
  }
}

// Pieces follow one another in the template's order; more than a metre between one's front edge
// and the next one's back edge is a gap the vehicle jumps.
void findGaps(LevelMap& m) {
  constexpr float kGap = 1.0f;
  for (std::size_t i = 1; i < m.track.size(); ++i) {
    const TrackPiece &a = m.track[i - 1], &b = m.track[i];
    // Relies on the corner order set by readTrackPiece: 2 and 3 are the front edge, 0 and 1 the
    // back. Edge middles at z = 10 and z = 14 on the same x make a 4 m gap; 10 and 10.5 make none.
    // Height differences do not count.
    glm::vec2 from = (a.outline[2] + a.outline[3]) * 0.5f, to = (b.outline[0] + b.outline[1]) * 0.5f;
    float d = glm::length(to - from);
    if (d > kGap) m.gaps.push_back({from, to, d});
  }
}

// The first point sets both corners; starting from the default zeros would pull the origin into
// the bounds.
void widen(LevelMap& m, glm::vec2 p, bool& any) {
  if (!any) {
    m.boundsMin = m.boundsMax = p;
    any = true;
  }
  m.boundsMin = glm::min(m.boundsMin, p);
  m.boundsMax = glm::max(m.boundsMax, p);
}

// Track, hazard parts and routes, the fail volume and the start widen the bounds; save points, the
// finish and the path do not.
void computeBounds(LevelMap& m) {
  bool any = false;
  for (const auto& t : m.track)
    for (glm::vec2 p : t.outline) widen(m, p, any);
  for (const auto& h : m.hazards) {
    for (const auto& part : h.parts)
      for (glm::vec2 p : part) widen(m, p, any);
    for (glm::vec2 p : h.route) widen(m, p, any);
  }
  for (glm::vec2 p : m.failVolume) widen(m, p, any);
  widen(m, flat(m.start.position), any);
  if (m.track.empty()) return;
  // Seeded from a real deck, since starting at 0 would give a wrong lowest height when all decks
  // lie above 0.
  m.lowestTop = m.highestTop = m.track.front().backTop;
  for (const auto& t : m.track) {
    m.lowestTop = std::min({m.lowestTop, t.backTop, t.frontTop});
    m.highestTop = std::max({m.highestTop, t.backTop, t.frontTop});
  }
}

// "PlayerPos" of the level scene: where every level's vehicle is placed.
std::optional<glm::vec3> playerPosition(const std::string& contentDir) {
  sw::rt::JsonRead read = sw::rt::readJsonFile(contentDir + "/scenes/Scn_Levels_New.json");
  if (!read.ok()) return std::nullopt;
  const json& j = read.doc;
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) return std::nullopt;
  // Only top-level objects are searched, and the position is used as written, with no parent
  // frame.
  for (const auto& o : j["objects"])
    if (o.is_object() && o.value("name", "") == "PlayerPos") return vec3Of(o, "position", {0, 0, 0});
  return std::nullopt;
}

}  // namespace

std::string levelFileName(int level) { return fmt::format("level_{:03d}.json", level); }

namespace {

std::optional<LevelMap> levelFromDocument(const json& j, int level, std::optional<glm::vec3> start, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<LevelMap> {
    if (error) *error = why;
    return std::nullopt;
  };
  // The order matters: the first element is looked at only once the array is known to exist and
  // not to be empty.
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array() || j["objects"].empty() ||
      !j["objects"][0].is_object())
    return fail("not a level template (no level object)");
  const json& root = j["objects"][0];
  LevelMap map;
  map.level = level;
  Frame rootFrame = childFrame(Frame{}, root);
  for (const auto& c : children(root))
    if (c.is_object()) readLevelChild(c, childFrame(rootFrame, c), map);
  // Path points are local to the root object, so they go through its frame; malformed points are
  // skipped.
  if (const json* path = component(root, "AutopilotPath"); path && path->contains("points"))
    for (const auto& p : (*path)["points"])
      if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number())
        map.path.push_back(rootFrame.apply({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()}));
  if (map.track.empty()) return fail("the level has no track pieces");
  map.start.name = "Start";
  // The given start wins, then the path's first point, then the origin. This must come before
  // computeBounds, which includes the start.
  map.start.position = start ? *start : (map.path.empty() ? glm::vec3(0, 0, 0) : map.path.front());
  findGaps(map);
  computeBounds(map);
  return map;
}

}  // namespace

std::optional<LevelMap> parseLevelMap(const std::string& templateText, int level, std::optional<glm::vec3> start,
                                      std::string* error) {
  sw::rt::JsonRead read = sw::rt::parseJsonText(templateText, levelFileName(level));
  if (!read.ok()) {
    if (error) *error = "not a level template (" + read.error + ")";
    return std::nullopt;
  }
  return levelFromDocument(read.doc, level, start, error);
}

namespace {

// The level's lines of the generator's report: "windows level  N: Hazard_3_Slider 1.25 s, ..."
// and "sweep careful level  N: 100.0 % finished ...".
void addSweepFigures(const std::string& contentDir, LevelMap& map) {
  // If the report cannot be opened the loop never runs, and the figures keep their "not known"
  // defaults.
  std::ifstream in(contentDir + "/levels/report.txt");
  for (std::string line; std::getline(in, line);) {
    int n = 0, used = 0;
    char label[40] = {};
    double rate = 0;
    // %n stores how many characters were read and does not add to sscanf's count, so 1 means the
    // level number was read. For "windows level  7: ..." used is 17, just past the colon, where
    // the list of items starts.
    if (std::sscanf(line.c_str(), "windows level %d:%n", &n, &used) == 1 && n == map.level) {
      std::istringstream items(line.substr(std::size_t(used)));
      for (std::string item; std::getline(items, item, ',');) {
        char name[80] = {};
        float seconds = 0;
        // The width of 79 leaves room for the terminating zero. " Hazard_3_Slider 1.25 s" gives
        // the name and 1.25; an item without both is skipped.
        if (std::sscanf(item.c_str(), " %79s %f s", name, &seconds) != 2) continue;
        for (Hazard& h : map.hazards)
          if (h.name == name) h.window = seconds;
      }
    } else if (std::sscanf(line.c_str(), "sweep %39s level %d: %lf %%", label, &n, &rate) == 3 && n == map.level) {
      // Lines with another label match the pattern too, but change nothing.
      if (std::string(label) == "careful") map.carefulFinish = rate;
      if (std::string(label) == "reckless") map.recklessFinish = rate;
    }
  }
}

}  // namespace

std::vector<LevelDifficulty> campaignDifficulty(const std::string& contentDir) {
  std::vector<LevelDifficulty> out(100);
  // Level n sits at index n - 1, and levels the report does not mention keep -1.
  for (int n = 1; n <= 100; ++n) out[std::size_t(n - 1)].level = n;
  std::ifstream in(contentDir + "/levels/report.txt");
  for (std::string line; std::getline(in, line);) {
    int n = 0;
    char label[40] = {};
    double rate = 0;
    // The range check guards the index below against level numbers outside the table.
    if (std::sscanf(line.c_str(), "sweep %39s level %d: %lf %%", label, &n, &rate) != 3 || n < 1 || n > 100) continue;
    if (std::string(label) == "careful") out[std::size_t(n - 1)].careful = rate;
    if (std::string(label) == "reckless") out[std::size_t(n - 1)].reckless = rate;
  }
  return out;
}

std::optional<LevelMap> loadLevelMap(const std::string& contentDir, int level, std::string* error) {
  if (level < 1 || level > 100) {
    if (error) *error = "levels are 1 to 100";
    return std::nullopt;
  }
  const std::string path = contentDir + "/levels/" + levelFileName(level);
  sw::rt::JsonRead read = sw::rt::readJsonFile(path);
  if (!read.ok()) {
    if (error) *error = read.missing ? "cannot read " + path : read.error;
    return std::nullopt;
  }
  std::string why;
  auto map = levelFromDocument(read.doc, level, playerPosition(contentDir), &why);
  if (!map && error) *error = path + ": " + why;
  // Done only for a map that was built, because the windows are matched to its hazards by name.
  if (map) addSweepFigures(contentDir, *map);
  return map;
}

}  // namespace sw::pic
