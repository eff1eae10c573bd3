// Opens an SDL window with an OpenGL context, feeds its events to the game or a viewer, and draws
// scene views into it. A frame is pumped, drawn, optionally read back, then presented. Drawing
// also records the view's screen size, which the pointer mapping uses to turn mouse positions into
// the game's pixels. Pushed events join SDL's own queue and so take the same path as real ones.
// The define must come before the GL header, which declares its functions only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include "render3d/desktop_window.h"

#include <GL/glcorearb.h>
#include <SDL2/SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace sw::view {

// The window and its context go with the DesktopWindow; SDL's video and the GL library stay
// loaded for the process (unloading the driver would cut its own allocations loose, and a
// window opened later would load it all again).
struct DesktopWindow::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // The context goes before the window it was made for. Either may still be null, since open() can
  // give up between creating the two.
  ~Sdl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
  }
};

// Left and right modifiers share one name, as do the two enter keys. The rest take SDL's name in
// lower case, so "Up" becomes "up".
std::string gameKeyName(int code) {
  switch (code) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: return "shift";
    case SDLK_LCTRL: case SDLK_RCTRL: return "ctrl";
    case SDLK_LALT: case SDLK_RALT: return "alt";
    case SDLK_RETURN: case SDLK_KP_ENTER: return "return";
    default: break;
  }
  std::string name = SDL_GetKeyName(code);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

namespace {

constexpr const char* kHowToGetADisplay =
    "run it on a desktop, under a virtual display (xvfb-run -a stuntway window ...), or with --offscreen to "
    "play it unseen";

// A variable that is set but empty counts as unset.
bool set(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

}  // namespace

std::string DesktopWindow::noDisplay(bool offscreen) {
  if (offscreen || set("DISPLAY") || set("WAYLAND_DISPLAY")) return "";
  // A driver named by hand is SDL's to judge (open() still refuses one that shows nothing).
  if (set("SDL_VIDEODRIVER")) return "";
  return std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set; ") + kHowToGetADisplay;
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, int width, int height, bool offscreen,
                                                   std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<DesktopWindow> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (std::string why = noDisplay(offscreen); !why.empty()) return fail(why);
  std::unique_ptr<DesktopWindow> w(new DesktopWindow);
  w->sdl_ = std::make_unique<Sdl>();
  // Hints have to be in place before the video subsystem starts, which is when SDL reads them.
  // This one stops SDL from catching interrupt signals and turning them into quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no display: ") + SDL_GetError() + "; " + kHowToGetADisplay);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!offscreen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    // Undoes the start above; otherwise the refused driver would stay current and a later open()
    // would meet it again.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(std::string("no display: SDL could only draw unseen (its ") + driver + " driver); " + kHowToGetADisplay);
  }
  if (SDL_GL_LoadLibrary(nullptr) != 0) return fail(std::string("no OpenGL library for a window: ") + SDL_GetError());
  // SDL uses these when it picks the window's pixel format and creates the context, so they are
  // set before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  w->sdl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->sdl_->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  w->sdl_->context = SDL_GL_CreateContext(w->sdl_->window);
  if (!w->sdl_->context) return fail(std::string("no OpenGL 3.3 for the window: ") + SDL_GetError());
  // SDL's offscreen driver takes a swap interval but never waits: its frames are paced by the
  // program, as where there is no vsync.
  w->vsync_ = SDL_GL_SetSwapInterval(1) == 0 && !offscreen;
  // Runs after the context exists, because creating it also makes it current for the renderer's GL
  // calls. init() gets `error` directly, so the reason is not set here.
  if (!w->renderer_.init(error)) return nullptr;
  return w;
}

// Defined here because the unique_ptr needs Sdl to be complete. Members are destroyed in reverse
// order of declaration, so the renderer goes while the context still exists.
DesktopWindow::~DesktopWindow() = default;

int DesktopWindow::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  return w;
}

int DesktopWindow::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  return h;
}

// Goes from window points to drawable pixels, then to the screen of the view last drawn (1920 x
// 1080 before the first draw). For a window of 1280 x 720 points with 2560 x 1440 pixels the scale
// is 2, so a click at (100, 50) reaches fitScreen's mapping as (200, 100).
Vec2 DesktopWindow::toScreen(int x, int y) const {
  // Mouse positions are in window points; the drawable may have more pixels (a HiDPI screen).
  int ww = 0, wh = 0;
  SDL_GetWindowSize(sdl_->window, &ww, &wh);
  const int dw = width(), dh = height();
  // A window size of zero falls back to a scale of 1 instead of dividing by it.
  const float sx = ww > 0 ? float(dw) / ww : 1, sy = wh > 0 ? float(dh) / wh : 1;
  return fitScreen(screenWidth_, screenHeight_, dw, dh).toScreen(x * sx, y * sy, dh);
}

// Empties the whole queue even after a quit event: that only clears the result, and the events
// behind it are still delivered.
bool DesktopWindow::pumpEvents(HostInput& input) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // The system's auto-repeat is dropped, so a held key gives one down and one up.
        if (e.key.repeat) break;
        if (std::string name = gameKeyName(e.key.keysym.sym); !name.empty()) input.key(name, e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) input.pointerDown(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) input.pointerUp(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION: input.pointerMove(toScreen(e.motion.x, e.motion.y)); break;
      case SDL_WINDOWEVENT:
        // Keys and the finger are let go when the window loses the focus: their ups go elsewhere.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Sent whether or not each key is down. The names must match those gameKeyName() gives,
          // or a held key would not be let go.
          for (const char* k : {"up", "down", "left", "right", "w", "a", "s", "d", "space", "shift"}) input.key(k, false);
          if (input.pointerHeld()) input.pointerUp(toScreen(e.window.data1, e.window.data2));
        }
        break;
      default: break;
    }
  }
  return open;
}

// Takes from the same SDL queue as the HostInput overload, so an event handled by one never
// reaches the other. Its focus-loss list differs: q and e are in it, space is not.
bool DesktopWindow::pumpEvents(ViewerControls& controls) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        if (std::string name = gameKeyName(e.key.keysym.sym); !name.empty()) controls.key(name, e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) controls.pointerDown(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) controls.pointerUp(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION: controls.pointerMove(toScreen(e.motion.x, e.motion.y)); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          for (const char* k : {"w", "a", "s", "d", "q", "e", "up", "down", "left", "right", "shift"}) controls.key(k, false);
        break;
      default: break;
    }
  }
  return open;
}

// Keeps the view's screen size for toScreen(), so clicks are mapped against the picture last
// drawn. The drawable size is asked for each time, which makes a resize take effect at the next
// draw.
void DesktopWindow::draw(const SceneView& view) {
  screenWidth_ = view.screenWidth;
  screenHeight_ = view.screenHeight;
  // Framebuffer 0 is the window's own; binding it keeps the view from landing in another target
  // left bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_.draw(view, width(), height());
}

pic::Image DesktopWindow::readBack() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // After a swap the back buffer's content is undefined, so the pixels have to be taken before
  // present().
  glReadBuffer(GL_BACK);
  return readPixels(width(), height());
}

// The zeroed event leaves the repeat flag at 0, so pumpEvents() does not discard it as an
// auto-repeat. The result is also false when SDL does not queue the event.
bool DesktopWindow::pushKey(const std::string& name, bool down) {
  const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
  if (code == SDLK_UNKNOWN) return false;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.windowID = SDL_GetWindowID(sdl_->window);
  e.key.keysym.sym = code;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  return SDL_PushEvent(&e) == 1;
}

// Coordinates are window points, as in real mouse events, because toScreen() scales them when the
// event is pumped. Down and Up stand for the left button, the only one pumpEvents() passes on.
bool DesktopWindow::pushMouse(int x, int y, MouseAction action) {
  SDL_Event e{};
  if (action == MouseAction::Move) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(sdl_->window);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_GetMouseState(nullptr, nullptr);
  } else {
    e.type = action == MouseAction::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(sdl_->window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = action == MouseAction::Down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return SDL_PushEvent(&e) == 1;
}

void DesktopWindow::present() { SDL_GL_SwapWindow(sdl_->window); }

}  // namespace sw::view
