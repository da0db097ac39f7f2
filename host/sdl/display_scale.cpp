#include "host/sdl/display_scale.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace brisk {
namespace {

constexpr double kReferenceDpi = 96.0;

std::optional<double> xftDevicePixelRatio(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  const char* value = XGetDefault(info.info.x11.display, "Xft", "dpi");
  if (value == nullptr) return std::nullopt;
  const auto ratio = devicePixelRatioFromXftDpi(value);
  if (!ratio) std::fprintf(stderr, "brisk: ignoring Xft.dpi \"%s\": not a number of dots per inch\n", value);
  return ratio;
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace

std::optional<double> devicePixelRatioFromXftDpi(std::string_view value) {
  double dpi = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  const double ratio = std::round(dpi / kReferenceDpi * 4) / 4;
  if (!(ratio >= 0.25)) return std::nullopt;
  return ratio;
}

WindowScale windowScale(SDL_Window* window) {
  int width = 0;
  int height = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
  if (width > 0 && pixelWidth != width) {
    const double ratio = static_cast<double>(pixelWidth) / width;
    return {ratio, ratio};
  }
  return {xftDevicePixelRatio(window).value_or(1.0), 1.0};
}

}  // namespace brisk
