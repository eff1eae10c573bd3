/*
 * Relates a rectangle's transform to screen pixels. World (0, 0) is the middle of the screen, so
 * the centre is the world position plus half the screen size, and hit tests combine it with the
 * scaled size.
 */
#include "platform/input.h"
#include "platform/ui.h"

namespace sw {

Vec2 RectTransform::anchoredPosition() const {
  Vec3 p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  Vec3 l = transform().localPosition();
  // Keeps the local z, which a 2D position does not carry.
  transform().setLocalPosition({p.x, p.y, l.z});
}

Vec2 RectTransform::screenCentre() const {
  Vec3 w = transform().position();
  return {Screen::width() * 0.5f + w.x, Screen::height() * 0.5f + w.y};
}

Vec2 RectTransform::screenSize() const {
  Vec3 s = transform().lossyScale();
  return {sizeDelta_.x * s.x, sizeDelta_.y * s.y};
}

bool RectTransform::containsScreenPoint(Vec2 p) const {
  // A rectangle with no size at all takes every point, but one with a single zero side takes none.
  if (sizeDelta_.x == 0 && sizeDelta_.y == 0) return true;
  Vec2 size = screenSize();
  if (size.x == 0 || size.y == 0) return false;
  Vec2 c = screenCentre();
  // A mirrored scale gives a negative size: width 100 at scale -2 is -200, with a half width of
  // 100.
  Vec2 half{std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f};
  return p.x >= c.x - half.x && p.x <= c.x + half.x && p.y >= c.y - half.y && p.y <= c.y + half.y;
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.property<Vec2>(
      "anchoredPosition", [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vec2 p) { r.setAnchoredPosition(p); });
  t.field("sizeDelta", &RectTransform::sizeDelta_);
}

void Canvas::describe(TypeBuilder<Canvas>& t) { t.field("sortingOrder", &Canvas::sortingOrder_); }

}  // namespace sw
