#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "paint/recently_used_p.h"
#include "paint/shape_coverage_p.h"

namespace brisk {
namespace {

// From a pixel's centre to its corners: a pixel whose centre is farther than this from an edge lies wholly
// on one side of it, so only the pixels closer than this need their coverage worked out.
constexpr double kHalfDiagonal = 0.70710678118654752;
// Near a pixel an edge is taken as straight. An arc of radius R strays from its tangent by about
// 1 / (24 R) of a pixel's area, about 1 % from this radius on (2 % measured, with the pixels beside it).
constexpr double kTightestCurve = 4;

// A straight edge near a pixel, in device pixels from the pixel's centre: inside where
// nx·u + ny·v + distance ≤ 0, (nx, ny) being the outward unit normal.
struct Edge {
  double nx = 0;
  double ny = 0;
  double distance = 0;
};

// What one shape covers of a pixel, and the edges that cross it when it covers only part.
struct Cover {
  double fraction = 0;
  int edgeCount = 0;
  Edge edges[4];
};

// The fraction of a pixel inside one straight edge: the area of the unit square on one side of a line.
// Along the normal, the square's width rises linearly, stays flat, then falls: its integral is a sum of
// four clamped parabolas, worked out without branches since edge pixels come in no predictable order.
// With the normal's larger and smaller components `longer` and `shorter`, and `t` how far inside the
// edge the centre lies, all lengths scaled alike.
double squareAreaInside(double t, double longer, double shorter) {
  const double outer = (longer + shorter) / 2;
  const double inner = (longer - shorter) / 2;
  const auto parabola = [](double x) {
    const double positive = std::max(x, 0.0);
    return positive * positive;
  };
  const double twiceArea =
      parabola(t + outer) - parabola(t + inner) - parabola(t - inner) + parabola(t - outer);
  return std::clamp(twiceArea / (2 * longer * shorter), 0.0, 1.0);
}

double halfPlaneCoverage(const Edge& edge) {
  const double a = std::max(std::abs(edge.nx), std::abs(edge.ny));
  // Bounded away from 0 so an axis-aligned edge needs no case of its own; the error is far below 1/255.
  const double b = std::max(std::min(std::abs(edge.nx), std::abs(edge.ny)), 1e-6);
  return squareAreaInside(-edge.distance, a, b);
}

// The area of the pixel inside every edge: its square cut by each edge in turn.
double clippedArea(const Edge* edges, int count) {
  // Each cut adds at most one corner to the four of the square.
  constexpr int kMaxCorners = 4 + 8;
  double xs[kMaxCorners] = {-0.5, 0.5, 0.5, -0.5};
  double ys[kMaxCorners] = {-0.5, -0.5, 0.5, 0.5};
  int corners = 4;
  for (int i = 0; i < count && corners > 0; ++i) {
    const Edge& edge = edges[i];
    double cutXs[kMaxCorners];
    double cutYs[kMaxCorners];
    int cut = 0;
    for (int j = 0; j < corners; ++j) {
      const int k = (j + 1) % corners;
      const double sj = edge.nx * xs[j] + edge.ny * ys[j] + edge.distance;
      const double sk = edge.nx * xs[k] + edge.ny * ys[k] + edge.distance;
      if (sj <= 0) {
        cutXs[cut] = xs[j];
        cutYs[cut] = ys[j];
        ++cut;
      }
      if ((sj <= 0) != (sk <= 0)) {
        const double t = sj / (sj - sk);
        cutXs[cut] = xs[j] + t * (xs[k] - xs[j]);
        cutYs[cut] = ys[j] + t * (ys[k] - ys[j]);
        ++cut;
      }
    }
    std::copy_n(cutXs, cut, xs);
    std::copy_n(cutYs, cut, ys);
    corners = cut;
  }
  double twiceArea = 0;
  for (int j = 0; j < corners; ++j) {
    const int k = (j + 1) % corners;
    twiceArea += xs[j] * ys[k] - xs[k] * ys[j];
  }
  return std::abs(twiceArea) / 2;
}

Cover singleEdge(const Edge& edge) {
  if (edge.distance >= kHalfDiagonal) return {};
  if (edge.distance <= -kHalfDiagonal) return {.fraction = 1};
  return {.fraction = halfPlaneCoverage(edge), .edgeCount = 1, .edges = {edge}};
}

Cover circleCover(const DeviceCircle& circle, double px, double py) {
  const double dx = px - circle.x;
  const double dy = py - circle.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) return singleEdge({1, 0, -circle.radius});
  return singleEdge({dx / length, dy / length, length - circle.radius});
}

Cover roundRectCover(const DeviceRoundRect& rect, double px, double py) {
  if (rect.radius > 0) {
    // Folded into one quadrant around the middle, from the nearest corner arc's centre.
    const double midX = (rect.left + rect.right) / 2;
    const double midY = (rect.top + rect.bottom) / 2;
    const double signX = px < midX ? -1 : 1;
    const double signY = py < midY ? -1 : 1;
    const double qx = std::abs(px - midX) - ((rect.right - rect.left) / 2 - rect.radius);
    const double qy = std::abs(py - midY) - ((rect.bottom - rect.top) / 2 - rect.radius);
    if (qx > 0 && qy > 0) {
      const double length = std::sqrt(qx * qx + qy * qy);
      return singleEdge({signX * qx / length, signY * qy / length, length - rect.radius});
    }
    return qx > qy ? singleEdge({signX, 0, qx - rect.radius}) : singleEdge({0, signY, qy - rect.radius});
  }
  // Sharp corners: a pixel there is cut by two edges, and the overlap on each axis is exact.
  const double coverX = std::clamp(std::min(px + 0.5, rect.right) - std::max(px - 0.5, rect.left), 0.0, 1.0);
  const double coverY = std::clamp(std::min(py + 0.5, rect.bottom) - std::max(py - 0.5, rect.top), 0.0, 1.0);
  Cover cover{.fraction = coverX * coverY};
  if (cover.fraction <= 0 || cover.fraction >= 1) return cover;
  const auto add = [&cover](Edge edge) { cover.edges[cover.edgeCount++] = edge; };
  if (rect.left > px - 0.5) add({-1, 0, rect.left - px});
  if (rect.right < px + 0.5) add({1, 0, px - rect.right});
  if (rect.top > py - 0.5) add({0, -1, rect.top - py});
  if (rect.bottom < py + 0.5) add({0, 1, py - rect.bottom});
  return cover;
}

// The fraction of the pixel whose centre is (dx, dy) from a circle's centre that lies inside the circle's
// tangent nearest it: halfPlaneCoverage() with every length multiplied by the distance to the centre, which
// cancels out and spares normalising the normal, one division of the two.
double arcCoverage(double dx, double dy, double radius) {
  const double length = std::sqrt(dx * dx + dy * dy);
  const double longer = std::max(std::abs(dx), std::abs(dy));
  const double shorter = std::max(std::min(std::abs(dx), std::abs(dy)), 1e-6 * length);
  return squareAreaInside((radius - length) * length, longer, shorter);
}

// The fraction alone, for pixels that only the circle's edge crosses (so not its centre).
double circleFraction(const DeviceCircle& circle, double px, double py) {
  return arcCoverage(px - circle.x, py - circle.y, circle.radius);
}

// The fraction alone, for pixels that only the rectangle's edges cross.
double roundRectFraction(const DeviceRoundRect& rect, double px, double py) {
  if (rect.radius <= 0) return roundRectCover(rect, px, py).fraction;
  const double qx =
      std::abs(px - (rect.left + rect.right) / 2) - ((rect.right - rect.left) / 2 - rect.radius);
  const double qy =
      std::abs(py - (rect.top + rect.bottom) / 2) - ((rect.bottom - rect.top) / 2 - rect.radius);
  if (qx > 0 && qy > 0) return arcCoverage(qx, qy, rect.radius);
  // Beside a straight side the overlap is exact.
  return std::clamp(0.5 - (std::max(qx, qy) - rect.radius), 0.0, 1.0);
}

double intersection(const Cover& a, const Cover& b) {
  if (a.fraction <= 0 || b.fraction <= 0) return 0;
  if (a.fraction >= 1) return b.fraction;
  if (b.fraction >= 1) return a.fraction;
  // Where the two edges cross, neither fraction alone says how much of the pixel is in both.
  Edge edges[8];
  std::copy_n(a.edges, a.edgeCount, edges);
  std::copy_n(b.edges, b.edgeCount, edges + a.edgeCount);
  return clippedArea(edges, a.edgeCount + b.edgeCount);
}

// Where along a row the centres of some pixels lie: [from, to], empty when from > to.
struct Span {
  double from = 1;
  double to = 0;
  bool contains(double x) const { return x >= from && x <= to; }
  Span intersected(const Span& other) const { return {std::max(from, other.from), std::min(to, other.to)}; }
};

// Pixels of the row centred at height `y` that the circle covers whole: their farthest corners are inside.
Span circleInside(const DeviceCircle& circle, double y) {
  const double dy = std::abs(y - circle.y) + 0.5;
  const double squared = circle.radius * circle.radius - dy * dy;
  if (squared < 0) return {};
  const double half = std::sqrt(squared) - 0.5;
  return {circle.x - half, circle.x + half};
}

// Pixels of the row that the circle reaches: their nearest points are inside.
Span circleTouched(const DeviceCircle& circle, double y) {
  const double dy = std::max(std::abs(y - circle.y) - 0.5, 0.0);
  const double squared = circle.radius * circle.radius - dy * dy;
  if (squared < 0) return {};
  const double half = std::sqrt(squared) + 0.5;
  return {circle.x - half, circle.x + half};
}

// Points of the row at height `y` inside a rounded rectangle.
Span roundRectSpan(const DeviceRoundRect& rect, double y) {
  if (y < rect.top || y > rect.bottom) return {};
  const double intoCorner = std::max(rect.top + rect.radius - y, y - (rect.bottom - rect.radius));
  double inset = 0;
  if (intoCorner > 0) {
    inset = rect.radius - std::sqrt(std::max(rect.radius * rect.radius - intoCorner * intoCorner, 0.0));
  }
  return {rect.left + inset, rect.right - inset};
}

DeviceRoundRect grown(const DeviceRoundRect& rect, double by, double radius) {
  return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by, radius};
}

// Pixels of the row that the rounded rectangle reaches. A pixel's square slid along the outline sweeps
// the rectangle grown by half a pixel with the same corners.
Span roundRectTouched(const DeviceRoundRect& rect, double y) {
  return roundRectSpan(grown(rect, 0.5, rect.radius), y);
}

// Pixels of the row that the rounded rectangle covers whole. Where its straight sides are a pixel long or
// more, those are the centres inside it shrunk by half a pixel with the same corners; where they are
// shorter (a pill), the centres closer to no edge than a pixel's half diagonal, or beside a side.
Span roundRectInside(const DeviceRoundRect& rect, double y) {
  if (rect.right - rect.left - 2 * rect.radius >= 1 && rect.bottom - rect.top - 2 * rect.radius >= 1) {
    return roundRectSpan(grown(rect, -0.5, rect.radius), y);
  }
  Span inside = roundRectSpan(grown(rect, -kHalfDiagonal, std::max(rect.radius - kHalfDiagonal, 0.0)), y);
  if (y - 0.5 >= rect.top && y + 0.5 <= rect.bottom) {
    const Span between{rect.left + rect.radius + 0.5, rect.right - rect.radius - 0.5};
    if (between.from <= between.to && (inside.from > inside.to || between.from < inside.from))
      inside = between;
  }
  return inside;
}

// `value` rounded down (or up) to a whole pixel within [low, high].
int floorWithin(double value, int low, int high) {
  return static_cast<int>(std::clamp(std::floor(value), static_cast<double>(low), static_cast<double>(high)));
}
int ceilWithin(double value, int low, int high) {
  return static_cast<int>(std::clamp(std::ceil(value), static_cast<double>(low), static_cast<double>(high)));
}

// The whole pixels within `bounds` that the box [left, right] × [top, bottom] reaches into; nothing when
// there are none.
std::optional<PixelRect> pixelsWithin(const PixelRect& bounds, double left, double top, double right,
                                      double bottom) {
  if (bounds.isEmpty() || right <= left || bottom <= top) return std::nullopt;
  const int boundsRight = bounds.x + bounds.width;
  const int boundsBottom = bounds.y + bounds.height;
  const int x0 = floorWithin(left, bounds.x, boundsRight);
  const int x1 = ceilWithin(right, bounds.x, boundsRight);
  const int y0 = floorWithin(top, bounds.y, boundsBottom);
  const int y1 = ceilWithin(bottom, bounds.y, boundsBottom);
  if (x0 >= x1 || y0 >= y1) return std::nullopt;
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// From the centres a shape may cover (`touched`) and those it covers whole (`covered`), within `area`.
RowRun rowRun(const Span& touched, const Span& covered, const PixelRect& area) {
  const int x0 = area.x;
  const int x1 = area.x + area.width;
  if (touched.from > touched.to) return {};
  RowRun run{.first = ceilWithin(touched.from - 0.5, x0, x1),
             .last = floorWithin(touched.to - 0.5, x0 - 1, x1 - 1)};
  run.insideFirst = run.last + 1;
  run.insideLast = run.last;
  if (run.first <= run.last && covered.from <= covered.to) {
    const int insideFirst = ceilWithin(covered.from - 0.5, run.first, run.last + 1);
    const int insideLast = floorWithin(covered.to - 0.5, run.first - 1, run.last);
    if (insideFirst <= insideLast) {
      run.insideFirst = insideFirst;
      run.insideLast = insideLast;
    }
  }
  return run;
}

std::uint32_t coverageByte(double fraction) {
  return static_cast<std::uint32_t>(fraction * 255 + 0.5);
}

// `color` over one row: whole over the covered run, by `edgeCoverage(x)` (0–255) over the pixels beside it.
template <typename EdgeCoverage>
void blendRow(std::uint32_t* row, const RowRun& run, std::uint32_t color, std::uint32_t opaqueBits,
              const EdgeCoverage& edgeCoverage) {
  if (run.first > run.last) return;
  for (int x = run.first; x < run.insideFirst; ++x) blendPixel(row[x], color, edgeCoverage(x), opaqueBits);
  blendRun(row + run.insideFirst, run.insideLast - run.insideFirst + 1, color, opaqueBits);
  for (int x = run.insideLast + 1; x <= run.last; ++x) blendPixel(row[x], color, edgeCoverage(x), opaqueBits);
}

// `color` over row `y` of the rectangle, within the pixels [x0, x1).
void blendStoredRow(std::uint32_t* row, const RoundRectRows& rect, int y, int x0, int x1, std::uint32_t color,
                    std::uint32_t opaqueBits) {
  const RowRun& run = rect.run(y);
  int from = std::max(run.first, x0);
  int to = std::min(run.insideFirst, x1);
  if (from < to)
    blendMaskedRun(row + from, rect.leftEdge(y) + (from - run.first), to - from, color, opaqueBits);
  from = std::max(run.insideFirst, x0);
  to = std::min(run.insideLast + 1, x1);
  if (from < to) blendRun(row + from, to - from, color, opaqueBits);
  from = std::max(run.insideLast + 1, x0);
  to = std::min(run.last + 1, x1);
  if (from < to) {
    blendMaskedRun(row + from, rect.rightEdge(y) + (from - run.insideLast - 1), to - from, color, opaqueBits);
  }
}

// The pixels both runs reach, and those both cover whole.
RowRun intersected(const RowRun& a, const RowRun& b) {
  RowRun both{.first = std::max(a.first, b.first), .last = std::min(a.last, b.last)};
  both.insideFirst = std::max(a.insideFirst, b.insideFirst);
  both.insideLast = std::min(a.insideLast, b.insideLast);
  if (both.insideFirst > both.insideLast) {
    both.insideFirst = both.last + 1;
    both.insideLast = both.last;
  }
  return both;
}

}  // namespace

bool coversAccurately(const DeviceCircle& circle, const DeviceRoundRect& rect) {
  return (circle.radius <= 0 || circle.radius >= kTightestCurve) && coversAccurately(rect);
}

bool coversAccurately(const DeviceRoundRect& rect) {
  return rect.radius <= 0 || rect.radius >= kTightestCurve;
}

double coverage(int x, int y, const DeviceCircle& circle, const DeviceRoundRect& rect) {
  const double px = x + 0.5;
  const double py = y + 0.5;
  return intersection(circleCover(circle, px, py), roundRectCover(rect, px, py));
}

RoundRectRows::RoundRectRows(const DeviceRoundRect& rect, const PixelRect& bounds) : _rect(rect) {
  const std::optional<PixelRect> reach = pixelsWithin(bounds, rect.left, rect.top, rect.right, rect.bottom);
  if (!reach) return;
  _reach = *reach;
  _runs.reserve(static_cast<std::size_t>(_reach.height));
  _edgeStarts.reserve(static_cast<std::size_t>(_reach.height));
  for (int y = _reach.y; y < _reach.y + _reach.height; ++y) {
    const double py = y + 0.5;
    const RowRun run = rowRun(roundRectTouched(rect, py), roundRectInside(rect, py), _reach);
    _runs.push_back(run);
    _edgeStarts.push_back(_edges.size());
    const auto store = [&](int x) {
      _edges.push_back(static_cast<std::uint8_t>(coverageByte(roundRectFraction(rect, x + 0.5, py))));
    };
    if (run.first > run.last) continue;
    for (int x = run.first; x < run.insideFirst; ++x) store(x);
    for (int x = run.insideLast + 1; x <= run.last; ++x) store(x);
  }
}

const RoundRectRows& cachedRoundRectRows(const DeviceRoundRect& rect, const PixelRect& bounds) {
  struct Key {
    DeviceRoundRect rect;
    PixelRect bounds;
    bool operator==(const Key&) const = default;
  };
  thread_local RecentlyUsed<Key, RoundRectRows, 8> rows;
  return rows.find({rect, bounds}, [](const Key& key) { return RoundRectRows(key.rect, key.bounds); });
}

PixelRect blendCircleInRoundRect(const PixelBuffer& pixels, const PixelRect& clip, const DeviceCircle& circle,
                                 const RoundRectRows& rows, std::uint32_t color) {
  if (circle.radius <= 0 || color == 0) return {};
  const DeviceRoundRect& rect = rows.rect();
  const std::optional<PixelRect> area = pixelsWithin(
      clip.intersected(pixels.bounds()).intersected(rows.reach()),
      std::max(rect.left, circle.x - circle.radius), std::max(rect.top, circle.y - circle.radius),
      std::min(rect.right, circle.x + circle.radius), std::min(rect.bottom, circle.y + circle.radius));
  if (!area) return {};
  const std::uint32_t opaqueBits = pixels.opaqueBits();
  const int x1 = area->x + area->width;
  for (int y = area->y; y < area->y + area->height; ++y) {
    const double py = y + 0.5;
    const RowRun& rectRun = rows.run(y);
    const Span circleCovered = circleInside(circle, py);
    std::uint32_t* row = pixels.row(y);
    // Once the circle has grown, it covers the rectangle's whole row: the rectangle's own coverage.
    if (circleCovered.contains(rectRun.first + 0.5) && circleCovered.contains(rectRun.last + 0.5)) {
      blendStoredRow(row, rows, y, area->x, x1, color, opaqueBits);
      continue;
    }
    const RowRun run = intersected(rowRun(circleTouched(circle, py), circleCovered, *area), rectRun);
    blendRow(row, run, color, opaqueBits, [&](int x) {
      const double px = x + 0.5;
      if (x >= rectRun.insideFirst && x <= rectRun.insideLast)
        return coverageByte(circleFraction(circle, px, py));
      if (circleCovered.contains(px)) return static_cast<std::uint32_t>(rows.coverage(x, y));
      return coverageByte(coverage(x, y, circle, rect));
    });
  }
  return *area;
}

PixelRect blendRoundRect(const PixelBuffer& pixels, const PixelRect& clip, const RoundRectRows& rows,
                         std::uint32_t color) {
  if (color == 0) return {};
  const PixelRect area = clip.intersected(pixels.bounds()).intersected(rows.reach());
  if (area.isEmpty()) return {};
  const std::uint32_t opaqueBits = pixels.opaqueBits();
  for (int y = area.y; y < area.y + area.height; ++y)
    blendStoredRow(pixels.row(y), rows, y, area.x, area.x + area.width, color, opaqueBits);
  return area;
}

}  // namespace brisk
