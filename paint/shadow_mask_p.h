#pragma once

#include "paint/cairo_surface_ptr_p.h"

namespace brisk {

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
  CairoSurfacePtr surface;
  double padding;  // logical pixels of blur around the shape, on each side
};

/// The blurred mask for `key`, from a small per-thread cache of the most recently used ones: a window
/// paints the same few shadows every frame. The reference stays valid until the next call.
const ShadowMask& cachedShadowMask(const ShadowKey& key);

}  // namespace brisk
