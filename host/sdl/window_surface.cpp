/*
 * Keeps one canvas over whichever pixel memory the window can use, until invalidate() drops it.
 * surface() tries the X presenter first; when that is absent or finds no memory, sdlSurface()
 * serves the rest of the object's life. A frame runs surface(), painting, then present() or
 * presentAll(), both of which do nothing while there is no canvas. The pixels under the canvas are
 * held by the presenter, by SDL or by _ownPixels, so a resize must be followed by invalidate()
 * before the next surface().
 */
#include "host/sdl/window_surface.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace brisk {
namespace {

constexpr int kBytesPerPixel = 4;

bool paintableInPlace(const SDL_Surface& buffer) {
  const Uint32 format = buffer.format->format;
  // A surface that needs locking has valid pixels only between lock and unlock, but the canvas
  // keeps its pointer across frames.
  return (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(&buffer);
}

}  // namespace

WindowSurface::WindowSurface(SDL_Window* window)
    : _window(window)
#ifndef __APPLE__
      ,
      _presenter(XPresenter::forWindow(window))
#endif
{
}

WindowSurface::~WindowSurface() {
  invalidate();
}

Surface& WindowSurface::surface() {
#ifndef __APPLE__
  if (_presenter) {
    // Never paint pixels the server is still reading.
    _presenter->waitUntilRead();
    if (_surface) return *_surface;
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(_window, &width, &height);
    // A side of 0 becomes 1, so the presenter is not asked for an empty block of memory.
    width = std::clamp(width, 1, Surface::kMaxSide);
    height = std::clamp(height, 1, Surface::kMaxSide);
    if (std::uint8_t* pixels = _presenter->pixels(width, height)) {
      _surface = std::make_unique<Surface>(pixels, width, height, _presenter->stride());
      return *_surface;
    }
    // No memory for the pixels: SDL's window buffer may still be had.
    _presenter.reset();
  }
#endif
  return sdlSurface();
}

Surface& WindowSurface::sdlSurface() {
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
  // _ownBuffer and the canvas both point into this vector, so it must not be resized while either
  // exists.
  _ownPixels.assign(static_cast<std::size_t>(stride) * height, 0);
  _ownBuffer = SDL_CreateRGBSurfaceWithFormatFrom(_ownPixels.data(), width, height, 32, stride,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (_ownBuffer == nullptr)
    throw std::runtime_error(std::string("no buffer to paint into: ") + SDL_GetError());
  // A surface with alpha blends by default; the blit has to replace the window's old pixels
  // instead.
  SDL_SetSurfaceBlendMode(_ownBuffer, SDL_BLENDMODE_NONE);
  _surface = std::make_unique<Surface>(_ownPixels.data(), width, height, stride);
  return *_surface;
}

void WindowSurface::copyToWindow(const SDL_Rect* area) {
  if (_ownBuffer == nullptr) return;
  // SDL writes the clipped rectangle back into the target, so it gets a copy and the caller's area
  // stays intact.
  SDL_Rect target = area != nullptr ? *area : SDL_Rect{0, 0, _ownBuffer->w, _ownBuffer->h};
  SDL_BlitSurface(_ownBuffer, area, _windowBuffer, &target);
}

void WindowSurface::present(std::span<const Rect> areas, double devicePixelRatio) {
  if (!_surface) return;
  _presented.clear();
  for (const Rect& area : areas) {
    // Rounds outwards so that partly covered pixels are included: x 3 and width 5 at ratio 1.5
    // span 4.5 to 12, giving left 4, right 12. Clipping to the canvas matters as well, since the
    // presenter does not clip.
    const int left = std::max(0, static_cast<int>(std::floor(area.x * devicePixelRatio)));
    const int top = std::max(0, static_cast<int>(std::floor(area.y * devicePixelRatio)));
    const int right =
        std::min(_surface->width(), static_cast<int>(std::ceil(area.right() * devicePixelRatio)));
    const int bottom =
        std::min(_surface->height(), static_cast<int>(std::ceil(area.bottom() * devicePixelRatio)));
    if (right > left && bottom > top) _presented.push_back({left, top, right - left, bottom - top});
  }
  if (_presented.empty()) return;
#ifndef __APPLE__
  if (_presenter) {
    _presenter->present(_presented.data(), static_cast<int>(_presented.size()));
    return;
  }
#endif
  for (const SDL_Rect& area : _presented) copyToWindow(&area);
  SDL_UpdateWindowSurfaceRects(_window, _presented.data(), static_cast<int>(_presented.size()));
}

void WindowSurface::presentAll() {
  if (!_surface) return;
#ifndef __APPLE__
  if (_presenter) {
    const SDL_Rect all{0, 0, _surface->width(), _surface->height()};
    _presenter->present(&all, 1);
    return;
  }
#endif
  copyToWindow(nullptr);
  SDL_UpdateWindowSurface(_window);
}

void WindowSurface::invalidate() {
  // The canvas and _ownBuffer go before the pixels they point to; SDL_FreeSurface leaves those
  // alone, as SDL did not allocate them.
  _surface.reset();
  if (_ownBuffer != nullptr) SDL_FreeSurface(_ownBuffer);
  _ownBuffer = nullptr;
  _ownPixels.clear();
  // The window owns its buffer and frees it when it makes a new one.
  _windowBuffer = nullptr;
}

}  // namespace brisk
