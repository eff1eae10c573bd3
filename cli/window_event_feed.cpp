/*
 * Feeds recorded events to the window through a cursor that only moves forward, so each accepted
 * event is handed over once and a call catches up on all frames up to its own.
 */
#include "window_event_feed.h"

#include "render3d/desktop_window.h"

bool WindowEventFeed::play(long frame, sw::view::DesktopWindow& window, std::vector<std::string>& shots,
                           std::string& unknownKey) {
  using Action = sw::view::DesktopWindow::MouseAction;
  for (; events_ != nullptr && next_ < events_->size() && (*events_)[next_].frame <= frame; ++next_) {
    const WindowEvent& e = (*events_)[next_];
    if (e.kind == WindowEvent::Kind::Key && !window.pushKey(e.name, e.down)) {
      unknownKey = e.name;
      // The cursor stays on this event, so a further call would try the same key again.
      return false;
    }
    if (e.kind == WindowEvent::Kind::Mouse)
      window.pushMouse(e.x, e.y,
                       e.mouse == WindowEvent::Mouse::Down ? Action::Down
                       : e.mouse == WindowEvent::Mouse::Up ? Action::Up
                                                           : Action::Move);
    if (e.kind == WindowEvent::Kind::Screenshot) shots.push_back(e.name);
  }
  return true;
}
