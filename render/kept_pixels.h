#pragma once

#include <memory>

#include "core/geometry.h"

namespace brisk {

class Canvas;
class Node;
class Surface;

/// The pixels under a node's changing part, kept so that a frame which repaints only the node's box does
/// not paint again what lies below it. A node that animates within its own box (a spreading circle over a
/// container, a blinking caret) paints its lower layers, calls keep(), then paints what changes; a later
/// frame whose clip is exactly the box puts the copy back instead, and the node's coversWhatIsBelow()
/// answers with covers(), so that the view tree paints nothing below it for that frame. The copy is used
/// only while it is still what lies there: it is dropped when the box was painted in part, and passed
/// over when a node under the box changed.
class KeptPixels {
 public:
  /// For `owner`, which holds it and which it must not outlive.
  explicit KeptPixels(const Node& owner);
  KeptPixels(const KeptPixels&) = delete;
  KeptPixels& operator=(const KeptPixels&) = delete;
  ~KeptPixels();

  /// Whether a frame clipped to `clip` can put the copy back for the owner's box at `box` (both logical
  /// pixels, in the coordinates the node paints in): the clip is the box on whole device pixels, the copy
  /// is of that box, and no node changed under it in this frame.
  bool covers(const Rect& box, const Rect& clip) const;
  /// Puts the copy back where it was taken, replacing what is there; only when covers() holds.
  void putBack(Canvas& canvas) const;
  /// Copies what has been painted in `box` so far, rounded out to whole device pixels as the frame's
  /// damage is, when the canvas's clip holds all of it; drops the copy otherwise.
  void keep(Canvas& canvas, const Rect& box);

 private:
  double devicePixelRatio() const;
  /// `box` on whole device pixels, rounded out as the frame's damage is.
  Rect deviceArea(const Rect& box) const;

  const Node& _owner;
  std::unique_ptr<Surface> _pixels;
  Rect _area;  // what _pixels hold, on whole device pixels
};

}  // namespace brisk
