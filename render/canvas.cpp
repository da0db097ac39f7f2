#include "render/canvas.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/assert.h"

namespace brisk {
namespace {

// A quarter circle drawn as one cubic: control points this far along the tangents (of the radius).
constexpr double kQuarterArcHandle = 0.5522847498;

void setColor(cairo_t* cairo, Color color) {
  cairo_set_source_rgba(cairo, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0,
                        color.alpha() / 255.0);
}

double clampedRadius(const Rect& rect, double radius) {
  return std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2);
}

void roundRectPath(cairo_t* cairo, const Rect& rect, double radius) {
  const double r = clampedRadius(rect, radius);
  if (r <= 0) {
    cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
    return;
  }
  constexpr double kPi = std::numbers::pi;
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, rect.right() - r, rect.y + r, r, -kPi / 2, 0);
  cairo_arc(cairo, rect.right() - r, rect.bottom() - r, r, 0, kPi / 2);
  cairo_arc(cairo, rect.x + r, rect.bottom() - r, r, kPi / 2, kPi);
  cairo_arc(cairo, rect.x + r, rect.y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cairo);
}

void replay(cairo_t* cairo, const Path& path) {
  cairo_new_path(cairo);
  for (const Path::Command& command : path.commands()) {
    const Point* p = command.points;
    switch (command.verb) {
      case Path::Verb::move:
        cairo_move_to(cairo, p[0].x, p[0].y);
        break;
      case Path::Verb::line:
        cairo_line_to(cairo, p[0].x, p[0].y);
        break;
      case Path::Verb::cubic:
        cairo_curve_to(cairo, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
      case Path::Verb::close:
        cairo_close_path(cairo);
        break;
    }
  }
}

// ---- Shadow masks
// -------------------------------------------------------------------------------------------

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

/// What a blurred mask depends on; its position does not matter, so one mask serves every frame.
struct ShadowKey {
  double width;
  double height;
  double radius;
  double sigma;
  double scale;
  bool operator==(const ShadowKey&) const = default;
};

struct ShadowMask {
  SurfacePtr surface;
  double padding;  // logical pixels of blur around the shape, on each side
};

// out[i] = mean of in[i - left .. i + right]; samples outside the line count as zero.
void boxBlurLine(float* line, int length, int stride, int left, int right, std::vector<float>& prefix) {
  prefix.assign(static_cast<std::size_t>(length) + 1, 0.0f);
  for (int i = 0; i < length; ++i) prefix[i + 1] = prefix[i] + line[i * stride];
  const float scale = 1.0f / static_cast<float>(left + right + 1);
  for (int i = 0; i < length; ++i) {
    const int from = std::max(0, i - left);
    const int to = std::min(length, i + right + 1);
    line[i * stride] = (prefix[to] - prefix[from]) * scale;
  }
}

// Three box blurs approximate a Gaussian of `sigma` closely; the widths are those the W3C filter effects
// module gives for feGaussianBlur, so the result matches what browsers draw for a CSS box shadow.
void gaussianBlur(std::vector<float>& pixels, int width, int height, double sigma) {
  const int d = static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5));
  if (d < 2) return;
  std::array<std::array<int, 2>, 3> passes;  // {left, right} reach of each pass
  if (d % 2 == 1) {
    passes = {{{d / 2, d / 2}, {d / 2, d / 2}, {d / 2, d / 2}}};
  } else {
    passes = {{{d / 2, d / 2 - 1}, {d / 2 - 1, d / 2}, {d / 2, d / 2}}};
  }
  std::vector<float> prefix;
  for (const auto& [left, right] : passes) {
    for (int y = 0; y < height; ++y) boxBlurLine(&pixels[y * width], width, 1, left, right, prefix);
  }
  for (const auto& [left, right] : passes) {
    for (int x = 0; x < width; ++x) boxBlurLine(&pixels[x], height, width, left, right, prefix);
  }
}

ShadowMask renderShadowMask(const ShadowKey& key) {
  // Built in device pixels so the shadow stays as smooth at a device pixel ratio of 2 as at 1.
  const double sigma = key.sigma * key.scale;
  const int pad = static_cast<int>(std::ceil(3 * sigma));
  const int width = static_cast<int>(std::ceil(key.width * key.scale)) + 2 * pad;
  const int height = static_cast<int>(std::ceil(key.height * key.scale)) + 2 * pad;

  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot create a shadow mask: ") +
                             cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  cairo_t* cairo = cairo_create(surface.get());
  cairo_translate(cairo, pad, pad);
  cairo_scale(cairo, key.scale, key.scale);
  roundRectPath(cairo, {0, 0, key.width, key.height}, key.radius);
  cairo_fill(cairo);
  const cairo_status_t status = cairo_status(cairo);
  cairo_destroy(cairo);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot draw a shadow mask: ") + cairo_status_to_string(status));
  }

  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  std::vector<float> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * width + x] = data[y * stride + x];
  }
  gaussianBlur(pixels, width, height, sigma);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      data[y * stride + x] =
          static_cast<unsigned char>(std::clamp(std::lround(pixels[y * width + x]), 0L, 255L));
    }
  }
  cairo_surface_mark_dirty(surface.get());
  cairo_surface_set_device_scale(surface.get(), key.scale, key.scale);
  return {std::move(surface), pad / key.scale};
}

/// The most recently used masks, newest first. A window paints the same few shadows every frame.
class ShadowMaskCache {
 public:
  const ShadowMask& mask(const ShadowKey& key) {
    const auto hit =
        std::find_if(_entries.begin(), _entries.end(), [&key](const Entry& e) { return e.key == key; });
    if (hit != _entries.end()) {
      std::rotate(_entries.begin(), hit, hit + 1);
    } else {
      if (_entries.size() == kCapacity) _entries.pop_back();
      _entries.insert(_entries.begin(), Entry{key, renderShadowMask(key)});
    }
    return _entries.front().mask;
  }

 private:
  static constexpr std::size_t kCapacity = 8;
  struct Entry {
    ShadowKey key;
    ShadowMask mask;
  };
  std::vector<Entry> _entries;
};

// Corners grow with the spread, but a sharp corner stays sharp: below the spread distance, the growth is
// scaled by 1 + (r - 1)³ with r = radius / spread, as CSS box shadows do.
double spreadRadius(double radius, double spread) {
  if (spread <= 0) return std::max(0.0, radius + spread);
  if (radius >= spread) return radius + spread;
  const double ratio = radius / spread;
  return radius + spread * (1 + std::pow(ratio - 1, 3));
}

double deviceScale(cairo_t* cairo) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  return std::hypot(matrix.xx, matrix.yx);
}

}  // namespace

// ---- Path
// ---------------------------------------------------------------------------------------------------

Path& Path::moveTo(Point p) {
  _commands.push_back({Verb::move, {p}});
  return *this;
}

Path& Path::lineTo(Point p) {
  _commands.push_back({Verb::line, {p}});
  return *this;
}

Path& Path::cubicTo(Point c1, Point c2, Point end) {
  _commands.push_back({Verb::cubic, {c1, c2, end}});
  return *this;
}

Path& Path::close() {
  _commands.push_back({Verb::close, {}});
  return *this;
}

Path& Path::addRoundRect(const Rect& rect, double radius) {
  const double r = clampedRadius(rect, radius);
  const double h = r * kQuarterArcHandle;
  const double left = rect.x;
  const double top = rect.y;
  const double right = rect.right();
  const double bottom = rect.bottom();
  moveTo({left + r, top});
  lineTo({right - r, top});
  cubicTo({right - r + h, top}, {right, top + r - h}, {right, top + r});
  lineTo({right, bottom - r});
  cubicTo({right, bottom - r + h}, {right - r + h, bottom}, {right - r, bottom});
  lineTo({left + r, bottom});
  cubicTo({left + r - h, bottom}, {left, bottom - r + h}, {left, bottom - r});
  lineTo({left, top + r});
  cubicTo({left, top + r - h}, {left + r - h, top}, {left + r, top});
  return close();
}

Path& Path::addCircle(Point center, double radius) {
  return addRoundRect({center.x - radius, center.y - radius, 2 * radius, 2 * radius}, radius);
}

// ---- Canvas
// -------------------------------------------------------------------------------------------------

Canvas::Canvas(cairo_t* cairo) : _cairo(cairo) {
  BRISK_ASSERT(cairo != nullptr, "Pass a cairo_t created on the surface to paint, e.g. by cairo_create().");
}

void Canvas::save() {
  cairo_save(_cairo);
}

void Canvas::restore() {
  cairo_restore(_cairo);
}

void Canvas::translate(Point by) {
  cairo_translate(_cairo, by.x, by.y);
}

void Canvas::scale(double factor) {
  cairo_scale(_cairo, factor, factor);
}

void Canvas::clipRect(const Rect& rect) {
  cairo_rectangle(_cairo, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(_cairo);
}

void Canvas::clipRoundRect(const Rect& rect, double radius) {
  roundRectPath(_cairo, rect, radius);
  cairo_clip(_cairo);
}

Rect Canvas::clipBounds() const {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  cairo_clip_extents(_cairo, &x1, &y1, &x2, &y2);
  return Rect::fromPoints({x1, y1}, {x2, y2});
}

void Canvas::fillRect(const Rect& rect, Color color) {
  cairo_rectangle(_cairo, rect.x, rect.y, rect.width, rect.height);
  setColor(_cairo, color);
  cairo_fill(_cairo);
}

void Canvas::clearRect(const Rect& rect, Color color) {
  cairo_save(_cairo);
  cairo_set_operator(_cairo, CAIRO_OPERATOR_SOURCE);
  fillRect(rect, color);
  cairo_restore(_cairo);
}

void Canvas::fillRoundRect(const Rect& rect, double radius, Color color) {
  roundRectPath(_cairo, rect, radius);
  setColor(_cairo, color);
  cairo_fill(_cairo);
}

void Canvas::strokeRoundRect(const Rect& rect, double radius, double width, Color color) {
  // Inset by half the width so the line stays inside the box, as an outline does.
  roundRectPath(_cairo, rect.inflated(-width / 2), radius - width / 2);
  setColor(_cairo, color);
  cairo_set_line_width(_cairo, width);
  cairo_stroke(_cairo);
}

void Canvas::fillCircle(Point center, double radius, Color color) {
  cairo_new_sub_path(_cairo);
  cairo_arc(_cairo, center.x, center.y, radius, 0, 2 * std::numbers::pi);
  setColor(_cairo, color);
  cairo_fill(_cairo);
}

void Canvas::fillPath(const Path& path, Color color) {
  replay(_cairo, path);
  setColor(_cairo, color);
  cairo_fill(_cairo);
}

void Canvas::strokePath(const Path& path, double width, Color color) {
  replay(_cairo, path);
  setColor(_cairo, color);
  cairo_set_line_width(_cairo, width);
  cairo_stroke(_cairo);
}

void Canvas::drawShadow(const Rect& box, double radius, const BoxShadow& shadow) {
  const Rect shape = box.inflated(shadow.spreadRadius).translated(shadow.offset);
  if (shape.isEmpty() || shadow.color.isTransparent()) return;
  const double shapeRadius = spreadRadius(radius, shadow.spreadRadius);
  if (shadow.blurRadius <= 0) {
    fillRoundRect(shape, shapeRadius, shadow.color);
    return;
  }
  thread_local ShadowMaskCache cache;
  const ShadowMask& mask =
      cache.mask({shape.width, shape.height, shapeRadius, shadow.blurRadius / 2, deviceScale(_cairo)});
  setColor(_cairo, shadow.color);
  cairo_mask_surface(_cairo, mask.surface.get(), shape.x - mask.padding, shape.y - mask.padding);
}

void Canvas::beginOpacity(double opacity) {
  cairo_push_group(_cairo);
  _opacities.push_back(opacity);
}

void Canvas::endOpacity() {
  BRISK_ASSERT(!_opacities.empty(), "endOpacity() has no matching beginOpacity(). Did you call it twice?");
  cairo_pop_group_to_source(_cairo);
  cairo_paint_with_alpha(_cairo, _opacities.back());
  _opacities.pop_back();
}

}  // namespace brisk
