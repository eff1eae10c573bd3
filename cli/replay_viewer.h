#pragma once
// `stuntway window --replay FILE`: a replay re-simulated in the window, watched with pause,
// one frame at a time, slow motion, fast forward and a free camera (render3d/viewer_controls.h
// has the keys). The replay's inputs are its own: the keys and the mouse only steer the viewer.
// At the replay's end the last frame stays until the window is closed.
#include <string>
#include <vector>

#include "window_events.h"

struct ReplayViewing {
  std::string replay, content, program;
  int width = 1280, height = 720;
  bool offscreen = false, fixedStep = false;
  long frames = 0;  // the window closes after this many (0: when it is closed)
  const std::vector<WindowEvent>* events = nullptr;
};

// The exit code; messages go to standard error after `name`: 2 for a replay that is refused
// (another program or content, not a replay), 1 when no window can be shown.
int viewReplay(const ReplayViewing& how, const std::string& name);
