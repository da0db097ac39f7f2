#pragma once

#include <vector>

#include "core/color.h"
#include "core/geometry.h"

// Only the painting layer sees Cairo; everyone else paints through Canvas.
typedef struct _cairo cairo_t;

namespace brisk {

class TextLayout;

/// A shape made of lines and curves, in logical pixels.
class Path {
 public:
  Path& moveTo(Point p);
  Path& lineTo(Point p);
  Path& cubicTo(Point c1, Point c2, Point end);
  Path& close();
  Path& addRoundRect(const Rect& rect, double radius);
  Path& addCircle(Point center, double radius);

  enum class Verb { move, line, cubic, close };
  struct Command {
    Verb verb;
    Point points[3];
  };
  const std::vector<Command>& commands() const { return _commands; }

 private:
  std::vector<Command> _commands;
};

/// A blurred shadow cast by a box, as a CSS box shadow describes it (logical pixels).
struct BoxShadow {
  Color color;
  Point offset;
  double blurRadius = 0;
  double spreadRadius = 0;
};

/// Draws on a surface in logical pixels; the device pixel ratio is applied underneath.
class Canvas {
 public:
  /// Paints through `cairo`, which the caller owns and keeps alive.
  explicit Canvas(cairo_t* cairo);

  void save();
  void restore();
  void translate(Point by);
  void scale(double factor);
  void clipRect(const Rect& rect);
  /// Narrows the clip to a rounded rectangle, e.g. to keep a ripple inside a rounded container.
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
  void fillPath(const Path& path, Color color);
  void strokePath(const Path& path, double width, Color color);
  /// Paints the shadow of a rounded box (the box itself is not painted, and the shadow also lies under it,
  /// so paint the box on top). The blur is Gaussian with a standard deviation of half the blur radius.
  void drawShadow(const Rect& box, double radius, const BoxShadow& shadow);
  /// Paints laid-out text with its top-left corner at `origin`.
  void drawText(const TextLayout& text, Point origin);

  /// Everything painted until endOpacity() is composited at `opacity` (0–1).
  void beginOpacity(double opacity);
  void endOpacity();

  cairo_t* cairo() const { return _cairo; }

 private:
  cairo_t* _cairo;
  std::vector<double> _opacities;  // one per open beginOpacity()
};

}  // namespace brisk
