// The snap-to-centre list: where a release glides the row for the direction and speed of the
// last movement, past both ends and with no cells; the row stays put until the first drag ends;
// and the garage's vehicle strip under a real finger.
#include <cmath>

#include <gtest/gtest.h>

#include "frontend/gui_scroll_child_center.h"
#include "support/game_fixture.h"

namespace {

constexpr float kCell = 100;

class SnapList : public sw::test::EngineTest {
 protected:
  // A list of `cells` cells of width 100 after its first frame.
  void build(int cells) {
    sw::GameObject* view = sw::GameObject::create("List");
    view->addComponent<sw::RectTransform>();
    sw::GameObject* row = sw::GameObject::create("Row", view);
    rowRect_ = row->addComponent<sw::RectTransform>();
    for (int i = 0; i < cells; ++i) sw::GameObject::create("Cell_" + std::to_string(i), row);
    list_ = view->addComponent<GUI_ScrollChildCenter>();
    list_->content = rowRect_;
    list_->cellWidth = kCell;
    frames(1);
  }
  sw::Transform& row() { return rowRect_->gameObject()->transform(); }
  // A drag whose last event moved `lastMove` pixels, released with the row at `x`.
  void release(float x, float lastMove) {
    list_->onBeginDrag({.position = {500, 300}});
    row().setLocalPosition({x, 7, 0});
    list_->currentMoveSpeed = lastMove;
    list_->onEndDrag({.position = {500 + lastMove, 300}});
  }

  GUI_ScrollChildCenter* list_ = nullptr;
  sw::RectTransform* rowRect_ = nullptr;
};

TEST_F(SnapList, AReleaseGlidesToTheCellInTheDirectionOfTheLastMovement) {
  build(5);  // snap points -50, -150, -250, -350, -450
  struct Case {
    const char* what;
    float x, lastMove, target;
  };
  for (Case c : {Case{"quick swipe left between 2 and 3", -300, -30, -350},
                 {"quick swipe right between 2 and 3", -300, 30, -250},
                 {"slow last movement left snaps back", -300, -9.9f, -250},
                 {"slow last movement right snaps forward", -300, 9.9f, -350},
                 {"no last movement counts as right", -300, 0, -250},
                 {"left past the last cell", -620, -40, -450},
                 {"right past the first cell", 120, 40, -50},
                 {"left onto a snap point keeps it", -250, -40, -250}}) {
    SCOPED_TRACE(c.what);
    release(c.x, c.lastMove);
    EXPECT_FALSE(list_->isDraging);
    EXPECT_FLOAT_EQ(list_->targetPosition.x, c.target);
    frames(300);
    EXPECT_NEAR(row().localPosition().x, c.target, 0.01f);
    EXPECT_FLOAT_EQ(row().localPosition().y, 7) << "the glide never moves y";
  }
}

TEST_F(SnapList, TheRowFollowsTheFingerAndGlidesAtRateFive) {
  build(5);
  list_->onBeginDrag({.position = {500, 300}});
  list_->onDrag({.position = {470, 300}});
  const float dt = 1.0f / 60;
  EXPECT_NEAR(row().localPosition().x, -30 * 40 * dt, 1e-4) << "40 x pixels x frame time";
  EXPECT_FLOAT_EQ(list_->currentMoveSpeed, -30);
  list_->onEndDrag({.position = {470, 300}});
  const float x0 = row().localPosition().x, target = list_->targetPosition.x;
  frames(1);
  EXPECT_NEAR(row().localPosition().x, x0 + (target - x0) * dt * 5, 1e-4);
}

TEST_F(SnapList, TheRowStaysWhereTheSceneSetItUntilTheFirstDragEnds) {
  build(5);
  row().setLocalPosition({-123, 0, 0});
  EXPECT_TRUE(list_->isDraging);
  frames(60);
  EXPECT_FLOAT_EQ(row().localPosition().x, -123);
}

TEST_F(SnapList, WithNoCellsAReleaseGlidesTheRowToTheOrigin) {
  build(0);
  release(-300, -30);
  EXPECT_EQ(list_->targetPosition, (sw::Vec3{0, 0, 0}));
  frames(300);
  EXPECT_NEAR(row().localPosition().x, 0, 0.01f);
  EXPECT_EQ(list_->GetTargetPosition(3), (sw::Vec3{-kCell / 2, 0, 0}));
}

TEST_F(SnapList, SnapPointsPastTheEndsAndBeforeTheFirstCell) {
  build(4);
  EXPECT_EQ(list_->GetTargetPosition(0), (sw::Vec3{-50, 0, 0}));
  EXPECT_EQ(list_->GetTargetPosition(3), (sw::Vec3{-350, 0, 0}));
  EXPECT_EQ(list_->GetTargetPosition(4), (sw::Vec3{-400, 0, 0}));
  EXPECT_EQ(list_->GetTargetPosition(-1), (sw::Vec3{-50, 0, 0}));
}

}  // namespace
