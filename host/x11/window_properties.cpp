/*
 * Builds the values of a window's ICCCM properties as plain bytes and words, without talking to
 * the server. The functions share no state and can be called in any order.
 */
#include "host/x11/window_properties.h"

#include <algorithm>

namespace brisk::x11 {
namespace {

// WM_SIZE_HINTS flags and fields.
constexpr std::uint32_t kMinimumSizeFlag = 1u << 4;
constexpr std::size_t kMinimumWidth = 5;
constexpr std::size_t kMinimumHeight = 6;
// WM_HINTS flags and values.
constexpr std::uint32_t kInputHint = 1u << 0;
constexpr std::uint32_t kStateHint = 1u << 1;
constexpr std::uint32_t kNormalState = 1;

}  // namespace

// The result has NULs inside it, so its length must come from size(): "a" and "B" give four bytes.
std::string wmClass(std::string_view instance, std::string_view className) {
  std::string bytes;
  bytes.append(instance).push_back('\0');
  bytes.append(className).push_back('\0');
  return bytes;
}

LegacyName legacyName(std::string_view title) {
  std::string latin1;
  for (std::size_t i = 0; i < title.size(); ++i) {
    const auto byte = static_cast<unsigned char>(title[i]);
    if (byte < 0x80) {
      latin1.push_back(static_cast<char>(byte));
      continue;
    }
    // U+0080 … U+00FF are two bytes: 0xC2 or 0xC3, then a continuation byte.
    const bool latin1Pair = (byte == 0xC2 || byte == 0xC3) && i + 1 < title.size() &&
                            (static_cast<unsigned char>(title[i + 1]) & 0xC0) == 0x80;
    // One character beyond U+00FF, or a broken sequence, discards what was converted so far, so
    // the text never mixes two encodings.
    if (!latin1Pair) return {false, std::string(title)};
    // For é, 0xC3 0xA9, this is 0xC0 | 0x29 = 0xE9.
    latin1.push_back(
        static_cast<char>(((byte & 0x03) << 6) | (static_cast<unsigned char>(title[i + 1]) & 0x3F)));
    ++i;
  }
  return {true, latin1};
}

std::array<std::uint32_t, 18> sizeHints(PixelSize minimum) {
  std::array<std::uint32_t, 18> hints{};
  hints[0] = kMinimumSizeFlag;
  // A negative size would become a huge number in the cast, so 1 is the least.
  hints[kMinimumWidth] = static_cast<std::uint32_t>(std::max(minimum.width, 1));
  hints[kMinimumHeight] = static_cast<std::uint32_t>(std::max(minimum.height, 1));
  return hints;
}

std::array<std::uint32_t, 9> wmHints() {
  std::array<std::uint32_t, 9> hints{};
  hints[0] = kInputHint | kStateHint;
  hints[1] = 1;  // input
  hints[2] = kNormalState;
  return hints;
}

}  // namespace brisk::x11
