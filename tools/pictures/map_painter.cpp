/*
 * Paints a level's map, and a drive's trace when one is given, onto a cairo context. mapProjection
 * fits the level's bounds between the title band and the bottom band, and a Painter built on that
 * projection draws the picture layer by layer, so the order of calls in paintMap is the stacking
 * order. One layout pass decides where the labels go: paintMap draws from it and mapLabels reports
 * it, which keeps the two in agreement. The Painter's methods share the context's state: text is
 * measured and drawn in the font last selected, and a dash pattern stays set until it is cleared,
 * so each dashed stroke clears it afterwards.
 */
#include "pictures/map_painter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace sw::pic {
namespace {

// The picture's bands, as fractions of its size.
constexpr double kTitleBand = 0.075;
constexpr double kLegendBand = 0.115;
constexpr double kMargin = 0.02;

constexpr double kTraceBreak = 8;  // m between samples that make a jump (a revive, a retry)

void setColour(cairo_t* cr, Rgb c, double alpha = 1) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha); }

// Blends each channel linearly, a at t = 0 and b at t = 1, and rounds to the nearest integer. t
// has to lie in 0..1: beyond that a channel can leave 0..255 and wrap in the cast to eight bits,
// so callers clamp first.
Rgb mix(Rgb a, Rgb b, double t) {
  auto m = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Only sets the current path, in pixels; the caller fills or strokes it. Any earlier path is
// dropped first, and close = false leaves an open line, as a one-way route needs.
void polygon(cairo_t* cr, const MapProjection& p, const Outline& o, bool close = true) {
  cairo_new_path(cr);
  for (std::size_t i = 0; i < o.size(); ++i) {
    glm::vec2 q = p.toPixel(o[i]);
    if (i == 0) cairo_move_to(cr, q.x, q.y);
    else cairo_line_to(cr, q.x, q.y);
  }
  if (close) cairo_close_path(cr);
}

// Built by positional initialisation in paintMap and mapLabels, so the order of the fields
// matters. proj already includes the picture's corner (x0, y0), so what toPixel returns is ready
// to draw, while positions worked out from size, as in title and legend, must add x0 and y0
// themselves. It holds references to the map and the options, which must outlive it.
struct Painter {
  cairo_t* cr;
  const LevelMap& map;
  const MapOptions& opt;
  MapProjection proj;
  double x0, y0, size, u;  // u: one pixel of a 1024 px picture

  // Selects the font for all later measuring and drawing. Registering the cache release here
  // covers the text drawn through this struct, and repeated calls register nothing more.
  void font(double px, bool bold = false) {
    releaseFontCachesAtExit();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, px);
  }
  double textWidth(const std::string& s) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // The advance, not the inked width, so that text placed after this one starts where the pen
    // would stop.
    return e.x_advance;
  }
  // Text with a white halo, so that it reads over the deck and the routes.
  void label(const std::string& s, double x, double y, Rgb colour = {0, 0, 0}) {
    // Both cairo_text_path and cairo_show_text start at the current point, with y as the baseline.
    // The stroke clears the path and the point with it, hence the second move below. The halo's
    // line is 3 u wide and centred on the glyph edges, so it reaches 1.5 u outwards, the same 1.5
    // u that request adds round a box.
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 3 * u);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y);
    setColour(cr, colour);
    cairo_show_text(cr, s.c_str());
  }
  // Scales with the picture but stops shrinking at 3.5 px, which takes over below about 398 px: 9
  // at 1024 px, 4.5 at 512 px, 3.5 at 256 px.
  double markRadius() const { return std::max(3.5, 9 * u); }

  void failVolume() {
    // Fewer than three corners enclose no area, so there is nothing to draw.
    if (map.failVolume.size() < 3) return;
    polygon(cr, proj, map.failVolume);
    cairo_set_source_rgb(cr, 0.965, 0.965, 0.965);
    // Preserving the path lets the same outline be stroked next without building it again.
    cairo_fill_preserve(cr);
    const double dash[] = {6 * u, 4 * u};
    cairo_set_dash(cr, dash, 2, 0);
    setColour(cr, palette::failVolume);
    cairo_set_line_width(cr, std::max(1.0, 1.5 * u));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }

  void track() {
    for (const TrackPiece& t : map.track) {
      polygon(cr, proj, t.outline);
      // Relies on the order of the outline's corners: the first two are the back edge and the next
      // two the front edge, so a piece needs at least four. The gradient runs between the middles
      // of those edges, which shades a sloping piece along its length.
      glm::vec2 back = proj.toPixel((t.outline[0] + t.outline[1]) * 0.5f);
      glm::vec2 front = proj.toPixel((t.outline[2] + t.outline[3]) * 0.5f);
      cairo_pattern_t* g = cairo_pattern_create_linear(back.x, back.y, front.x, front.y);
      Rgb b = heightColour(t.backTop, map), f = heightColour(t.frontTop, map);
      cairo_pattern_add_color_stop_rgb(g, 0, b.r / 255.0, b.g / 255.0, b.b / 255.0);
      cairo_pattern_add_color_stop_rgb(g, 1, f.r / 255.0, f.g / 255.0, f.b / 255.0);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      // The context holds its own reference to the pattern while it is the source, so giving up
      // this one straight after the fill is enough to avoid a leak.
      cairo_pattern_destroy(g);
      cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 0.6);
      cairo_set_line_width(cr, std::max(0.5, 0.8 * u));
      cairo_stroke(cr);
    }
    // The autopilot's line along the deck, faint, to show the way the level runs.
    if (map.path.size() >= 2) {
      cairo_new_path(cr);
      for (std::size_t i = 0; i < map.path.size(); ++i) {
        glm::vec2 q = proj.toPixel(map.path[i]);
        if (i == 0) cairo_move_to(cr, q.x, q.y);
        else cairo_line_to(cr, q.x, q.y);
      }
      const double dash[] = {2 * u, 5 * u};
      cairo_set_dash(cr, dash, 2, 0);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
      cairo_set_line_width(cr, std::max(0.6, 1.2 * u));
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
  }

  // Each jump's gap: a thin line across the open air and its length.
  void gaps() {
    for (const Gap& g : map.gaps) {
      glm::vec2 a = proj.toPixel(g.from), b = proj.toPixel(g.to);
      cairo_new_path(cr);
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
      const double dash[] = {2 * u, 2 * u};
      cairo_set_dash(cr, dash, 2, 0);
      cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
      cairo_set_line_width(cr, std::max(0.6, 1.2 * u));
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
  }

  static Rgb roleColour(HazardRole r) {
    switch (r) {
      case HazardRole::Hazard: return palette::hazard;
      case HazardRole::MovingProp: return palette::movingProp;
      case HazardRole::Traffic: return palette::traffic;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new role is not handled.
    return palette::hazard;
  }

  void hazards() {
    // Sweeps first, so that every hazard's parts show over its neighbours' sweeps.
    for (const Hazard& h : map.hazards) {
      // A radius of zero or less means the hazard sweeps no ground.
      if (h.sweepRadius <= 0) continue;
      glm::vec2 c = proj.toPixel(h.position);
      // Without a fresh path cairo_arc would join any current point to the start of the circle
      // with a line.
      cairo_new_path(cr);
      cairo_arc(cr, c.x, c.y, h.sweepRadius * proj.pixelsPerMetre, 0, 2 * M_PI);
      setColour(cr, palette::hazard, 0.16);
      cairo_fill_preserve(cr);
      const double dash[] = {4 * u, 3 * u};
      cairo_set_dash(cr, dash, 2, 0);
      setColour(cr, palette::hazard, 0.9);
      cairo_set_line_width(cr, std::max(0.6, 1.2 * u));
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    for (const Hazard& h : map.hazards) {
      Rgb c = roleColour(h.role);
      for (const Outline& part : h.parts) {
        if (part.size() < 3) continue;
        polygon(cr, proj, part);
        // Props and traffic are slightly transparent, so the deck shows through them; true hazards
        // are solid.
        setColour(cr, c, h.role == HazardRole::Hazard ? 1.0 : 0.75);
        cairo_fill(cr);
      }
      if (h.route.size() >= 2) {
        // The route is stroked after the parts, so it shows on top of them. Only moving props are
        // dashed, which tells their routes from the others by more than colour.
        polygon(cr, proj, h.route, h.routeClosed);
        const double dash[] = {7 * u, 4 * u};
        if (h.role == HazardRole::MovingProp) cairo_set_dash(cr, dash, 2, 0);
        setColour(cr, c);
        cairo_set_line_width(cr, std::max(1.0, 2.2 * u));
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        // A closed route has no end to point at. An open one gets its arrow from its last two
        // points, which the size check above guarantees.
        if (!h.routeClosed) arrowHead(h.route[h.route.size() - 2], h.route.back(), c);
      }
    }
  }

  // The tip sits on `to` and the base lies 1.6 s behind it, s to either side. At 1024 px s is 8,
  // so the head is 12.8 px long and 16 px wide.
  void arrowHead(glm::vec2 from, glm::vec2 to, Rgb c) {
    glm::vec2 a = proj.toPixel(from), b = proj.toPixel(to);
    glm::vec2 d = b - a;
    // Measured in pixels after projection. Normalising a vector of no length would give NaN
    // coordinates, so an arrow without a direction is left out.
    if (glm::length(d) < 1e-3f) return;
    d = glm::normalize(d);
    glm::vec2 n{-d.y, d.x};
    float s = static_cast<float>(8 * u);
    cairo_new_path(cr);
    cairo_move_to(cr, b.x, b.y);
    cairo_line_to(cr, b.x - d.x * s * 1.6f + n.x * s, b.y - d.y * s * 1.6f + n.y * s);
    cairo_line_to(cr, b.x - d.x * s * 1.6f - n.x * s, b.y - d.y * s * 1.6f - n.y * s);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
  }

  // Draws the drive in two passes, a white casing and then one coloured segment per sample. The
  // casing has to be finished first, or its later stretches would cover colours already drawn
  // where the drive crosses itself.
  void traceLine(const DriveTrace& t) {
    const float top = speedScaleTop(t);
    const double width = std::max(1.5, 3.5 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Compares a sample with the one before it, so i must be at least 1; both loops test i == 0
    // first. A step of exactly 8 m still counts as joined.
    auto joined = [&](std::size_t i) {
      return glm::length(t.samples[i].position - t.samples[i - 1].position) <= kTraceBreak;
    };
    // A white casing under the whole line keeps it apart from the deck and the hazards.
    cairo_new_path(cr);
    for (std::size_t i = 0; i < t.samples.size(); ++i) {
      glm::vec2 q = proj.toPixel(t.samples[i].position);
      // A sample that starts a new stretch moves to its point and then draws a line to the same
      // point. With round caps that zero-length piece still shows as a dot, so a lone sample is
      // not lost.
      if (i == 0 || !joined(i)) cairo_move_to(cr, q.x, q.y);
      cairo_line_to(cr, q.x, q.y);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Leaves 1.25 u of white on either side: at 1024 px the casing is 6 px wide under a 3.5 px
    // line.
    cairo_set_line_width(cr, width + 2.5 * u);
    cairo_stroke(cr);
    cairo_set_line_width(cr, width);
    for (std::size_t i = 0; i < t.samples.size(); ++i) {
      glm::vec2 q = proj.toPixel(t.samples[i].position);
      // After a break the segment starts and ends at the sample itself, so no line is drawn across
      // the jump. Each segment takes the colour of the speed at its end.
      glm::vec2 from = i == 0 || !joined(i) ? q : proj.toPixel(t.samples[i - 1].position);
      cairo_new_path(cr);
      cairo_move_to(cr, from.x, from.y);
      cairo_line_to(cr, q.x, q.y);
      setColour(cr, speedColour(t.samples[i].speed, top));
      cairo_stroke(cr);
    }
    // Back to cairo's default cap, since round caps would lengthen the ends of lines drawn later,
    // such as the dashes in the legend.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }

  // The shapes of the marks, centred on (x, y) with radius r.
  void ring(double x, double y, double r, Rgb c) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, std::max(3.5, r * 0.55));
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, std::max(2.0, r * 0.3));
    cairo_stroke(cr);
  }
  void disc(double x, double y, double r, Rgb c) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColour(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, r * 0.3);
    cairo_stroke(cr);
  }
  void diamond(double x, double y, double r, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - r);
    cairo_line_to(cr, x + r, y);
    cairo_line_to(cr, x, y + r);
    cairo_line_to(cr, x - r, y);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, r * 0.25);
    cairo_stroke(cr);
  }
  void cross(double x, double y, double r, Rgb c) {
    // The first pass lays both strokes down wide in white and the second narrower in colour, so
    // the white of one arm does not cut through the other.
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(cr);
      cairo_move_to(cr, x - r, y - r);
      cairo_line_to(cr, x + r, y + r);
      cairo_move_to(cr, x + r, y - r);
      cairo_line_to(cr, x - r, y + r);
      if (pass == 0) cairo_set_source_rgb(cr, 1, 1, 1);
      else setColour(cr, c);
      cairo_set_line_width(cr, pass == 0 ? r * 0.75 : r * 0.4);
      cairo_stroke(cr);
    }
  }
  void triangle(double x, double y, double r, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - r);
    cairo_line_to(cr, x + r * 0.9, y + r * 0.65);
    cairo_line_to(cr, x - r * 0.9, y + r * 0.65);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, r * 0.18);
    cairo_stroke(cr);
  }
  void square(double x, double y, double r, Rgb c, bool outlineOnly) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r);
    setColour(cr, c);
    if (outlineOnly) {
      cairo_set_line_width(cr, r * 0.3);
      cairo_stroke(cr);
      return;
    }
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, r * 0.2);
    cairo_stroke(cr);
  }

  // The kinds of label: each its own font.
  enum class LabelKind { Place, Hazard, Gap };
  // Used both when a label is measured in layoutLabels and when it is drawn in drawLabels; a size
  // chosen in only one of them would make the text and its box disagree.
  void labelFont(LabelKind k) { k == LabelKind::Place ? font(12 * u, true) : font(11 * u); }
  void noteFont() { font(10 * u, true); }
  // A lane hazard's label carries its narrowest window: the time a careful driver gets to pass.
  static std::string hazardLabel(const Hazard& h) {
    return h.window > 0 ? fmt::format("{} {:.1f} s", h.kind, h.window) : h.kind;
  }
  // Finds a hazard again by its text, since a request does not carry its role. This works because
  // layoutLabels builds the text with the same hazardLabel; the first match decides the colour.
  Rgb hazardColour(const std::string& text) const {
    for (const Hazard& h : map.hazards)
      if (hazardLabel(h) == text) return roleColour(h.role);
    return palette::hazard;
  }

  // A label's box: its text's advance and the font's height, with the halo round them.
  LabelRequest request(const std::string& text, glm::vec2 anchor, double radius, glm::dvec2 preferred) {
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double halo = 1.5 * u;
    return {text, textWidth(text) + 2 * halo, fe.ascent + fe.descent + 2 * halo, fe.ascent + halo,
            {anchor.x, anchor.y}, radius, preferred};
  }

  // The marks the labels keep clear of: the places' and, over a drive, the drive's.
  std::vector<Box> markBoxes() const {
    const double r = markRadius();
    std::vector<Box> boxes;
    auto add = [&](glm::vec2 c, double half) { boxes.push_back({c.x - half, c.y - half, c.x + half, c.y + half}); };
    add(proj.toPixel(map.start.position), r * 1.2);
    for (const Place& p : map.savePoints) add(proj.toPixel(p.position), r * 1.15);
    add(proj.toPixel(map.finish.position), r * 1.15);
    if (opt.trace)
      for (const TraceMark& m : opt.trace->marks) {
        const double half = m.event == TraceEvent::Finished ? r * 1.5 + r * 0.15
                            : m.event == TraceEvent::Held  ? r * 0.75 + r * 0.1
                                                           : r * 1.05;
        add(proj.toPixel(m.position), half);
      }
    return boxes;
  }

  // Uses the same bands as mapProjection, shifted by the picture's corner, so that the labels stay
  // in the rectangle the level was fitted to.
  Box mapArea() const {
    const double bottom = size * (1 - (opt.legend ? kLegendBand : kMargin));
    return {x0 + size * kMargin, y0 + size * kTitleBand, x0 + size * (1 - kMargin), y0 + bottom};
  }

  // Every label, placed: the places first (they name what a drive is about), then the hazards
  // and the gaps.
  struct Layout {
    // requests and kinds run in parallel, and a placed label's request is an index into both, so
    // they must grow together.
    std::vector<LabelRequest> requests;
    std::vector<LabelKind> kinds;
    std::vector<PlacedLabel> placed;
    std::vector<Box> marks;
    Box area;
  };
  Layout layoutLabels() {
    Layout l;
    l.marks = markBoxes();
    l.area = mapArea();
    // With labels off the marks and the area are still filled in, since mapLabels reports them;
    // drawLabels and drawNotes then find nothing to draw.
    if (!opt.labels) return l;
    const double r = markRadius();
    // The font is selected before request is called, because request measures with whatever font
    // is current.
    auto add = [&](LabelKind k, const std::string& text, glm::vec2 at, double radius, glm::dvec2 preferred) {
      labelFont(k);
      l.requests.push_back(request(text, at, radius, preferred));
      l.kinds.push_back(k);
    };
    add(LabelKind::Place, "finish", proj.toPixel(map.finish.position), r * 1.15, {1, 0});
    add(LabelKind::Place, "start", proj.toPixel(map.start.position), r * 1.2, {1, 0});
    for (std::size_t i = 0; i < map.savePoints.size(); ++i)
      add(LabelKind::Place, std::to_string(i + 1), proj.toPixel(map.savePoints[i].position), r * 1.15, {1, 0});
    // The label keeps clear of the whole sweep, or of 6 u when the sweep is smaller or absent. The
    // preferred side is up and to the right, since y grows downwards in pixels.
    for (const Hazard& h : map.hazards)
      add(LabelKind::Hazard, hazardLabel(h), proj.toPixel(h.position), std::max(double(h.sweepRadius * proj.pixelsPerMetre), 6 * u),
          {1, -1});
    for (const Gap& g : map.gaps) {
      // Beside the line, on the side facing down the picture.
      glm::vec2 a = proj.toPixel(g.from), b = proj.toPixel(g.to);
      // A unit vector at right angles to the gap, turned below so that it points down the picture.
      // From (10, 50) to (40, 50) it is (0, 30) and becomes (0, 1); the reverse gap gives (0, -1),
      // which is flipped. A gap of almost no length uses straight down, as it cannot be
      // normalised.
      glm::vec2 n = glm::length(b - a) > 1e-3f ? glm::normalize(glm::vec2(a.y - b.y, b.x - a.x)) : glm::vec2(0, 1);
      if (n.y < 0) n = -n;
      add(LabelKind::Gap, fmt::format("gap {:.0f} m", g.metres), (a + b) * 0.5f, 8 * u, {n.x, n.y});
    }
    // The callback gives the size of a note's number, for a label that has to be shown as one. It
    // changes the current font, so code after this call has to select its own.
    l.placed = sw::pic::placeLabels(l.requests, l.marks, l.area, [&](int note) {
      noteFont();
      LabelRequest q = request(std::to_string(note), {0, 0}, 0, {1, 0});
      return glm::dvec2(q.width, q.height);
    });
    return l;
  }

  // Labels go under every mark (none overlaps one, but the halos may touch).
  void drawLabels(const Layout& l) {
    for (const PlacedLabel& p : l.placed) {
      const LabelRequest& q = l.requests[p.request];
      const LabelKind k = l.kinds[p.request];
      // Places are told apart by their text, so "start" and "finish" must match the strings in
      // layoutLabels; what remains is a save point's number.
      const Rgb colour = k == LabelKind::Hazard ? hazardColour(q.text)
                         : k == LabelKind::Gap  ? Rgb{40, 40, 40}
                         : q.text == "start"    ? palette::start
                         : q.text == "finish"   ? palette::finish
                                                : palette::savePoint;
      // A note number other than zero means the number stands here in place of the text. Its
      // ascent is measured again because the request's ascent belongs to the label's own font.
      if (p.note) {
        noteFont();
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        label(std::to_string(p.note), p.box.left + 1.5 * u, p.box.top + 1.5 * u + fe.ascent, colour);
        continue;
      }
      labelFont(k);
      label(q.text, p.box.left + 1.5 * u, p.box.top + q.ascent, colour);
    }
  }

  // Static and free of drawing, so that mapLabels returns exactly the strings that drawNotes
  // writes.
  static std::vector<std::string> noteTexts(const Layout& l) {
    std::vector<std::string> notes;
    for (const PlacedLabel& p : l.placed)
      if (p.note) notes.push_back(std::to_string(p.note) + " " + l.requests[p.request].text);
    return notes;
  }

  // The notes' texts, one line under the map, in the legend's band when there is one.
  void drawNotes(const Layout& l) {
    const std::vector<std::string> notes = noteTexts(l);
    if (notes.empty()) return;
    std::string line = "notes:";
    for (const std::string& n : notes) line += "  " + n;
    font(11 * u);
    // The baseline lies at 0.99 of the size with a legend, below its second row, and at 0.994
    // without one, inside the bottom margin. At 1024 px that is about 1014 and 1018 px.
    const double y = opt.legend ? y0 + size * (1 - kLegendBand) + size * 0.105 : y0 + size * (1 - kMargin * 0.3);
    label(line, x0 + size * kMargin, y, {40, 40, 40});
  }

  void places() {
    const double r = markRadius();
    glm::vec2 s = proj.toPixel(map.start.position);
    ring(s.x, s.y, r, palette::start);
    for (const Place& p : map.savePoints) {
      glm::vec2 q = proj.toPixel(p.position);
      diamond(q.x, q.y, r, palette::savePoint);
    }
    glm::vec2 f = proj.toPixel(map.finish.position);
    disc(f.x, f.y, r, palette::finish);
  }

  void traceMarks(const DriveTrace& t) {
    const double r = markRadius();
    for (const TraceMark& m : t.marks) {
      glm::vec2 q = proj.toPixel(m.position);
      switch (m.event) {
        case TraceEvent::Fell: cross(q.x, q.y, r * 0.8, palette::fell); break;
        case TraceEvent::Revived: triangle(q.x, q.y, r, palette::revived); break;
        case TraceEvent::Held: square(q.x, q.y, r * 0.75, palette::held, false); break;
        // Drawn open and larger than the finish disc: the inner edge lies at 1.275 r while the
        // disc with its white rim ends at 1.15 r, so both can be seen when they share a centre.
        case TraceEvent::Finished: square(q.x, q.y, r * 1.5, palette::finish, true); break;
      }
    }
  }

  void title() {
    const std::string t = opt.title.empty() ? fmt::format("Level {}", map.level) : opt.title;
    const double band = size * kTitleBand;
    // Without the facts line (small maps, the atlas) the title takes the whole band.
    font(band * (opt.labels ? 0.4 : 0.8), true);
    label(t, x0 + size * kMargin, y0 + band * (opt.labels ? 0.5 : 0.85));
    if (!opt.labels) return;
    std::size_t hazards = 0, props = 0, traffic = 0;
    // Anything that is neither a hazard nor a moving prop counts as traffic, so a new role would
    // be added to that number.
    for (const Hazard& h : map.hazards)
      (h.role == HazardRole::Hazard ? hazards : h.role == HazardRole::MovingProp ? props : traffic)++;
    // Adds an s except for exactly one: "0 hazards", "1 hazard", "2 hazards".
    auto count = [](std::size_t n, const char* what) { return fmt::format("{} {}{}", n, what, n == 1 ? "" : "s"); };
    std::string facts = count(map.track.size(), "track piece") + ", " + count(map.savePoints.size(), "save point") +
                        ", " + count(hazards, "hazard") + ", " + count(props, "moving prop") + ", " +
                        count(traffic, "traffic loop");
    // A negative share means there is no figure to show, and both drivers' shares are then left
    // out.
    if (map.recklessFinish >= 0)
      facts += fmt::format(" | finished by the careful driver {:.0f} %, the reckless {:.0f} %", map.carefulFinish,
                           map.recklessFinish);
    // The check for an empty trace is needed even when driveSeconds is given: value_or evaluates
    // its argument either way, and that argument reads the first and last samples.
    if (opt.trace && !opt.trace->empty())
      facts += fmt::format(" | drive {:.1f} s", opt.driveSeconds.value_or(opt.trace->samples.back().time -
                                                                            opt.trace->samples.front().time));
    font(band * 0.2);
    label(facts, x0 + size * kMargin, y0 + band * 0.82, {60, 60, 60});
  }

  // A bar of 1, 2 or 5 times a power of ten metres, about a fifth of the map's width.
  void scaleBar(double x, double y) {
    double want = size * 0.2 / proj.pixelsPerMetre;
    // The largest power of ten not above the wanted length; the loop then keeps the largest
    // multiple that still fits. At 1024 px and 4 px per metre, want is 51.2 m, p is 10 and the bar
    // becomes 50 m, or 200 px. The factor 10 matters only when log10 rounds a whole power of ten
    // slightly down.
    double p = std::pow(10.0, std::floor(std::log10(want)));
    double metres = p;
    for (double m : {1.0, 2.0, 5.0, 10.0})
      if (m * p <= want) metres = m * p;
    double w = metres * proj.pixelsPerMetre;
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The left half is filled and the whole bar outlined, so the middle can be read as half the
    // length.
    cairo_rectangle(cr, x, y, w / 2, 5 * u);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, 5 * u);
    cairo_set_line_width(cr, 1.2 * u);
    cairo_stroke(cr);
    font(12 * u);
    label("0", x - 3 * u, y + 19 * u);
    std::string m = fmt::format("{:g} m", metres);
    // Centred under the right end of the bar, measured in the font selected above.
    label(m, x + w - textWidth(m) / 2, y + 19 * u);
  }

  void legend() {
    const double top = y0 + size * (1 - kLegendBand);
    double x = x0 + size * kMargin, row1 = top + size * 0.03, row2 = top + size * 0.075;
    scaleBar(x, row1 - 3 * u);
    const double r = markRadius() * 0.8;
    font(12 * u);
    // The first row's entries start at 0.26 of the size, to the right of the scale bar, which is
    // at most 0.2 of it.
    double cx = x + size * 0.26;
    // Draws one mark with its text and moves cx on, so the order of the calls is the order across
    // the row. The text starts 6 u after the mark and the next entry 8 u after the text. Both
    // depend on the 12 u font being selected.
    auto entry = [&](double y, const std::string& text, auto&& draw) {
      draw(cx + r, y);
      label(text, cx + 2 * r + 6 * u, y + 4 * u);
      cx += 2 * r + 14 * u + textWidth(text);
    };
    entry(row1, "start", [&](double ex, double ey) { ring(ex, ey, r, palette::start); });
    entry(row1, "save point", [&](double ex, double ey) { diamond(ex, ey, r, palette::savePoint); });
    entry(row1, "finish", [&](double ex, double ey) { disc(ex, ey, r, palette::finish); });
    entry(row1, "hazard / sweep", [&](double ex, double ey) {
      cairo_new_path(cr);
      cairo_arc(cr, ex, ey, r, 0, 2 * M_PI);
      setColour(cr, palette::hazard, 0.25);
      cairo_fill(cr);
      cairo_rectangle(cr, ex - r * 0.4, ey - r * 0.4, r * 0.8, r * 0.8);
      setColour(cr, palette::hazard);
      cairo_fill(cr);
    });
    auto lineEntry = [&](double y, const std::string& text, Rgb c, bool dashed) {
      entry(y, text, [&](double ex, double ey) {
        const double dash[] = {5 * u, 3 * u};
        if (dashed) cairo_set_dash(cr, dash, 2, 0);
        cairo_new_path(cr);
        cairo_move_to(cr, ex - r, ey);
        cairo_line_to(cr, ex + r, ey);
        setColour(cr, c);
        cairo_set_line_width(cr, 2.5 * u);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
      });
    };
    lineEntry(row1, "moving prop", palette::movingProp, true);
    lineEntry(row1, "traffic", palette::traffic, false);
    lineEntry(row1, "fail volume", palette::failVolume, true);

    // Second row: the deck's heights, then the drive's speeds and marks.
    cx = x0 + size * kMargin;
    // Draws a colour bar at cx without moving cx; the caller steps past it. The pattern's ends are
    // picture coordinates, so they have to match the rectangle's. The nine stops fall on the nine
    // entries of the speed table, so the bar shows the same blend as speedColour.
    auto gradient = [&](double y, double w, auto&& colourAt) {
      cairo_pattern_t* g = cairo_pattern_create_linear(cx, 0, cx + w, 0);
      for (int i = 0; i <= 8; ++i) {
        Rgb c = colourAt(i / 8.0);
        cairo_pattern_add_color_stop_rgb(g, i / 8.0, c.r / 255.0, c.g / 255.0, c.b / 255.0);
      }
      cairo_rectangle(cr, cx, y - 5 * u, w, 10 * u);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
      cairo_set_line_width(cr, 0.8 * u);
      cairo_stroke(cr);
    };
    // (+ 0.0 keeps a rounded -0 from printing as "-0")
    const double low = std::round(map.lowestTop) + 0.0, high = std::round(map.highestTop) + 0.0;
    // Heights that round to the same metre are written once, so a deck from 3.2 to 3.4 m reads
    // "deck height 3 m".
    std::string h = low == high ? fmt::format("deck height {:.0f} m", low) : fmt::format("deck height {:.0f} to {:.0f} m", low, high);
    gradient(row2, 80 * u, [&](double t) {
      return heightColour(static_cast<float>(map.lowestTop + t * (map.highestTop - map.lowestTop)), map);
    });
    cx += 80 * u + 6 * u;
    label(h, cx, row2 + 4 * u);
    cx += textWidth(h) + 18 * u;
    // The rest of the row explains the drive, so a map without one ends here.
    if (!opt.trace) return;
    const float topSpeed = speedScaleTop(*opt.trace);
    std::string s = fmt::format("speed 0 to {:.0f} m/s", topSpeed);
    gradient(row2, 80 * u, [&](double t) { return speedColour(static_cast<float>(t * topSpeed), topSpeed); });
    cx += 80 * u + 6 * u;
    label(s, cx, row2 + 4 * u);
    cx += textWidth(s) + 18 * u;
    entry(row2, "fell", [&](double ex, double ey) { cross(ex, ey, r * 0.8, palette::fell); });
    entry(row2, "revived", [&](double ex, double ey) { triangle(ex, ey, r, palette::revived); });
    entry(row2, "held", [&](double ex, double ey) { square(ex, ey, r * 0.75, palette::held, false); });
    entry(row2, "finished", [&](double ex, double ey) { square(ex, ey, r * 1.2, palette::finish, true); });
  }
};

}  // namespace

// Cairo and fontconfig keep their font caches for the whole process; hand them back at exit, so
// that a leak check sees only real leaks.
void releaseFontCachesAtExit() {
  // The initialiser of a static local runs once, even when several threads arrive together, so the
  // handler is registered a single time.
  static const bool registered = [] {
    std::atexit([] {
      // Cairo goes first because its cached fonts hold fontconfig objects, which must be let go
      // before fontconfig shuts down.
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

Rgb speedColour(float speed, float top) {
  static constexpr std::array<Rgb, 9> viridis{{{68, 1, 84},
                                               {72, 40, 120},
                                               {62, 74, 137},
                                               {49, 104, 142},
                                               {38, 130, 142},
                                               {31, 158, 137},
                                               {53, 183, 121},
                                               {109, 205, 89},
                                               {253, 231, 37}}};
  // Speeds outside 0..top take the end colours, and a top of zero gives the lowest colour instead
  // of a division by zero.
  double t = top > 0 ? std::clamp(speed / top, 0.0f, 1.0f) : 0.0;
  double at = t * (viridis.size() - 1);
  // Stops at the last but one entry so that i + 1 stays in the table. At full speed at is 8, i
  // becomes 7 and the blend 1, which is the last colour. A speed of 11 with a top of 20 gives at =
  // 4.4, so 40 % of the way from entry 4 to entry 5.
  std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(at), viridis.size() - 2);
  return mix(viridis[i], viridis[i + 1], at - i);
}

float speedScaleTop(const DriveTrace& trace) {
  // The starting value is the lower limit, so a slow or empty trace gets a scale to 20. A fastest
  // sample of 23.4 gives 25, and one of exactly 25 stays 25.
  float top = 20;
  for (const TraceSample& s : trace.samples) top = std::max(top, s.speed);
  return std::ceil(top / 5) * 5;
}

Rgb heightColour(float top, const LevelMap& map) {
  const float span = map.highestTop - map.lowestTop;
  // A deck that is flat to within a centimetre has no useful span to divide by; it gets a fixed
  // light grey, 155 in each channel.
  double t = span > 0.01f ? (top - map.lowestTop) / span : 0.3;
  return mix({192, 192, 192}, {70, 70, 70}, std::clamp(t, 0.0, 1.0));
}

MapProjection mapProjection(const LevelMap& map, const MapOptions& options) {
  const double size = options.size;
  const double left = size * kMargin, right = size * (1 - kMargin);
  const double top = size * kTitleBand;
  const double bottom = size * (1 - (options.legend ? kLegendBand : kMargin));
  // At least a metre each way, so that a level without width or depth does not divide by zero.
  glm::vec2 extent = glm::max(map.boundsMax - map.boundsMin, glm::vec2(1, 1));
  MapProjection p;
  // The tighter direction sets the scale, so the whole level fits without being stretched. With a
  // legend at 1024 px the area is 983.04 by 829.44 px; a level of 100 by 200 m gets min(9.83,
  // 4.15), about 4.15 px per metre.
  p.pixelsPerMetre = static_cast<float>(std::min((right - left) / extent.x, (bottom - top) / extent.y));
  // Centre the level in the map area.
  glm::vec2 mid = (map.boundsMin + map.boundsMax) * 0.5f;
  glm::vec2 centre{static_cast<float>((left + right) / 2), static_cast<float>((top + bottom) / 2)};
  // Solves toPixel for the origin that puts the level's middle on the area's centre. The sign of y
  // differs from that of x because toPixel subtracts the level's second coordinate.
  p.originPixel = {centre.x - mid.x * p.pixelsPerMetre, centre.y + mid.y * p.pixelsPerMetre};
  return p;
}

void paintMap(cairo_t* cr, double x, double y, const LevelMap& map, const MapOptions& options) {
  // The matching restore removes the clip and returns the font, colours and line settings, so the
  // caller can go on using the context, for instance for the next cell of an atlas.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, options.size, options.size);
  cairo_clip(cr);
  setColour(cr, palette::background);
  cairo_paint(cr);
  MapProjection proj = mapProjection(map, options);
  // mapProjection works from a corner at (0, 0); this moves the level to where the picture really
  // lies.
  proj.originPixel += glm::vec2(static_cast<float>(x), static_cast<float>(y));
  Painter p{cr, map, options, proj, x, y, double(options.size), options.size / 1024.0};
  p.failVolume();
  p.track();
  p.gaps();
  p.hazards();
  if (options.trace) p.traceLine(*options.trace);
  // Laid out once and used twice, for the labels here and for the notes further down, so that the
  // numbers on the map match the list.
  const Painter::Layout labels = p.layoutLabels();
  p.drawLabels(labels);
  p.places();
  if (options.trace) p.traceMarks(*options.trace);
  p.title();
  if (options.legend) p.legend();
  // Comes after the legend because the two share its band, and the notes have to stay on top.
  p.drawNotes(labels);
  cairo_restore(cr);
}

MapLabels mapLabels(const LevelMap& map, const MapOptions& options) {
  // Text is measured as drawMap measures it, on a context of its own.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  // The corner (0, 0) and the unit must be those drawMap ends up with, or the boxes reported here
  // would not match the picture. One pixel of surface is enough, as nothing is painted.
  Painter p{cr, map, options, mapProjection(map, options), 0, 0, double(options.size), options.size / 1024.0};
  const Painter::Layout l = p.layoutLabels();
  MapLabels out;
  for (const PlacedLabel& placed : l.placed)
    out.labels.push_back({placed.note ? std::to_string(placed.note) : l.requests[placed.request].text, placed.box,
                          placed.note != 0});
  out.marks = l.marks;
  out.area = l.area;
  out.notes = Painter::noteTexts(l);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return out;
}

Image drawMap(const LevelMap& map, const MapOptions& options) {
  Image img(options.size, options.size);
  cairo_t* cr = cairo_create(img.surface());
  paintMap(cr, 0, 0, map, options);
  // The context is released before the picture is handed over, so no drawing state still refers to
  // its surface.
  cairo_destroy(cr);
  return img;
}

}  // namespace sw::pic
