#include <cstring>

#include "paint/pixel_blend_p.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brisk {
namespace {

// Each of the four channels of `pixel` times `factor` / 255, rounded as Cairo's compositing rounds.
inline std::uint32_t scaled(std::uint32_t pixel, std::uint32_t factor) {
  std::uint32_t redBlue = (pixel & 0x00FF00FFu) * factor + 0x00800080u;
  redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t alphaGreen = ((pixel >> 8) & 0x00FF00FFu) * factor + 0x00800080u;
  alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return redBlue | alphaGreen;
}

// Fills `count` pixels with `value`: the compiler's loop stores one pixel at a time, and a window's
// background is a million of them.
void fillRun(std::uint32_t* run, int count, std::uint32_t value) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(run + i), four);
#endif
  for (; i < count; ++i) run[i] = value;
}

}  // namespace

// A premultiplied colour over a premultiplied pixel cannot carry from one channel into the next, so the sums
// need no saturation.
void blendRun(std::uint32_t* run, int count, std::uint32_t color, std::uint32_t opaqueBits) {
  const std::uint32_t keep = 255 - (color >> 24);
  // An opaque colour keeps nothing of what was there (an opaque container's inside).
  if (keep == 0) {
    fillRun(run, count, color);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each channel widened to 16 bits, where the multiplication is one instruction.
  const __m128i zero = _mm_setzero_si128();
  const __m128i keepWide = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i source = _mm_set1_epi32(static_cast<int>(color));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(opaqueBits));
  const __m128i by257 = _mm_set1_epi16(0x0101);
  // (t + (t >> 8)) >> 8 equals (t × 257) >> 16 for every t = channel × factor + 128: one multiplication
  // instead of two shifts and an addition.
  const auto scaledWide = [&](__m128i channels) {
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(channels, keepWide), half), by257);
  };
  // Most runs lie over one flat colour (a container's inside): four pixels just as the last four blend to
  // just what those did, and are not worked out again.
  __m128i lastPixels = _mm_setzero_si128();
  __m128i lastBlended = source;
  for (; i + 4 <= count; i += 4) {
    const __m128i pixels = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(run + i)), opaque);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(pixels, lastPixels)) != 0xFFFF) {
      const __m128i low = scaledWide(_mm_unpacklo_epi8(pixels, zero));
      const __m128i high = scaledWide(_mm_unpackhi_epi8(pixels, zero));
      lastPixels = pixels;
      lastBlended = _mm_adds_epu8(_mm_packus_epi16(low, high), source);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(run + i), lastBlended);
  }
#endif
  for (; i < count; ++i) run[i] = color + scaled(run[i] | opaqueBits, keep);
}

void blendPixel(std::uint32_t& pixel, std::uint32_t color, std::uint32_t coverage, std::uint32_t opaqueBits) {
  if (coverage == 0) return;
  const std::uint32_t source = coverage >= 255 ? color : scaled(color, coverage);
  pixel = source + scaled(pixel | opaqueBits, 255 - (source >> 24));
}

void blendMaskedRun(std::uint32_t* run, const std::uint8_t* coverage, int count, std::uint32_t color,
                    std::uint32_t opaqueBits) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, two per register with each channel in 16 bits.
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i by257 = _mm_set1_epi16(0x0101);
  const __m128i full = _mm_set1_epi16(0xFF);
  const __m128i colorWide = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(opaqueBits));
  const auto times = [&](__m128i a, __m128i b) {
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(a, b), half), by257);
  };
  // `masks` holds each pixel's coverage in all four of its channels.
  const auto blendTwo = [&](__m128i pixels, __m128i masks) {
    const __m128i source = times(colorWide, masks);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    return _mm_add_epi16(source, times(pixels, _mm_sub_epi16(full, alpha)));
  };
  for (; i + 4 <= count; i += 4) {
    std::uint32_t four = 0;
    std::memcpy(&four, coverage + i, sizeof four);
    if (four == 0) continue;
    const __m128i pixels = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(run + i)), opaque);
    const __m128i wide = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
    const __m128i paired = _mm_unpacklo_epi16(wide, wide);
    const __m128i low = blendTwo(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi32(paired, paired));
    const __m128i high = blendTwo(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi32(paired, paired));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(run + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < count; ++i) blendPixel(run[i], color, coverage[i], opaqueBits);
}

PixelRect replacePixels(const PixelBuffer& pixels, const PixelRect& clip, const PixelRect& rect,
                        std::uint32_t color) {
  const PixelRect area = clip.intersected(rect).intersected(pixels.bounds());
  if (area.isEmpty()) return {};
  const std::uint32_t value = color | (pixels.opaqueBits());
  for (int y = area.y; y < area.y + area.height; ++y) fillRun(pixels.row(y) + area.x, area.width, value);
  return area;
}

PixelRect blendThroughMask(const PixelBuffer& pixels, const PixelRect& clip, const CoverageMask& mask,
                           std::uint32_t color) {
  const PixelRect area =
      clip.intersected({mask.x, mask.y, mask.width, mask.height}).intersected(pixels.bounds());
  if (area.isEmpty()) return {};
  const std::uint32_t opaqueBits = pixels.opaqueBits();
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::uint8_t* coverage =
        mask.data + static_cast<std::ptrdiff_t>(y - mask.y) * mask.stride + (area.x - mask.x);
    blendMaskedRun(pixels.row(y) + area.x, coverage, area.width, color, opaqueBits);
  }
  return area;
}

}  // namespace brisk
