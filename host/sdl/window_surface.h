#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/geometry.h"
#include "paint/surface.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace brisk {

/// The pixels of a window with no GL context: frames are painted straight into SDL's window buffer when
/// it is 32-bit (A|X)RGB8888, or into a buffer of ours that is then copied across.
class WindowSurface {
 public:
  explicit WindowSurface(SDL_Window* window);
  WindowSurface(const WindowSurface&) = delete;
  WindowSurface& operator=(const WindowSurface&) = delete;
  ~WindowSurface();

  /// Where to paint the next frame, sized in device pixels like the window. Throws std::runtime_error when
  /// the window has no buffer.
  Surface& surface();
  /// Puts `areas` (device pixels) of the painted frame on screen, each rectangle on its own.
  void present(std::span<const PixelRect> areas);
  /// Puts everything painted so far on screen again, as after the window was uncovered.
  void presentAll();
  /// Forgets the buffer after the window changed size; the next surface() fetches the new one.
  void invalidate();

 private:
  void copyToWindow(const SDL_Rect* area);

  SDL_Window* _window;
  SDL_Surface* _windowBuffer = nullptr;
  // Only when the window's buffer has a pixel format we cannot paint into.
  std::vector<std::uint8_t> _ownPixels;
  SDL_Surface* _ownBuffer = nullptr;
  std::unique_ptr<Surface> _surface;
  std::vector<SDL_Rect> _presented;  // kept to spare an allocation per frame
};

}  // namespace brisk
