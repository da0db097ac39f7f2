/*
 * Hands out a canvas over SDL's window buffer or over a private buffer, and brings what was
 * painted to the screen. surface() sets the buffers up on first use and returns the same canvas
 * until invalidate() drops it; the present calls do nothing before it has run. With a private
 * buffer in use, they blit it into the window buffer before asking SDL to show that.
 */
#include "host/sdl/window_surface.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace brisk {
namespace {

constexpr int kBytesPerPixel = 4;

// The two formats differ only in whether the top byte means alpha. A surface that must be locked
// has usable pixels only between lock and unlock, too short a time for a canvas that is kept.
bool paintableInPlace(const SDL_Surface& buffer) {
  const Uint32 format = buffer.format->format;
  return (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(&buffer);
}

}  // namespace

WindowSurface::WindowSurface(SDL_Window* window) : _window(window) {}

WindowSurface::~WindowSurface() {
  invalidate();
}

Surface& WindowSurface::surface() {
  if (_surface) return *_surface;
  _windowBuffer = SDL_GetWindowSurface(_window);
  if (_windowBuffer == nullptr)
    throw std::runtime_error(std::string("no window buffer to paint into: ") + SDL_GetError());
  // A window may be larger than a canvas can be; then its top left part is painted and the rest stays as
  // the window system left it.
  const int width = std::min(_windowBuffer->w, Surface::kMaxSide);
  const int height = std::min(_windowBuffer->h, Surface::kMaxSide);
  if (paintableInPlace(*_windowBuffer)) {
    _surface = std::make_unique<Surface>(static_cast<std::uint8_t*>(_windowBuffer->pixels), width, height,
                                         _windowBuffer->pitch);
    return *_surface;
  }
  const int stride = width * kBytesPerPixel;
  // Widened before the multiplication, so the product is not computed in int: 800 × 600 gives 3200
  // * 600 = 1,920,000 bytes.
  _ownPixels.assign(static_cast<std::size_t>(stride) * height, 0);
  // SDL borrows these pixels without copying them, so _ownPixels must not be resized while
  // _ownBuffer exists.
  _ownBuffer = SDL_CreateRGBSurfaceWithFormatFrom(_ownPixels.data(), width, height, 32, stride,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (_ownBuffer == nullptr)
    throw std::runtime_error(std::string("no buffer to paint into: ") + SDL_GetError());
  // SDL blends surfaces that have an alpha channel by default; the blit must replace the window's
  // old pixels instead.
  SDL_SetSurfaceBlendMode(_ownBuffer, SDL_BLENDMODE_NONE);
  _surface = std::make_unique<Surface>(_ownPixels.data(), width, height, stride);
  return *_surface;
}

void WindowSurface::copyToWindow(const SDL_Rect* area) {
  if (_ownBuffer == nullptr) return;
  // A copy, because SDL_BlitSurface writes the clipped rectangle back into its target argument.
  SDL_Rect target = area != nullptr ? *area : SDL_Rect{0, 0, _ownBuffer->w, _ownBuffer->h};
  SDL_BlitSurface(_ownBuffer, area, _windowBuffer, &target);
}

void WindowSurface::present(std::span<const PixelRect> areas) {
  if (!_surface || areas.empty()) return;
  _presented.clear();
  for (const PixelRect& area : areas) _presented.push_back({area.x, area.y, area.width, area.height});
  for (const SDL_Rect& area : _presented) copyToWindow(&area);
  SDL_UpdateWindowSurfaceRects(_window, _presented.data(), static_cast<int>(_presented.size()));
}

void WindowSurface::presentAll() {
  if (!_surface) return;
  copyToWindow(nullptr);
  SDL_UpdateWindowSurface(_window);
}

void WindowSurface::invalidate() {
  // The canvas goes first, as it points into pixels dropped below.
  _surface.reset();
  if (_ownBuffer != nullptr) SDL_FreeSurface(_ownBuffer);
  _ownBuffer = nullptr;
  _ownPixels.clear();
  // The window owns its buffer and frees it when it makes a new one.
  _windowBuffer = nullptr;
}

}  // namespace brisk
