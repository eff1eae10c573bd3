/*
 * Reads a recorded session from text into a list of events ordered by frame. Each line loses its
 * comment, is split at white space and is matched by its keyword and word count; the first
 * malformed line stops the read. Events are appended to `out` as they are parsed, so after a
 * failure it may hold the earlier lines.
 */
#include "window_events.h"

#include <algorithm>
#include <fstream>
#include <sstream>

bool readWindowEvents(const std::string& path, std::vector<WindowEvent>& out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Cuts at the first `#` anywhere, so names and file paths cannot contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    auto bad = [&](const std::string& why) {
      if (error) *error = path + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    WindowEvent e;
    std::size_t used = 0;
    try {
      e.frame = std::stol(w[0], &used);
    } catch (...) {
      used = 0;
    }
    // "12a" parses as 12 but uses 2 of 3 characters, so it is refused; a failed parse leaves 0,
    // which no word's length equals.
    if (used != w[0].size() || e.frame < 0) return bad("a line starts with a frame number, 0 or more");
    if (w.size() == 4 && w[1] == "key" && (w[3] == "down" || w[3] == "up")) {
      e.kind = WindowEvent::Kind::Key;
      e.name = w[2];
      e.down = w[3] == "down";
    } else if (w.size() == 5 && w[1] == "mouse" && (w[4] == "down" || w[4] == "up" || w[4] == "move")) {
      e.kind = WindowEvent::Kind::Mouse;
      try {
        e.x = std::stoi(w[2]);
        e.y = std::stoi(w[3]);
      } catch (...) {
        return bad("mouse X Y takes whole numbers");
      }
      e.mouse = w[4] == "down" ? WindowEvent::Mouse::Down : w[4] == "up" ? WindowEvent::Mouse::Up : WindowEvent::Mouse::Move;
    } else if (w.size() == 3 && w[1] == "screenshot") {
      e.kind = WindowEvent::Kind::Screenshot;
      e.name = w[2];
    } else {
      return bad("expected FRAME key NAME down|up, FRAME mouse X Y down|up|move or FRAME screenshot FILE");
    }
    out.push_back(std::move(e));
  }
  // Stable, so a key's down and up on the same frame keep their order in the file.
  std::stable_sort(out.begin(), out.end(), [](const WindowEvent& a, const WindowEvent& b) { return a.frame < b.frame; });
  return true;
}
