#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "paint/recently_used_p.h"
#include "paint/round_rect_path_p.h"
#include "paint/shadow_mask_p.h"

namespace brisk {
namespace {

using BoxPasses = std::array<std::array<int, 2>, 3>;  // {left, right} reach of each pass

// line[i] becomes the mean of line[i - left .. i + right]; samples outside the line count as zero.
void boxBlurLine(float* line, int length, int left, int right, std::vector<float>& prefix) {
  prefix.resize(static_cast<std::size_t>(length) + 1);
  prefix[0] = 0.0f;
  for (int i = 0; i < length; ++i) prefix[i + 1] = prefix[i] + line[i];
  const float scale = 1.0f / static_cast<float>(left + right + 1);
  // Near the ends the box reaches past the line; in between it never does, and that loop vectorises.
  const int middleFrom = std::min(left, length);
  const int middleTo = std::max(middleFrom, length - right);
  const auto edge = [&](int i) {
    line[i] = (prefix[std::min(length, i + right + 1)] - prefix[std::max(0, i - left)]) * scale;
  };
  for (int i = 0; i < middleFrom; ++i) edge(i);
  for (int i = middleFrom; i < middleTo; ++i) line[i] = (prefix[i + right + 1] - prefix[i - left]) * scale;
  for (int i = middleTo; i < length; ++i) edge(i);
}

void blurLine(float* line, int length, const BoxPasses& passes, std::vector<float>& prefix) {
  for (const auto& [left, right] : passes) boxBlurLine(line, length, left, right, prefix);
}

// Three box blurs approximate a Gaussian of `sigma` closely; the widths are those the W3C filter effects
// module gives for feGaussianBlur, so the result matches what browsers draw for a CSS box shadow. Each
// line takes its three passes in turn, which gives what three passes over the whole image would.
void gaussianBlur(std::vector<float>& pixels, int width, int height, double sigma) {
  const int d = static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5));
  if (d < 2) return;
  BoxPasses passes;
  if (d % 2 == 1) {
    passes = {{{d / 2, d / 2}, {d / 2, d / 2}, {d / 2, d / 2}}};
  } else {
    passes = {{{d / 2, d / 2 - 1}, {d / 2 - 1, d / 2}, {d / 2, d / 2}}};
  }
  std::vector<float> prefix;
  for (int y = 0; y < height; ++y)
    blurLine(&pixels[static_cast<std::size_t>(y) * width], width, passes, prefix);
  // A column is blurred in a copy of its own, where its samples lie next to each other.
  std::vector<float> column(static_cast<std::size_t>(height));
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) column[y] = pixels[static_cast<std::size_t>(y) * width + x];
    blurLine(column.data(), height, passes, prefix);
    for (int y = 0; y < height; ++y) pixels[static_cast<std::size_t>(y) * width + x] = column[y];
  }
}

ShadowMask renderShadowMask(const ShadowKey& key) {
  // Built in device pixels so the shadow stays as smooth at a device pixel ratio of 2 as at 1.
  const double sigma = key.sigma * key.scale;
  const int pad = static_cast<int>(std::ceil(3 * sigma));
  const int width = static_cast<int>(std::ceil(key.width * key.scale)) + 2 * pad;
  const int height = static_cast<int>(std::ceil(key.height * key.scale)) + 2 * pad;

  CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot create a shadow mask: ") +
                             cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  cairo_t* cairo = cairo_create(surface.get());
  cairo_translate(cairo, pad, pad);
  cairo_scale(cairo, key.scale, key.scale);
  roundRectPath(cairo, {0, 0, key.width, key.height}, key.radius);
  cairo_fill(cairo);
  const cairo_status_t status = cairo_status(cairo);
  cairo_destroy(cairo);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot draw a shadow mask: ") + cairo_status_to_string(status));
  }

  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  std::vector<float> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * width + x] = data[y * stride + x];
  }
  gaussianBlur(pixels, width, height, sigma);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      data[y * stride + x] =
          static_cast<unsigned char>(std::clamp(std::lround(pixels[y * width + x]), 0L, 255L));
    }
  }
  cairo_surface_mark_dirty(surface.get());
  cairo_surface_set_device_scale(surface.get(), key.scale, key.scale);
  return {std::move(surface), pad / key.scale};
}

}  // namespace

const ShadowMask& cachedShadowMask(const ShadowKey& key) {
  thread_local RecentlyUsed<ShadowKey, ShadowMask, 8> masks;
  return masks.find(key, renderShadowMask);
}

}  // namespace brisk
