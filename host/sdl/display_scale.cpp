#include "host/sdl/display_scale.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/decimal_number.h"

namespace brisk {
namespace {

constexpr double kReferenceDpi = 96.0;
constexpr double kMinDevicePixelRatio = 0.25;

// Dots per inch / 96 in quarter steps, not yet capped; nullopt for anything but a finite number.
std::optional<double> quarterStepRatio(std::string_view value) {
  const std::optional<double> dpi = parseDecimal(value);
  if (!dpi || !std::isfinite(*dpi)) return std::nullopt;
  const double ratio = std::round(*dpi / kReferenceDpi * 4) / 4;
  if (!(ratio >= kMinDevicePixelRatio)) return std::nullopt;
  return ratio;
}

std::optional<double> xftDevicePixelRatio(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  const char* value = XGetDefault(info.info.x11.display, "Xft", "dpi");
  if (value == nullptr) return std::nullopt;
  const auto ratio = quarterStepRatio(value);
  // Told once per value, not at every resize that reads it again.
  static std::string reported;
  if (reported != value && (!ratio || *ratio > kMaxDevicePixelRatio)) {
    reported = value;
    if (!ratio) {
      std::fprintf(stderr, "brisk: ignoring Xft.dpi \"%s\": not a number of dots per inch\n", value);
    } else {
      std::fprintf(stderr, "brisk: Xft.dpi \"%s\" asks for a pixel ratio above %g; using %g\n", value,
                   kMaxDevicePixelRatio, kMaxDevicePixelRatio);
    }
  }
  if (!ratio) return std::nullopt;
  return std::min(*ratio, kMaxDevicePixelRatio);
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace

std::optional<double> devicePixelRatioFromXftDpi(std::string_view value) {
  const auto ratio = quarterStepRatio(value);
  if (!ratio) return std::nullopt;
  return std::min(*ratio, kMaxDevicePixelRatio);
}

WindowScale windowScale(SDL_Window* window) {
  int width = 0;
  int height = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
  if (width > 0 && pixelWidth != width) {
    const double ratio =
        std::clamp(static_cast<double>(pixelWidth) / width, kMinDevicePixelRatio, kMaxDevicePixelRatio);
    return {ratio, ratio};
  }
  return {xftDevicePixelRatio(window).value_or(1.0), 1.0};
}

}  // namespace brisk
