/*
 * Sends touches to the UI frame by frame and checks the begin, drag and end events a DragRecorder
 * gets and how a ScrollRect moves its content. The fixture puts both on one list that fills the
 * screen, so a single drag reaches the two of them. A test sets touches with touch() and then
 * calls step() to have them handled. Several results depend on that frame count, since deltas and
 * velocity are measured per frame.
 */
#include "ui_world.h"

namespace sw::test {
namespace {

class DragTest : public UiWorld {
 protected:
  DragTest() {
    list = GameObject::create("List");
    scroll = list->addComponent<ScrollRect>();
    recorder = list->addComponent<DragRecorder>();
  }
  // One finger: down at `from`, moved through `path` a frame each, lifted at the last point.
  void swipe(Vec2 from, std::vector<Vec2> path, int finger = 0) {
    touch(finger, from, TouchPhase::Began);
    step();
    for (Vec2 p : path) {
      touch(finger, p, TouchPhase::Moved);
      step();
    }
    // An empty path lifts the finger where it went down, since back() on an empty vector is
    // undefined.
    touch(finger, path.empty() ? from : path.back(), TouchPhase::Ended);
    step();
  }

  GameObject* list;
  ScrollRect* scroll;
  DragRecorder* recorder;
};

TEST_F(DragTest, ADragReachesTheBehaviourWithPointerPositions) {
  swipe({500, 300}, {{502, 300}, {540, 310}, {600, 320}, {600, 320}});
  // 2 px is under the threshold; the move to 540 begins the drag and drags in the same frame;
  // the frame that did not move sends nothing.
  ASSERT_EQ(recorder->events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  // The begin event carries the point that crossed the threshold, while pressPosition keeps the
  // point where the finger went down.
  EXPECT_EQ(recorder->data[0].position, Vec2(540, 310));
  EXPECT_EQ(recorder->data[0].pressPosition, Vec2(500, 300));
  // The delta runs from the previous frame's point, not from the press: 540 - 502 = 38 and 310 -
  // 300 = 10. The next one is 600 - 540 = 60 and 320 - 310 = 10.
  EXPECT_EQ(recorder->data[1].delta, Vec2(38, 10));
  EXPECT_EQ(recorder->data[2].position, Vec2(600, 320));
  EXPECT_EQ(recorder->data[2].delta, Vec2(60, 10));
  EXPECT_EQ(recorder->data[3].position, Vec2(600, 320));
}

TEST_F(DragTest, ATapOrASmallWobbleIsNoDrag) {
  // The farthest point is 3 px across and 2 px down from the press, about 3.6 px, which stays
  // under the threshold.
  swipe({500, 300}, {{503, 302}, {501, 299}});
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(DragTest, ACancelledTouchEndsTheDrag) {
  touch(3, {100, 100}, TouchPhase::Began);
  step();
  touch(3, {200, 100}, TouchPhase::Moved);
  step();
  // The finger is 10 px further on when the touch is cancelled. That gives no extra drag event,
  // but the end event reports the new point.
  touch(3, {210, 100}, TouchPhase::Canceled);
  step();
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "drag", "end"}));
  EXPECT_EQ(recorder->data.back().position, Vec2(210, 100));
}

TEST_F(DragTest, ADisabledHandlerOrAnInactiveObjectGetsNothing) {
  recorder->setEnabled(false);
  touch(0, {500, 300}, TouchPhase::Began);
  step();
  touch(0, {600, 300}, TouchPhase::Moved);
  step();
  EXPECT_TRUE(scroll->dragging());  // the view on the same object still is dragged
  touch(0, {600, 300}, TouchPhase::Ended);
  step();
  EXPECT_TRUE(recorder->events.empty());
  // Enabled again so that only the inactive object can keep the events away.
  recorder->setEnabled(true);
  list->setActive(false);
  swipe({500, 300}, {{600, 300}});
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(DragTest, TheFingerDragsTheViewUnderIt) {
  // Screen 1920 x 1080: centre (960, 540). Left half and right half views.
  auto makeView = [](const char* name, float x) {
    GameObject* o = GameObject::create(name);
    auto* r = o->addComponent<RectTransform>();
    r->setAnchoredPosition({x, 0});
    r->setSizeDelta({960, 1080});
    return o->addComponent<DragRecorder>();
  };
  // Positions count from the screen centre, so Left covers x from 960 - 480 - 480 = 0 to 960 and
  // Right covers 960 to 1920.
  DragRecorder* left = makeView("Left", -480);
  DragRecorder* right = makeView("Right", 480);
  swipe({1500, 500}, {{1400, 500}});
  EXPECT_TRUE(left->events.empty());
  // One move is enough for three events: it begins the drag and drags in the same frame, and the
  // lift ends it.
  EXPECT_EQ(right->events.size(), 3u);
  swipe({300, 500}, {{400, 500}});
  EXPECT_EQ(left->events.size(), 3u);
  // The full-screen list created first lies under both and gets nothing.
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(DragTest, TwoFingersDragTwoViewsAtOnce) {
  GameObject* o = GameObject::create("Right");
  auto* r = o->addComponent<RectTransform>();
  r->setAnchoredPosition({480, 0});
  r->setSizeDelta({960, 1080});
  auto* right = o->addComponent<DragRecorder>();
  touch(0, {1500, 500}, TouchPhase::Began);
  touch(1, {100, 500}, TouchPhase::Began);  // outside Right: the full-screen list
  step();
  // Both fingers move in the same frame, so each drag has to keep its own target and start point.
  touch(0, {1450, 500}, TouchPhase::Moved);
  touch(1, {160, 500}, TouchPhase::Moved);
  step();
  touch(0, {1450, 500}, TouchPhase::Ended);
  touch(1, {160, 500}, TouchPhase::Ended);
  step();
  EXPECT_EQ(right->events, (std::vector<std::string>{"begin", "drag", "end"}));
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "drag", "end"}));
  // The pointer id is the finger's number, which tells the two drags apart.
  EXPECT_EQ(right->data[0].pointerId, 0);
  EXPECT_EQ(recorder->data[0].pointerId, 1);
}

TEST_F(DragTest, TheViewMovesItsContentAndGlidesAfterRelease) {
  auto* content = GameObject::create("Row", list)->addComponent<RectTransform>();
  scroll->setContent(content);
  scroll->setVertical(false);
  touch(0, {500, 300}, TouchPhase::Began);
  step();
  touch(0, {520, 300}, TouchPhase::Moved);  // begins the drag here: no move yet
  step();
  EXPECT_EQ(scroll->contentPosition(), Vec2(0, 0));
  touch(0, {560, 330}, TouchPhase::Moved);
  step();
  // Content follows from the point where the drag began, not from the press: 560 - 520 = 40.
  EXPECT_EQ(scroll->contentPosition(), Vec2(40, 0));  // vertical movement not allowed
  // 40 px in one frame of 1/60 s is 2400 px per second.
  EXPECT_NEAR(scroll->velocity().x, 40 * 60.0f, 1.0f);
  EXPECT_TRUE(scroll->dragging());
  touch(0, {560, 330}, TouchPhase::Ended);
  step();
  EXPECT_FALSE(scroll->dragging());
  // Taken after the release frame, so the next step shows the glide alone: still moving, but
  // slower.
  float before = scroll->contentPosition().x;
  float speed = scroll->velocity().x;
  step();
  EXPECT_GT(scroll->contentPosition().x, before);
  EXPECT_LT(scroll->velocity().x, speed);
  step(600);  // 10 s: the glide has stopped
  // An exact comparison: the glide has to reach zero, not just become very slow, or the content
  // would keep creeping.
  EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
  float rest = scroll->contentPosition().x;
  step();
  EXPECT_EQ(scroll->contentPosition().x, rest);
}

TEST_F(DragTest, WithoutInertiaTheContentStopsAtRelease) {
  auto* content = GameObject::create("Row", list)->addComponent<RectTransform>();
  scroll->setContent(content);
  scroll->setInertia(false);
  swipe({500, 300}, {{520, 300}, {600, 300}});
  Vec2 at = scroll->contentPosition();
  // The first 20 px only begin the drag, so the content moves 600 - 520 = 80.
  EXPECT_EQ(at, Vec2(80, 0));
  step(10);
  EXPECT_EQ(scroll->contentPosition(), at);
}

TEST_F(DragTest, AHandlerDestroyedMidDragIsNotCalledAgain) {
  touch(0, {500, 300}, TouchPhase::Began);
  step();
  touch(0, {600, 300}, TouchPhase::Moved);
  step();
  // The finger is still down, so the drag is under way when its handler goes. From the next step
  // on the fixture's pointers to the list and its components must not be used, which is why no
  // recorded events are checked.
  Component::destroy(list);
  step();
  touch(0, {700, 300}, TouchPhase::Moved);
  step();
  touch(0, {700, 300}, TouchPhase::Ended);
  step();  // under ASan: no call into the freed behaviour
  SUCCEED();
}

}  // namespace
}  // namespace sw::test
