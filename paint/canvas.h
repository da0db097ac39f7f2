#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/color.h"
#include "core/geometry.h"

// Only the painting layer sees Cairo; everyone else paints through Canvas.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace brisk {

class Surface;
class TextLayout;
struct CoverageMask;

/// A blurred shadow cast by a box, as a CSS box shadow describes it (logical pixels).
struct BoxShadow {
  Color color;
  Point offset;
  double blurRadius = 0;
  double spreadRadius = 0;
};

/// Draws on a surface in logical pixels; the device pixel ratio is applied underneath with scale().
class Canvas {
 public:
  /// Starts painting `surface`, which must outlive the canvas. What was painted is in the surface's
  /// pixels once the canvas is gone. Throws std::runtime_error when painting cannot start.
  explicit Canvas(Surface& surface);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  void save();
  void restore();
  void translate(Point by);
  void scale(double factor);
  void clipRect(const Rect& rect);
  /// Narrows the clip to a rounded rectangle (`radius` in logical pixels).
  void clipRoundRect(const Rect& rect, double radius);
  /// The clip in logical pixels; painting outside it can be skipped.
  Rect clipBounds() const;

  void fillRect(const Rect& rect, Color color);
  /// Replaces what is under `rect` with `color`, alpha included, instead of painting over it.
  void clearRect(const Rect& rect, Color color);
  void fillRoundRect(const Rect& rect, double radius, Color color);
  /// Outlines `rect` with a line `width` thick that lies inside it, as a border does.
  void strokeRoundRect(const Rect& rect, double radius, double width, Color color);
  void fillCircle(Point center, double radius, Color color);
  /// Fills the part of a circle that lies inside a rounded rectangle: what fillCircle() under
  /// clipRoundRect(`rect`, `cornerRadius`) paints, without the cost of clipping.
  /// Pixels covered whole are the same; an edge pixel gets the area of it inside both shapes, which can
  /// differ from the clipped fill's by up to 0.14 of the colour's alpha.
  void fillCircleInRoundRect(Point center, double radius, const Rect& rect, double cornerRadius, Color color);
  /// Paints the shadow of a rounded box (the box itself is not painted, and the shadow also lies under it,
  /// so paint the box on top). The blur is Gaussian with a standard deviation of half the blur radius.
  /// Pixels wholly inside `paintedOver` may be left as they were: the caller paints them opaquely next.
  void drawShadow(const Rect& box, double radius, const BoxShadow& shadow, const Rect& paintedOver = {});
  /// Paints laid-out text with its top-left corner at `origin`.
  void drawText(const TextLayout& text, Point origin);

  /// Copies what has been painted under `rect` (logical pixels, rounded out to whole device pixels), to be
  /// put back later with putPixels() instead of being painted again. Not between beginOpacity() and
  /// endOpacity().
  Surface copyPixels(const Rect& rect) const;
  /// Puts pixels that copyPixels(`rect`) copied back where they came from, exactly as they were, replacing
  /// what is there (within the clip).
  void putPixels(const Surface& pixels, const Rect& rect);

  /// Everything painted until endOpacity() is composited at `opacity` (0–1).
  void beginOpacity(double opacity);
  void endOpacity();

 private:
  /// Where logical coordinates land in device pixels: the transform only ever scales, the same both ways,
  /// and moves.
  struct Transform {
    double scale = 1;
    double x0 = 0;
    double y0 = 0;
    double deviceX(double x) const { return x * scale + x0; }
    double deviceY(double y) const { return y * scale + y0; }
    Rect toDevice(const Rect& rect) const {
      return Rect::fromPoints({deviceX(rect.x), deviceY(rect.y)},
                              {deviceX(rect.right()), deviceY(rect.bottom())});
    }
  };
  /// A clip as it was asked for, to be given to Cairo if Cairo is started after it.
  struct Clip {
    Rect rect;
    double radius = 0;
    Transform transform;
  };
  /// What save() keeps and restore() brings back.
  struct State {
    Transform transform;
    PixelRect clip;             // the device pixels the clip reaches, rounded out
    bool clipIsExact = true;    // the clip is `clip` itself: one rectangle of whole device pixels
    std::size_t firstClip = 0;  // where this state's own clips start in _clips
  };
  /// The target's pixels, for painting that costs less done here than through Cairo (canvas_p.h).
  struct PixelAccess;
  /// Given when the target's format is one painted here, the scale is positive, the clip is one rectangle
  /// of whole device pixels and no opacity group is open.
  std::optional<PixelAccess> pixelAccess() const;
  /// `color` as Cairo's image compositing holds a solid source: premultiplied 0xAARRGGBB.
  static std::uint32_t premultiplied(Color color);
  /// Tells Cairo that `changed` (device pixels) was painted behind its back.
  void markChanged(const PixelRect& changed);

  /// Paints text that was drawn the same way before from its rendered mask; false when it cannot.
  bool drawGlyphMask(const TextLayout& text, Point origin);
  /// fillCircleInRoundRect() straight into the target's pixels, each pixel's coverage worked out here
  /// instead of by Cairo's path filling; false, having painted nothing, when the canvas's state (transform,
  /// clip, opacity group, target) or the shapes' curves do not allow it.
  bool fillCircleInRoundRectOnPixels(Point center, double radius, const Rect& rect, double cornerRadius,
                                     Color color);
  /// Blends a shadow's `mask` (device pixels) with its top left corner at `origin`, straight into the
  /// target's pixels, around `paintedOver`; false, having painted nothing, when the mask would fall between
  /// device pixels or the canvas's state does not allow it.
  bool drawShadowOnPixels(const CoverageMask& mask, Point origin, Color color, const Rect& paintedOver);

  /// Cairo, for what is painted through it, started the first time it is needed: a frame that paints only
  /// in pixels here never starts it.
  cairo_t* cairo();
  /// cairo(), painting `color` from now on.
  cairo_t* cairoWithSource(Color color);
  const State& state() const { return _states.back(); }
  /// `rect` rounded out to whole device pixels, at least one each way.
  PixelRect deviceRect(const Rect& rect) const;

  cairo_surface_t* _target;
  bool _pixelsPaintedHere = false;  // the target's format is one the canvas blends into itself
  cairo_t* _cairo = nullptr;
  std::vector<State> _states;      // the last is the current one
  std::vector<Clip> _clips;        // every open state's own clips, in the order they were made
  std::vector<double> _opacities;  // one per open beginOpacity()
};

}  // namespace brisk
