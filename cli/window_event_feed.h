#pragma once
// Hands a recorded session's events to the window as their frames come: the window and the
// replay viewer play `--events` files the same way.
#include <cstddef>
#include <string>
#include <vector>

#include "window_events.h"

namespace sw::view {
class DesktopWindow;
}

class WindowEventFeed {
 public:
  explicit WindowEventFeed(const std::vector<WindowEvent>* events) : events_(events) {}

  // Gives the window every event due by `frame`; the screenshots they ask for go in `shots`.
  // False, with the key's name in `unknownKey`, for a key the window does not know.
  bool play(long frame, sw::view::DesktopWindow& window, std::vector<std::string>& shots, std::string& unknownKey);

 private:
  const std::vector<WindowEvent>* events_;
  std::size_t next_ = 0;
};
