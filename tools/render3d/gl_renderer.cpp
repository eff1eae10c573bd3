// Draws a SceneView with OpenGL: first the lit, fogged solids under a depth test, then a flat pass
// of rectangles, sprites and texts, each painted over the ones before. init() must succeed, with a
// GL context current, before draw() is called. The flat pass works in the view's own screen units,
// origin at the bottom left, and fitScreen maps them onto the window. The helpers of Impl share
// GL's bound state: drawWorld leaves its own program and vertex array behind, so beginFlat has to
// run before the next flat item, and `current` has to name the bound program.
#define GL_GLEXT_PROTOTYPES 1
#include "render3d/gl_renderer.h"

#include <GL/glcorearb.h>
#include <cairo.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render3d/sprite_atlas.h"
#include "render3d/text_fit.h"

namespace sw::view {

Letterbox fitScreen(int screenWidth, int screenHeight, int width, int height) {
  Letterbox b;
  if (screenWidth <= 0 || screenHeight <= 0 || width <= 0 || height <= 0) return b;
  // The tighter axis decides, and the rest becomes bars. A 1920x1080 screen in a 1024x768 window
  // gets min(0.533, 0.711) = 0.533, so 1024x576 with 96 pixels above and below.
  b.scale = std::min(float(width) / screenWidth, float(height) / screenHeight);
  // At least one pixel, so that an extreme shape does not round to an empty viewport.
  b.width = std::max(1, int(std::lround(screenWidth * b.scale)));
  b.height = std::max(1, int(std::lround(screenHeight * b.scale)));
  b.x = (width - b.width) / 2;
  b.y = (height - b.height) / 2;
  return b;
}

pic::Image readPixels(int width, int height) {
  std::vector<std::uint32_t> rows(std::size_t(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // BGRA as 8_8_8_8_REV words is cairo's ARGB32.
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  pic::Image img(width, height);
  cairo_surface_flush(img.surface());
  unsigned char* data = cairo_image_surface_get_data(img.surface());
  const int stride = cairo_image_surface_get_stride(img.surface());
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
    const std::uint32_t* in = rows.data() + std::size_t(height - 1 - y) * width;  // GL's rows go up
    // Alpha is forced to opaque: blending leaves other values in the frame's alpha, and cairo
    // would take them as transparency.
    for (int x = 0; x < width; ++x) out[x] = in[x] | 0xff000000u;
  }
  cairo_surface_mark_dirty(img.surface());
  return img;
}

namespace {

// The world position is passed on because fog is measured from the eye per pixel, and the normal
// goes through a matrix of its own (see drawSolids).
const char* kSolidVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aShade;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vWorld;
out float vShade;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormal * aNormal;
  vShade = aShade;
  gl_Position = uViewProj * w;
})";

// Light is 0.45 in shade, up to 0.55 more towards the sun and a little for facing up: flat ground
// under drawWorld's sun gets 0.45 + 0.55 * 0.85 + 0.08, about 1. Fog stops at 85 percent sky, so
// the farthest solids still show faintly. Between 150 and 900 units, a point at 525 is half way
// and takes 42.5 percent of the sky.
const char* kSolidFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in float vShade;
uniform vec4 uColor;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uEye;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  float light = 0.45 + 0.55 * max(dot(n, uSun), 0.0) + 0.08 * max(n.y, 0.0);
  vec3 c = uColor.rgb * light * vShade;
  float fog = clamp((distance(vWorld, uEye) - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0);
  oColor = vec4(mix(c, uSky, fog * 0.85), uColor.a);
})";

// Places the unit quad by uRect and maps screen units to clip space with y upwards: on a 1920x1080
// screen the point (960, 270) lands at (0, -0.5).
const char* kFlatVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec4 uRect;  // x, y, width, height in screen pixels
uniform vec4 uUv;    // the texture's part drawn: left, top, width, height (0..1)
uniform vec2 uScreen;
out vec2 vUv;    // where on the texture (flat quads, texts)
out vec2 vQuad;  // where on the quad, 0..1 (sliced sprites)
void main() {
  vec2 p = uRect.xy + aPos * uRect.zw;
  vUv = uUv.xy + aUv * uUv.zw;
  vQuad = aUv;
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// Flat colour: dimmers, plain rectangles, the movie's card. No texture is read, so a quad over
// the whole screen costs a software renderer no sampling (a branch around a texture read would
// still sample every pixel there).
const char* kFlatFs = R"(#version 330 core
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; })";

// Texts: their colour through the alpha of their rendered lines.
const char* kTextFs = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vec4(uColor.rgb, uColor.a * texture(uTexture, vUv).a); })";

// Sprites, in a program of their own so that flat quads and texts pay nothing for them.
const char* kSpriteFs = R"(#version 330 core
in vec2 vUv;
in vec2 vQuad;
uniform vec4 uColor;
uniform sampler2D uTexture;
// 2: the texture's colours; 3: the same, the cell sliced in nine so its corners keep their size
uniform int uTextured;
uniform vec4 uRect;
uniform vec4 uUv;
uniform vec3 uSlice;  // the corners' size on screen (x, y pixels), the cell's inset (share of the cell)
out vec4 oColor;
float slice(float q, float size, float corner, float inset) {
  float p = q * size;
  if (p < corner) return p / corner * inset;
  if (p > size - corner) return 1.0 - (size - p) / corner * inset;
  return inset + (p - corner) / max(size - 2.0 * corner, 1e-3) * (1.0 - 2.0 * inset);
}
void main() {
  vec2 uv = vUv;
  if (uTextured == 3)
    uv = uUv.xy + vec2(slice(vQuad.x, uRect.z, uSlice.x, uSlice.z), slice(vQuad.y, uRect.w, uSlice.y, uSlice.z)) * uUv.zw;
  oColor = uColor * texture(uTexture, uv);
})";

// Returns 0 on failure, which GL does not use as a shader's name, with the driver's log in `error`
// if the caller gave one.
GLuint compile(GLenum kind, const char* source, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("the graphics driver refused a shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* vs, const char* fs, std::string* error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting here only marks the shaders: while attached they live on, and they go together with
  // the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) *error = "the graphics driver could not link a shader program";
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// The fields match attributes 0, 1 and 2 of the solid vertex shader. The shade multiplies the lit
// colour and may exceed 1 to brighten it.
struct Vertex {
  Vec3 pos, normal;
  float shade;
};

struct Mesh {
  GLuint vao = 0, vbo = 0;
  GLsizei count = 0;
  void upload(const std::vector<Vertex>& v) {
    // The names are made once, so a second upload replaces the data in the same buffer. The vertex
    // array remembers the attribute layout, and drawing needs only to bind it.
    if (!vao) glGenVertexArrays(1, &vao), glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, shade)));
    count = GLsizei(v.size());
  }
  void release() {
    if (vao) glDeleteVertexArrays(1, &vao), glDeleteBuffers(1, &vbo);
    vao = vbo = 0;
  }
};

// The corners must go round the edge in order, as the two triangles share the diagonal from a to
// c.
void quad(std::vector<Vertex>& v, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, float shade) {
  for (Vec3 p : {a, b, c, a, c, d}) v.push_back({p, n, shade});
}

// Sides of length 1 about the origin, so the scale in a solid's model matrix is the box's size.
// Corners are not shared between faces, since each face needs its own flat normal.
std::vector<Vertex> unitBox() {
  std::vector<Vertex> v;
  const float h = 0.5f;
  quad(v, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0}, 1);
  quad(v, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0}, 1);
  quad(v, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0}, 1);
  quad(v, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0}, 1);
  quad(v, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1}, 1);
  quad(v, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1}, 1);
  return v;
}

// A wheel: a cylinder about x, radius 1 and width 1, its tread in light and dark sectors and a
// lighter hub, so that its turning shows.
std::vector<Vertex> unitWheel() {
  std::vector<Vertex> v;
  const int n = 16;
  for (int i = 0; i < n; ++i) {
    const float a0 = 2 * float(M_PI) * i / n, a1 = 2 * float(M_PI) * (i + 1) / n;
    const Vec3 p0{0, std::cos(a0), std::sin(a0)}, p1{0, std::cos(a1), std::sin(a1)};
    // The facet's own middle direction, which lights each sector as a flat strip.
    const Vec3 mid = glm::normalize(p0 + p1);
    const float tread = (i % 2) ? 1.0f : 1.6f;
    quad(v, p0 + Vec3(-0.5f, 0, 0), p1 + Vec3(-0.5f, 0, 0), p1 + Vec3(0.5f, 0, 0), p0 + Vec3(0.5f, 0, 0), mid, tread);
    for (float side : {-0.5f, 0.5f}) {
      // Sectors 0 to 3 and 8 to 11 of the 16 get the brighter shade: two opposite quarters, which
      // make the turning visible from the side.
      const float hub = (i < n / 4 || (i >= n / 2 && i < 3 * n / 4)) ? 3.5f : 2.0f;
      for (Vec3 p : {Vec3(side, 0, 0), p0 + Vec3(side, 0, 0), p1 + Vec3(side, 0, 0)})
        v.push_back({p, {side * 2, 0, 0}, hub});
    }
  }
  return v;
}

// Turns a plain triangle list into flat-shaded vertices. The normals are pointed away from the
// mean of all corners, which gives the outside for convex shapes; one or two corners left over at
// the end are dropped.
std::vector<Vertex> hullVertices(const std::vector<Vec3>& tris) {
  std::vector<Vertex> v;
  v.reserve(tris.size());
  Vec3 centre{0, 0, 0};
  for (const Vec3& p : tris) centre += p / float(tris.size());
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec3 n = glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
    // A triangle without area has no direction to normalize, which would give NaN, so it gets an
    // upward normal.
    n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
    if (glm::dot(n, tris[i] - centre) < 0) n = -n;  // outwards, whichever way the face winds
    for (int k = 0; k < 3; ++k) v.push_back({tris[i + k], n, 1});
  }
  return v;
}

// A program of the flat pass and its uniforms.
struct FlatProgram {
  GLuint id = 0;
  GLint rect = -1, uv = -1, color = -1, mode = -1, slice = -1, screen = -1, texture = -1;
  // A uniform that a program lacks is found as -1, and GL ignores values set there. That lets the
  // three flat programs share this struct and the same setup code, though only the sprite shader
  // has uSlice.
  void locate() {
    rect = glGetUniformLocation(id, "uRect");
    uv = glGetUniformLocation(id, "uUv");
    color = glGetUniformLocation(id, "uColor");
    mode = glGetUniformLocation(id, "uTextured");
    slice = glGetUniformLocation(id, "uSlice");
    screen = glGetUniformLocation(id, "uScreen");
    texture = glGetUniformLocation(id, "uTexture");
  }
};

// The size is in render pixels, not screen units; lastUsed is the frame number that eviction in
// text() goes by.
struct TextTexture {
  GLuint texture = 0;
  int width = 0, height = 0;
  long lastUsed = 0;
};

}  // namespace

struct GlRenderer::Impl {
  GLuint solid = 0, flat = 0;
  // Uniform locations, looked up once.
  GLint uModel = -1, uNormal = -1, uColor = -1, uViewProj = -1;
  FlatProgram flatProgram, textProgram, spriteProgram;
  // Kept in step by use() and beginFlat(); drawWorld binds its program directly, past this
  // pointer.
  FlatProgram* current = &flatProgram;
  GLuint sprites = 0;  // the sprite sheet
  float sheetWidth = 1, sheetHeight = 1;
  Mesh box, wheel, quadMesh;
  std::unordered_map<const std::vector<Vec3>*, Mesh> hulls;
  Fonts fonts;
  // By text, asked pixel size and box (render pixels): the text as laid out and drawn.
  std::map<std::tuple<std::string, int, int, int>, TextTexture> texts;
  long frame = 0;

  // These are GL calls, so the context that made the objects must still be current when the
  // renderer is destroyed.
  ~Impl() {
    if (sprites) glDeleteTextures(1, &sprites);
    for (auto& [k, t] : texts) glDeleteTextures(1, &t.texture);
    for (auto& [k, m] : hulls) m.release();
    box.release();
    wheel.release();
    quadMesh.release();
    if (solid) glDeleteProgram(solid);
    // flatProgram.id is this same program, so it must not be deleted again.
    if (flat) glDeleteProgram(flat);
    if (spriteProgram.id) glDeleteProgram(spriteProgram.id);
    if (textProgram.id) glDeleteProgram(textProgram.id);
  }

  // Returns the cached texture or renders it now; null if there are no fonts or a step fails, and
  // as failures are not cached, the next call tries again. The pointer is into the map and good
  // only until a later call evicts the entry, so use it at once.
  const TextTexture* text(const std::string& s, int pixels, int boxWidth, int boxHeight) {
    auto key = std::make_tuple(s, pixels, boxWidth, boxHeight);
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.lastUsed = frame;
      return &it->second;
    }
    if (!fonts.ok()) return nullptr;
    // Wrapped, then shrunk, to fit its box; lines centred.
    const FittedText fitted = fitText(fonts, s, pixels, float(boxWidth), float(boxHeight));
    TTF_Font* f = fonts.at(fitted.pixels);
    if (!f) return nullptr;
    std::string lines;
    // A blank line becomes a space, since otherwise a blank first line would leave `lines` empty
    // and lose its break: {"", "GO"} would come out as "GO" alone instead of " \nGO".
    for (const std::string& l : fitted.lines) lines += (lines.empty() ? "" : "\n") + (l.empty() ? std::string(" ") : l);
    const SDL_Color white{255, 255, 255, 255};
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 breaks at the newlines only, which keeps the lines that fitText chose.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), white, 0);
    if (!rendered) return nullptr;
    // On a little-endian machine this format lies in memory as R, G, B, A, the byte order that the
    // upload below names.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.lastUsed = frame;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // The surface's rows may be padded, so GL is told their true length in pixels. It is global
    // state and goes back to 0 for other uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    // Counters and timers make new texts every frame: the ones unused for a while go.
    if (texts.size() > 400) {
      // Runs before the new entry is added, so the texture about to be returned is not at risk.
      // Entries used in the last 120 frames stay, and the map may therefore remain above 400.
      for (auto it = texts.begin(); it != texts.end();) {
        if (frame - it->second.lastUsed > 120) {
          glDeleteTextures(1, &it->second.texture);
          it = texts.erase(it);
        } else {
          ++it;
        }
      }
    }
    return &texts.emplace(key, t).first->second;
  }

  Mesh& hull(const std::vector<Vec3>* tris) {
    // Keyed by the list's address, not its contents: triangles are uploaded when an address is
    // first seen, and later changes to that list would not show. References into an unordered_map
    // survive growth, so returning one is fine.
    Mesh& m = hulls[tris];
    if (!m.vao) m.upload(hullVertices(*tris));
    return m;
  }

  void drawSolids(const std::vector<Solid>& list, const glm::mat4& viewProj) {
    // The caller must have bound the solid program and set depth and blending, because
    // drawSeeThrough runs this same loop twice under different settings.
    const GLint model = uModel, normal = uNormal, color = uColor;
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    for (const Solid& s : list) {
      Mesh* m = s.kind == ShapeKind::Box ? &box : s.kind == ShapeKind::Wheel ? &wheel : nullptr;
      if (s.kind == ShapeKind::Hull) {
        if (!s.hull || s.hull->empty()) continue;
        m = &hull(s.hull);
      }
      // Normals need the inverse transpose: under an uneven scale, such as a unit wheel made thin,
      // the plain model matrix would tilt them off their faces.
      const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(s.model)));
      glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(s.model));
      glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(n));
      glUniform4f(color, s.color.r, s.color.g, s.color.b, s.color.a);
      glBindVertexArray(m->vao);
      glDrawArrays(GL_TRIANGLES, 0, m->count);
    }
  }

  // The sprite sheet from the program's own copy, as straight-alpha RGBA.
  bool loadSprites() {
    // A cursor over the PNG bytes for cairo's read callback. It can live on the stack since cairo
    // reads the whole picture before returning.
    struct Reader {
      std::string_view bytes;
      std::size_t at = 0;
    } reader{atlasPng()};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
          auto* r = static_cast<Reader*>(closure);
          if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
          std::memcpy(data, r->bytes.data() + r->at, length);
          r->at += length;
          return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    // On failure cairo returns a surface in an error state rather than null, and that one has to
    // be destroyed too.
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(png);
      return false;
    }
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    const int stride = cairo_image_surface_get_stride(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride)[x];
        const std::uint32_t a = v >> 24;
        std::uint8_t* o = &rgba[(std::size_t(y) * w + x) * 4];
        // Cairo's colours are already multiplied by alpha, while the blending here multiplies by
        // alpha itself; without the division soft edges would darken twice. A value of 64 at alpha
        // 128 becomes 64 * 255 / 128 = 127, and alpha 0 gives 0 instead of a division by zero.
        auto un = [a](std::uint32_t c) { return std::uint8_t(a ? std::min<std::uint32_t>(255, c * 255 / a) : 0); };
        o[0] = un((v >> 16) & 0xff), o[1] = un((v >> 8) & 0xff), o[2] = un(v & 0xff), o[3] = std::uint8_t(a);
      }
    cairo_surface_destroy(png);
    glGenTextures(1, &sprites);
    glBindTexture(GL_TEXTURE_2D, sprites);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Sprites drawn much smaller than their cells read a reduced level of the sheet, which avoids
    // shimmer.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    sheetWidth = float(w);
    sheetHeight = float(h);
    return true;
  }

  // One piece of the sheet (sheet pixels from its top-left) over a screen rectangle.
  void sheetRect(float x, float y, float w, float h, float sx, float sy, float sw, float sh, Color c) {
    // Sheet pixels become shares of the sheet: x 256 on a sheet 1024 wide is 0.25. The sprite
    // program must be the current one.
    glUniform4f(current->uv, sx / sheetWidth, sy / sheetHeight, sw / sheetWidth, sh / sheetHeight);
    rect(x, y, w, h, c);
  }

  // A sprite over its widget's rectangle: a sliced frame keeps its corners (at most half the
  // rectangle's shorter side), a contained picture stays square; `fill` shows the left part.
  void drawSprite(const UiItem& u) {
    const AtlasCell& a = *u.sprite;
    const float fill = std::clamp(u.fill, 0.0f, 1.0f);
    // A negative size counts by its magnitude, so the rectangle still grows right and up from its
    // corner.
    const float w = std::abs(u.size.x), h = std::abs(u.size.y);
    const float x = u.centre.x - w / 2, y = u.centre.y - h / 2;
    const float fx = float(a.frameX), fy = float(a.frameY), fs = float(a.frameSize);
    // These two skip the sheet and rely on the flat program being bound, which holds because
    // drawSprite and drawText both switch back to it when they finish.
    if (std::strcmp(a.name, "Dimmer") == 0 || std::strcmp(a.name, "White") == 0) {
      // Plain white: its own colour alone, no texture to read over the whole screen.
      rect(x, y, w * fill, h, u.color);
      return;
    }
    use(spriteProgram);
    glBindTexture(GL_TEXTURE_2D, sprites);
    glUniform1i(current->mode, 2);
    // Half a texel is left out on each side, so that linear filtering does not blend in the
    // neighbouring cell: a 64 pixel frame is read from 0.5 to 63.5. With a fill of 0.5 both the
    // quad and the part read are halved, so the picture is cut off rather than squeezed.
    if (a.fit == pic::SpriteFit::Stretch) {
      sheetRect(x, y, w * fill, h, fx + 0.5f, fy + 0.5f, (fs - 1) * fill, fs - 1, u.color);
    } else if (a.fit == pic::SpriteFit::Contain) {
      const float side = std::min(w, h);
      sheetRect(u.centre.x - side / 2, u.centre.y - side / 2, side * fill, side, fx + 0.5f, fy + 0.5f, (fs - 1) * fill,
                fs - 1, u.color);
    } else {
      // One quad, sliced by the shader: corners kept, edges stretched along, the middle both ways.
      const float inset = float(pic::kSpriteSliceInset);
      const float dw = w * fill;
      // The whole frame is fitted into the filled width, so a short bar keeps both ends. With an
      // inset of 32, a filled width of 30 and a height of 100 the corner is min(24, 15, 50) = 15,
      // and the two corners just meet.
      const float corner = std::min({inset * 0.75f, dw / 2, h / 2});
      glUniform1i(current->mode, 3);
      glUniform3f(current->slice, corner, corner, (inset - 0.5f) / (fs - 1));
      sheetRect(x, y, dw, h, fx + 0.5f, fy + 0.5f, fs - 1, fs - 1, u.color);
      // The icon below is a plain picture and must not be sliced like its frame.
      glUniform1i(current->mode, 2);
      // The icon appears only on a fully filled frame, and takes the widget's alpha but not its
      // tint.
      if (a.iconSize > 0 && u.icon && fill >= 1) {
        const float side = std::min(w, h) * 0.72f;
        sheetRect(u.centre.x - side / 2, u.centre.y - side / 2, side, side, a.iconX + 0.5f, a.iconY + 0.5f,
                  a.iconSize - 1.0f, a.iconSize - 1.0f, {1, 1, 1, u.color.a});
      }
    }
    use(flatProgram);
  }

  void use(FlatProgram& p) {
    // Saves a rebind when the program is already in use, which is right only while `current` tells
    // the truth.
    if (current != &p) glUseProgram(p.id);
    current = &p;
  }

  // The solids from a camera: lit by one sun, fogged into the sky; leaves the depth test off.
  void drawWorld(const std::vector<Solid>& list, const CameraView& c, const SceneView& view, Color sky, bool clearDepth,
                 const std::vector<Solid>* ghosts = nullptr) {
    // The game's frame is left-handed (z forward); GL's looks down -z: flip z after the view.
    const glm::mat4 camera = glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(c.rotation);
    // A point 10 ahead of the camera has z = 10 in the game's frame; negated it is -10, which
    // glm's projection takes as in front.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), Vec3(1, 1, -1));
    const float aspect = float(view.screenWidth) / float(std::max(1, view.screenHeight));
    // The field of view is vertical, in degrees; the clamp keeps the tangent inside the projection
    // finite and above zero.
    const glm::mat4 proj = glm::perspective(glm::radians(std::clamp(c.fieldOfView, 1.0f, 170.0f)), aspect, 0.3f, 2000.0f);
    // Read from the right: world to camera, flip z, then project.
    const glm::mat4 viewProj = proj * flip * glm::inverse(camera);
    // A showcase is drawn over an earlier world, whose depths would hide it. The scissor confines
    // this clear to the letterbox.
    if (clearDepth) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Hull triangles may wind either way, so culling would punch holes in them; the depth test
    // alone sorts front from back.
    glDisable(GL_CULL_FACE);
    glUseProgram(solid);
    const Vec3 sun = glm::normalize(Vec3(0.35f, 0.85f, -0.4f));
    glUniform3f(glGetUniformLocation(solid, "uSun"), sun.x, sun.y, sun.z);
    glUniform3f(glGetUniformLocation(solid, "uSky"), sky.r, sky.g, sky.b);
    glUniform3f(glGetUniformLocation(solid, "uEye"), c.position.x, c.position.y, c.position.z);
    glUniform1f(glGetUniformLocation(solid, "uFogStart"), 150.0f);
    glUniform1f(glGetUniformLocation(solid, "uFogEnd"), 900.0f);
    glDisable(GL_BLEND);
    drawSolids(list, viewProj);
    // Last, so that nearer solids hide the ghosts and the world behind them is there to blend
    // with.
    if (ghosts && !ghosts->empty()) drawSeeThrough(*ghosts, viewProj);
    glDisable(GL_DEPTH_TEST);
  }

  // See-through solids over the world: their depth first, so that only each one's nearest faces
  // are then blended in (a ghost car shows its outside once, not its inner pieces over each other).
  void drawSeeThrough(const std::vector<Solid>& list, const glm::mat4& viewProj) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawSolids(list, viewProj);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    // The second round meets exactly the depths that the first one stored, so GL_LESS would reject
    // every face.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawSolids(list, viewProj);
    glDisable(GL_BLEND);
    // glClear obeys the depth mask: left off, the next depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
  }

  // The flat pass's state: the interface's program, blending, the quad.
  void beginFlat(const SceneView& view) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(quadMesh.vao);
    glActiveTexture(GL_TEXTURE0);
    // Uniform values belong to their program, so each one is set up separately. flatProgram comes
    // last and so stays bound, which is what `current` is set to afterwards.
    for (FlatProgram* p : {&spriteProgram, &textProgram, &flatProgram}) {
      glUseProgram(p->id);
      glUniform1i(p->texture, 0);
      glUniform1i(p->mode, 2);
      glUniform4f(p->uv, 0, 0, 1, 1);
      glUniform2f(p->screen, float(view.screenWidth), float(view.screenHeight));
    }
    current = &flatProgram;
  }

  void rect(float x, float y, float w, float h, Color c) {
    // x and y are the lower left corner. The quad's vertex array must be bound, and its six
    // corners are drawn with the current program.
    glUniform4f(current->rect, x, y, w, h);
    glUniform4f(current->color, c.r, c.g, c.b, c.a);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }

  void drawText(const UiItem& t, float scale) {
    // Text is rendered at the size it has in the window and divided by the scale again when
    // placed, so one texel covers one pixel. At scale 0.5 a font size of 84 is rendered at 42, and
    // a texture 200 wide covers 400 screen units, again 200 pixels.
    const int pixels = int(std::lround(t.fontSize * scale));
    const TextTexture* tex = text(t.text, pixels, int(std::abs(t.size.x) * scale), int(std::abs(t.size.y) * scale));
    if (!tex) return;
    use(textProgram);
    glBindTexture(GL_TEXTURE_2D, tex->texture);
    const float w = tex->width / scale, h = tex->height / scale;
    rect(t.centre.x - w / 2, t.centre.y - h / 2, w, h, t.color);
    use(flatProgram);
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(std::string* error) {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // 3.3 counts as 33. A context too old to know these queries leaves both at 0 and is refused as
  // well.
  if (major * 10 + minor < 33) {
    if (error) *error = "OpenGL 3.3 or later is needed; the driver gives " + std::to_string(major) + "." + std::to_string(minor);
    return false;
  }
  Impl& d = *impl_;
  // Stops at the first program that fails, with its reason in `error`; those already linked are
  // freed by Impl's destructor.
  if (!(d.solid = link(kSolidVs, kSolidFs, error)) || !(d.flat = link(kFlatVs, kFlatFs, error)) ||
      !(d.spriteProgram.id = link(kFlatVs, kSpriteFs, error)) || !(d.textProgram.id = link(kFlatVs, kTextFs, error)))
    return false;
  d.flatProgram.id = d.flat;
  d.flatProgram.locate();
  d.spriteProgram.locate();
  d.textProgram.locate();
  d.uModel = glGetUniformLocation(d.solid, "uModel");
  d.uNormal = glGetUniformLocation(d.solid, "uNormal");
  d.uColor = glGetUniformLocation(d.solid, "uColor");
  d.uViewProj = glGetUniformLocation(d.solid, "uViewProj");

  d.box.upload(unitBox());
  d.wheel.upload(unitWheel());
  // The flat quad: 0..1 in both axes, texture rows from the top.
  const float q[] = {0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 0, 0};
  glGenVertexArrays(1, &d.quadMesh.vao);
  glGenBuffers(1, &d.quadMesh.vbo);
  glBindVertexArray(d.quadMesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.quadMesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof q, q, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Each corner is four floats, position then texture place. The lower corners carry v = 1, since
  // y goes up on screen while picture rows go down.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  if (!d.loadSprites()) {
    if (error) *error = "the program's sprite sheet cannot be read";
    return false;
  }
  // Not tested here: text() asks fonts.ok(), so without fonts the rest is still drawn and only the
  // texts are left out.
  d.fonts.open(&warning_);
  return true;
}

void GlRenderer::draw(const SceneView& view, int width, int height) {
  Impl& d = *impl_;
  ++d.frame;
  const Letterbox box = fitScreen(view.screenWidth, view.screenHeight, width, height);
  // glClear heeds the scissor but not the viewport, so it is off while the whole window goes
  // black, bars included, and on again before the sky is filled in.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(box.x, box.y, box.width, box.height);
  glScissor(box.x, box.y, box.width, box.height);
  glEnable(GL_SCISSOR_TEST);
  const Color sky = view.movie ? Color{0, 0, 0, 1} : view.sky;
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  // No depth clear is needed for this first world, as the whole window's was cleared above.
  if (!view.movie && view.camera.found) d.drawWorld(view.solids, view.camera, view, sky, false, &view.ghosts);
  d.beginFlat(view);
  if (view.movie) {
    // A title card: the movie's name (its file's, without the folder and the ending), a bar
    // filling as it plays, and how to skip it.
    std::string title = view.movieName.substr(view.movieName.find_last_of('/') + 1);
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept; without a dot nothing is
    // cut off. "clips/big_jump-2.mp4" becomes "big jump 2".
    title = title.substr(0, title.find_last_of('.'));
    for (char& c : title)
      if (c == '_' || c == '-') c = ' ';
    const float w = float(view.screenWidth), h = float(view.screenHeight);
    d.rect(0, 0, w, h, {0.06f, 0.08f, 0.14f, 1});
    UiItem t;
    t.kind = UiItem::Kind::Text;
    t.centre = {w * 0.5f, h * 0.56f};
    t.size = {w * 0.8f, h * 0.2f};
    t.text = title.empty() ? "movie" : title;
    t.fontSize = 84;
    t.color = {1, 1, 1, 1};
    d.drawText(t, box.scale);
    // Painted back to front: a rim 3 units wider on each side, the dark trough, then the progress.
    const float barW = w * 0.5f, barH = 18, barX = (w - barW) / 2, barY = h * 0.38f;
    d.rect(barX - 3, barY - 3, barW + 6, barH + 6, {0.85f, 0.88f, 0.95f, 1});
    d.rect(barX, barY, barW, barH, {0.12f, 0.14f, 0.2f, 1});
    d.rect(barX, barY, barW * std::clamp(view.movieProgress, 0.0f, 1.0f), barH, {0.98f, 0.76f, 0.12f, 1});
    t.centre = {w * 0.5f, h * 0.28f};
    t.size = {w * 0.8f, h * 0.08f};
    t.text = "click to skip";
    t.fontSize = 36;
    t.color = {0.75f, 0.78f, 0.85f, 1};
    d.drawText(t, box.scale);
  } else {
    // List order is the stacking order, since the depth test is off.
    for (const UiItem& u : view.ui) {
      if (u.kind == UiItem::Kind::Text) {
        d.drawText(u, box.scale);
        continue;
      }
      if (u.kind == UiItem::Kind::Showcase) {
        if (view.showcaseCamera.found) d.drawWorld(view.showcase, view.showcaseCamera, view, {0.2f, 0.22f, 0.28f, 1}, true);
        // drawWorld changed the program, the vertex array and blending, so the flat state is set
        // up afresh before the next item.
        d.beginFlat(view);
        continue;
      }
      if (u.sprite) {
        d.drawSprite(u);
        continue;
      }
      // A partly filled rectangle keeps its left edge: 200 wide at 0.25 covers the first 50 units.
      const float fill = std::clamp(u.fill, 0.0f, 1.0f);
      d.rect(u.centre.x - u.size.x / 2, u.centre.y - u.size.y / 2, u.size.x * fill, u.size.y, u.color);
    }
  }
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace sw::view
