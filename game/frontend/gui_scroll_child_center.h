#pragma once
// A horizontal row of equally wide cells that follows a dragging finger and, once the finger
// lifts, glides to the neighbouring cell in the direction of the last movement (back the other
// way after a slow one). Sits on the object that takes the drags; `content` is the moving row.
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"

class GUI_ScrollChildCenter final : public sw::Behaviour, public sw::DragHandler {
 public:
  static constexpr float kDragGain = 40.f;       // row units per pixel per second of drag
  static constexpr float kSlowMovePixels = 10.f;  // a last movement below this snaps back
  static constexpr float kGlideRate = 5.f;       // 1/s

  sw::Ref<sw::RectTransform> content;
  float cellWidth = 100.f;  // the row's cell width, in the row's local units: the snap spacing
  std::vector<sw::Ref<sw::GameObject>> childs;
  bool isDraging = false;
  sw::Vec2 pointerPosition{0, 0};
  float currentMoveSpeed = 0;
  sw::Vec3 targetPosition{0, 0, 0};

  void start() override;
  void lateUpdate() override;
  void onBeginDrag(const sw::PointerEvent& e) override;
  void onDrag(const sw::PointerEvent& e) override;
  void onEndDrag(const sw::PointerEvent& e) override;

  // The row's local position that puts cell `index` at the snap position.
  sw::Vec3 GetTargetPosition(int index) const;

  static void describe(sw::TypeBuilder<GUI_ScrollChildCenter>& t);
};
