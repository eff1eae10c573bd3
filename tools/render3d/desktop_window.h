#pragma once
// The desktop window (SDL2, OpenGL 3.3 core): draws scene views and hands the keyboard and mouse
// to a HostInput. Arrows, WASD, space, R and the other keys go to the game by their names;
// the mouse is one finger. Keys held when the window loses the focus are let go.
#include <memory>
#include <string>

#include "pictures/image.h"
#include "render3d/gl_renderer.h"
#include "render3d/host_input.h"
#include "render3d/scene_view.h"
#include "render3d/viewer_controls.h"

namespace sw::view {

// The game's name of an SDL key ("up", "a", "space", "escape", "shift"...), empty for none.
std::string gameKeyName(int sdlKeycode);

class DesktopWindow {
 public:
  // Why no window can be shown ("" when one can): no display named in the environment. With
  // `offscreen` the window is drawn unseen (SDL's offscreen driver) and needs none.
  static std::string noDisplay(bool offscreen);
  // Null, with the reason, when there is no display or no GL 3.3 for a window. SDL's own
  // fallbacks to drivers that show nothing (offscreen, dummy) count as no display unless
  // `offscreen` asks for one. SDL leaves the interrupt signals to the program.
  static std::unique_ptr<DesktopWindow> open(const std::string& title, int width, int height, bool offscreen,
                                             std::string* error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Handles the waiting events; false once the window was closed.
  bool pumpEvents(HostInput& input);
  // The same for a viewer that takes no part in the game: keys by the game's names, the left
  // mouse button and the pointer in the game's screen pixels.
  bool pumpEvents(ViewerControls& controls);
  // Draws the view into the back buffer (shown by present()).
  void draw(const SceneView& view);
  // The back buffer as drawn, top row first: call between draw() and present().
  pic::Image readBack() const;
  void present();

  // Puts a key or mouse event in the window's queue as if the user had made it (by SDL's key
  // name, "Up", "W", "Space", "Escape"; the mouse in window points from the top-left): what a
  // recorded session and the tests give. False for a key name SDL does not know.
  bool pushKey(const std::string& name, bool down);
  enum class MouseAction { Down, Up, Move };
  bool pushMouse(int x, int y, MouseAction action);
  // The drawable size in pixels.
  int width() const;
  int height() const;
  const std::string& warning() const { return renderer_.warning(); }
  // Whether buffer swaps wait for the display's refresh.
  bool vsync() const { return vsync_; }

 private:
  DesktopWindow() = default;
  Vec2 toScreen(int x, int y) const;

  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  GlRenderer renderer_;
  int screenWidth_ = 1920, screenHeight_ = 1080;
  bool vsync_ = false;
};

}  // namespace sw::view
