#pragma once
// A recorded session for `stuntway window --events FILE`: what a user does, frame by frame.
// One event a line, `#` starts a comment:
//   FRAME key NAME down|up          a key by SDL's name: Up, W, Space, Escape, R...
//   FRAME mouse X Y down|up|move    the left mouse button, in window points from the top-left
//   FRAME screenshot FILE.png       the window's picture as that frame was drawn
// Events of frame N reach the window before frame N runs (frames count from 0).
#include <string>
#include <vector>

struct WindowEvent {
  enum class Kind { Key, Mouse, Screenshot } kind = Kind::Key;
  long frame = 0;
  std::string name;  // key name or picture file
  bool down = false;
  int x = 0, y = 0;
  enum class Mouse { Down, Up, Move } mouse = Mouse::Down;
};

// The events in frame order; false with "FILE:LINE: what is wrong" in `error`.
bool readWindowEvents(const std::string& path, std::vector<WindowEvent>& out, std::string* error);
