/*
 * Derives a window's scale by comparing the two widths SDL reports for it.
 */
#include "host/sdl/display_scale.h"

#include <SDL.h>

#include <algorithm>

#include "host/pixel_ratio.h"

namespace brisk {

WindowScale windowScale(SDL_Window* window) {
  int width = 0;
  int height = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
  // A width of 0 never reaches the division. 1600 pixels over 800 units gives 2 in both fields, so
  // logicalPerUnit() stays 1.
  if (width > 0 && pixelWidth != width) {
    const double ratio =
        std::clamp(static_cast<double>(pixelWidth) / width, kMinDevicePixelRatio, kMaxDevicePixelRatio);
    return {ratio, ratio};
  }
  return {};
}

}  // namespace brisk
