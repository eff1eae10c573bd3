/*
 * Moves a row of cells with the drag and then eases it to the snap position of one cell. While
 * isDraging is true the drag events own the row and lateUpdate keeps out; onEndDrag chooses
 * targetPosition and clears the flag, and from then on lateUpdate glides the row there. The cells
 * are collected once in start, so one added later is no snap place.
 */
#include "frontend/gui_scroll_child_center.h"

#include <cmath>

#include "platform/time.h"

namespace {

// The engine's approximate vector equality: closer than 1e-5.
bool nearlyEqual(sw::Vec3 a, sw::Vec3 b) {
  const sw::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

}  // namespace

void GUI_ScrollChildCenter::start() {
  childs.clear();
  if (content)
    for (sw::GameObject* c : content->gameObject()->children()) childs.emplace_back(c);
  // The row stays where the scene put it until the first drag has ended.
  isDraging = true;
}

// Higher cells lie further left: with a width of 100, cell 0 snaps at -50 and cell 2 at -250. With
// 3 cells, index 3 or more gives -300; a negative index or an empty row gives -50.
sw::Vec3 GUI_ScrollChildCenter::GetTargetPosition(int index) const {
  const int n = static_cast<int>(childs.size());
  const float w = cellWidth;
  if (n > 0 && index >= n) return {-w * static_cast<float>(n), 0, 0};
  if (index < 0 || n == 0) return {-w / 2, 0, 0};
  return {-w / 2 - w * static_cast<float>(index), 0, 0};
}

void GUI_ScrollChildCenter::onBeginDrag(const sw::PointerEvent& e) {
  isDraging = true;
  pointerPosition = e.position;
}

void GUI_ScrollChildCenter::onDrag(const sw::PointerEvent& e) {
  if (!isDraging) return;
  const float d = e.position.x - pointerPosition.x;
  if (content) content->gameObject()->transform().translate({d * kDragGain * sw::Time::deltaTime(), 0, 0});
  // This is the pixel step of the last drag event, not a rate per second; its sign gives the
  // direction.
  currentMoveSpeed = d;
  pointerPosition = e.position;
}

void GUI_ScrollChildCenter::onEndDrag(const sw::PointerEvent&) {
  targetPosition = {0, 0, 0};
  // A last step of -4 becomes 4 and takes the branch for a move to the right, while -15 keeps its
  // sign.
  if (std::fabs(currentMoveSpeed) < kSlowMovePixels) currentMoveSpeed = -currentMoveSpeed;
  const float x = content ? content->gameObject()->transform().localPosition().x : 0.f;
  const int n = static_cast<int>(childs.size());
  if (currentMoveSpeed < 0) {
    // The finger last moved left: the first cell at or past the row's place, else the last.
    bool found = false;
    // With cells at -50, -150 and -250 and the row at -120, the search stops at -150.
    for (int i = 0; i < n && !found; ++i) {
      const sw::Vec3 t = GetTargetPosition(i);
      if (t.x <= x) {
        targetPosition = t;
        found = true;
      }
    }
    if (!found && n > 0) targetPosition = GetTargetPosition(n - 1);
  } else {
    // Snap positions fall as i grows, so the last match is the nearest one to the right: a row at
    // -120 goes to -50. A row at 10 matches none and gets cell 0 through the i == 0 test.
    for (int i = 0; i < n; ++i) {
      const sw::Vec3 t = GetTargetPosition(i);
      if (t.x >= x || i == 0) targetPosition = t;
    }
  }
  isDraging = false;
}

void GUI_ScrollChildCenter::lateUpdate() {
  if (isDraging || !content) return;
  sw::Transform& row = content->gameObject()->transform();
  const sw::Vec3 p = row.localPosition();
  if (nearlyEqual(p, targetPosition)) return;
  const float k = sw::Time::deltaTime() * kGlideRate;
  // Each frame covers a share of what is left: at 1/50 s the share is 0.1, so a gap of 100 shrinks
  // to 90, then 81. The height is kept.
  row.setLocalPosition({p.x + (targetPosition.x - p.x) * k, p.y, p.z + (targetPosition.z - p.z) * k});
}

void GUI_ScrollChildCenter::describe(sw::TypeBuilder<GUI_ScrollChildCenter>& t) {
  using G = GUI_ScrollChildCenter;
  t.field("content", &G::content);
  t.field("cellWidth", &G::cellWidth);
  t.field("childs", &G::childs);
  t.field("isDraging", &G::isDraging);
  t.field("pointerPosition", &G::pointerPosition);
  t.field("currentMoveSpeed", &G::currentMoveSpeed);
  t.field("targetPosition", &G::targetPosition);
}
