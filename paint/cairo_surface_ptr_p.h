#pragma once

#include <cairo.h>

#include <memory>

namespace brisk {

struct CairoSurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
/// A Cairo surface the holder owns.
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy>;

}  // namespace brisk
