// Builds an OpenGL 3.3 core context with no window or EGL surface, draws into a 4-sample
// framebuffer and hands the result back as an image. create() goes from EGL display to context to
// framebuffers, and an early return destroys the half-built object, so both destructors cope with
// a partial setup. Callers draw between bind() and read(), on the thread where the context is
// current.
#define GL_GLEXT_PROTOTYPES 1
#include "render3d/offscreen.h"

#include "render3d/gl_renderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>

#include <cstring>

namespace sw::view {

struct OffscreenGl::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  // The display stays initialised for the process: terminating it unloads Mesa's driver, which
  // a later picture would load again (and the driver's own allocations would be cut loose).
  ~Egl() {
    // No display means eglInitialize never succeeded, so there is nothing to release.
    if (display == EGL_NO_DISPLAY) return;
    // Unbinding comes first: EGL only marks a context that is still current for deletion.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglReleaseThread();
  }
};

namespace {

// Call it straight after the failing EGL call: eglGetError reports the latest call on this thread
// and resets the code. A code of 0x3001 becomes "(EGL error 0x3001)".
std::string eglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", eglGetError());
  return std::string(what) + " failed (EGL error " + code + ")";
}

constexpr int kSamples = 4;

}  // namespace

std::unique_ptr<OffscreenGl> OffscreenGl::create(int width, int height, std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<OffscreenGl> {
    if (error) *error = "no offscreen OpenGL: " + why;
    return nullptr;
  };
  // Asking with no display yields the client extensions, or null where EGL cannot list them.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
    return fail("EGL lacks the surfaceless platform (EGL_MESA_platform_surfaceless); install Mesa's EGL (libegl-mesa0)");
  auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getDisplay) return fail("EGL has no eglGetPlatformDisplayEXT");
  std::unique_ptr<OffscreenGl> gl(new OffscreenGl);
  gl->egl_ = std::make_unique<Egl>();
  Egl& e = *gl->egl_;
  e.display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (e.display == EGL_NO_DISPLAY) return fail(eglError("eglGetPlatformDisplayEXT"));
  EGLint major = 0, minor = 0;
  if (!eglInitialize(e.display, &major, &minor)) {
    // Forgetting the display keeps ~Egl from making calls on one that was not initialised.
    e.display = EGL_NO_DISPLAY;
    return fail(eglError("eglInitialize"));
  }
  // The bound API is per thread and starts as OpenGL ES, which has no core profile to ask for.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail(eglError("eglBindAPI(OpenGL)"));
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // No config is needed, as the pixel formats come from the renderbuffers below.
  e.context = eglCreateContext(e.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (e.context == EGL_NO_CONTEXT) return fail(eglError("eglCreateContext (OpenGL 3.3 core)"));
  if (!eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, e.context)) return fail(eglError("eglMakeCurrent"));

  gl->width_ = width;
  gl->height_ = height;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width > maxSize || height > maxSize) return fail("the picture is larger than the driver's " + std::to_string(maxSize) + " px");
  // Drawn with 4 samples a pixel, then resolved into a plain picture for reading.
  glGenRenderbuffers(1, &gl->colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, gl->colour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &gl->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, gl->depth_);
  // Depth needs the same sample count as colour, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &gl->fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl->depth_);
  // A zero width or height also ends here, since an empty attachment is incomplete.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return fail("the picture's framebuffer is incomplete");
  glGenRenderbuffers(1, &gl->resolveColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, gl->resolveColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &gl->resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, gl->resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->resolveColour_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return fail("the picture's framebuffer is incomplete");
  gl->bind();
  return gl;
}

// Runs before egl_ is destroyed, so the context still exists while its objects are deleted.
OffscreenGl::~OffscreenGl() {
  if (egl_ && egl_->context != EGL_NO_CONTEXT) {
    GLuint rbs[] = {colour_, depth_, resolveColour_};
    glDeleteRenderbuffers(3, rbs);
    GLuint fbs[] = {fbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbs);
  }
}

void OffscreenGl::bind() { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

// Multisampled pixels can't be read directly, so a same-size blit averages them into the plain
// framebuffer first. The drawing framebuffer is bound again at the end, so drawing can go on.
pic::Image OffscreenGl::read() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  pic::Image img = readPixels(width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return img;
}

}  // namespace sw::view
