/*
 * Walks each listed scene's object tree depth first and records a widget for every object under a
 * canvas that has text, a sprite or a button. Each scene gets its own Walker, and all of them
 * append to one output vector. Place, scale, group and canvas state pass down as arguments, while
 * the enclosing pictures sit on a stack that is pushed before an object's children and popped
 * after them.
 */
#include "content_layout.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace sw::test {

namespace {

using nlohmann::json;

// With exceptions off, a missing or malformed file gives a discarded value instead of a parse
// error; the caller's value() then throws, as that is no object.
json readJson(const std::string& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

struct Walker {
  std::string contentDir, scene;
  std::vector<LaidWidget>& out;
  struct Frame {
    std::string path;
    Vec2 centre, size;
  };
  // The enclosing pictures with a rectangle, innermost last.
  std::vector<Frame> frames;

  void objects(const json& list, const std::string& parentPath, Vec2 origin, float scale, bool underCanvas,
               const std::string& group, bool scrolled) {
    if (!list.is_array()) return;
    for (const json& o : list) {
      if (o.contains("include")) {
        // An include adds no level of its own: the file's objects take the same parent path,
        // origin and scale as if written in this list.
        const json inc = readJson(contentDir + "/" + o["include"].get<std::string>());
        objects(inc.value("objects", json::array()), parentPath, origin, scale, underCanvas, group, scrolled);
        continue;
      }
      object(o, parentPath, origin, scale, underCanvas, group, scrolled);
    }
  }

  void object(const json& o, const std::string& parentPath, Vec2 origin, float scale, bool underCanvas,
              std::string group, bool scrolled) {
    const std::string path = parentPath + "/" + o.value("name", "");
    Vec2 local{0, 0};
    if (o.contains("position") && o["position"].is_array() && o["position"].size() >= 2)
      local = {o["position"][0].get<float>(), o["position"][1].get<float>()};
    float own = 1;
    bool zeroScale = false;
    if (o.contains("scale") && o["scale"].is_array() && o["scale"].size() >= 2) {
      const float sy = o["scale"][1].get<float>();
      // Only the vertical scale counts. A near-zero one leaves own at 1, so sizes and children
      // below do not collapse to a point.
      if (std::abs(sy) < 1e-4f) zeroScale = true;
      else own = sy;
    }
    const bool inactive = o.contains("active") && o["active"].is_boolean() && !o["active"].get<bool>();
    // The offset is in the parent's units, so this comes before own is multiplied in: origin 100,
    // parent scale 0.5 and offset 40 give 120, whatever the object's own scale.
    const Vec2 centre = origin + local * scale;
    scale *= own;
    const json components = o.value("components", json::array());
    bool canvas = false, page = false, scroller = false;
    LaidWidget w;
    for (const json& c : components) {
      const std::string type = c.value("type", "");
      const bool disabled = c.contains("enabled") && c["enabled"].is_boolean() && !c["enabled"].get<bool>();
      if (type == "Canvas") canvas = true;
      if (type == "PageAnimHandler" || type == "TweenHandler" || type.rfind("Tween_", 0) == 0) page = true;
      if (type == "GUI_ScrollChildCenter") scroller = true;
      if (type == "RectTransform" && c.contains("sizeDelta"))
        w.size = Vec2(c["sizeDelta"][0].get<float>(), c["sizeDelta"][1].get<float>()) * scale;
      if (type == "Text" && !disabled) {
        w.hasText = true;
        w.text = c.value("text", "");
        w.fontSize = c.value("fontSize", 14);
      }
      if (type == "Image" && !disabled) w.sprite = c.value("sprite", "");
      if (type == "Button" && !disabled) w.button = true;
    }
    // Set before the widget is recorded, so the object that starts a group belongs to it, as do
    // its children.
    if (underCanvas && (inactive || zeroScale || page)) group = path;  // shown on its own
    if (underCanvas && (w.hasText || !w.sprite.empty() || w.button)) {
      w.scene = scene;
      w.path = path;
      w.group = group;
      w.scrolled = scrolled;
      // The object's own picture is not pushed yet, so a widget never counts as its own frame.
      if (!frames.empty()) w.framePath = frames.back().path, w.frameCentre = frames.back().centre, w.frameSize = frames.back().size;
      w.centre = Vec2(960, 540) + centre;
      w.scale = scale;
      out.push_back(w);
    }
    const bool framed = underCanvas && w.size.x != 0 && w.size.y != 0 && !w.sprite.empty();
    if (framed) frames.push_back({path, Vec2(960, 540) + centre, w.size});
    // A canvas starts a new group for its children, even when it lies inside another group.
    objects(o.value("children", json::array()), path, centre, scale, underCanvas || canvas, canvas ? path : group,
            scrolled || scroller);
    if (framed) frames.pop_back();
  }
};

}  // namespace

std::vector<LaidWidget> layOutContent(const std::string& contentDir) {
  std::vector<LaidWidget> out;
  const json list = readJson(contentDir + "/build_list.json");
  for (const json& s : list.value("scenes", json::array())) {
    const std::string scene = s.get<std::string>();
    const json file = readJson(contentDir + "/scenes/" + scene + ".json");
    Walker walker{contentDir, scene, out};
    walker.objects(file.value("objects", json::array()), "", {0, 0}, 1, false, "", false);
  }
  return out;
}

}  // namespace sw::test
