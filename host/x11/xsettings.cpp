/*
 * Turns a settings property's raw bytes into a map from name to value, and looks integers up in
 * that map. parseSettings takes the byte order from the first byte, then walks the blob once
 * through a Reader, so its reads must follow the order in which the fields lie. A read that runs
 * out of bytes ends the parse with nullopt, so a caller gets the complete map or nothing.
 */
#include "host/x11/xsettings.h"

namespace brisk::x11 {
namespace {

enum class SettingType : std::uint8_t { integer = 0, string = 1, color = 2 };

/// Reads the blob front to back in its own byte order; every read says whether the bytes were there.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, bool bigEndian) : _bytes(bytes), _bigEndian(bigEndian) {}

  bool skip(std::size_t count) {
    // `_at` never passes the end, so this subtraction cannot wrap, whereas `_at + count` could
    // overflow for a huge count.
    if (_bytes.size() - _at < count) return false;
    _at += count;
    return true;
  }
  template <typename Unsigned>
  bool read(Unsigned& value) {
    if (_bytes.size() - _at < sizeof(Unsigned)) return false;
    value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
      // Takes the most significant byte first in either order: little-endian 34 12 gives index 1
      // (0x12), then index 0 (0x34), so 0x1234.
      const std::size_t index = _bigEndian ? i : sizeof(Unsigned) - 1 - i;
      value = static_cast<Unsigned>((value << 8) | _bytes[_at + index]);
    }
    _at += sizeof(Unsigned);
    return true;
  }
  /// `length` bytes of text, then padding to a multiple of four.
  bool readText(std::size_t length, std::string& text) {
    // A length of 5 uses up 8 bytes. A length near the top of size_t wraps to a small `padded`,
    // which the first test below catches.
    const std::size_t padded = (length + 3) / 4 * 4;
    if (padded < length || _bytes.size() - _at < padded) return false;
    text.assign(reinterpret_cast<const char*>(_bytes.data() + _at), length);
    _at += padded;
    return true;
  }

 private:
  std::span<const std::uint8_t> _bytes;
  bool _bigEndian;
  std::size_t _at = 0;
};

}  // namespace

std::optional<Settings> parseSettings(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes[0] > 1) return std::nullopt;
  // The reader starts at byte 0, so the skip of 4 below passes the byte-order byte and the three
  // after it.
  Reader reader(bytes, bytes[0] == 1);
  std::uint32_t serial = 0;
  std::uint32_t count = 0;
  if (!reader.skip(4) || !reader.read(serial) || !reader.read(count)) return std::nullopt;
  Settings settings;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t type = 0;
    std::uint16_t nameLength = 0;
    std::string name;
    std::uint32_t lastChange = 0;
    if (!reader.read(type) || !reader.skip(1) || !reader.read(nameLength) ||
        !reader.readText(nameLength, name) || !reader.read(lastChange))
      return std::nullopt;
    switch (static_cast<SettingType>(type)) {
      case SettingType::integer: {
        std::uint32_t value = 0;
        if (!reader.read(value)) return std::nullopt;
        // The same 32 bits read as signed: 0xFFFFFFFF becomes -1. When a name occurs twice, the
        // later setting replaces the earlier.
        settings[name] = static_cast<std::int32_t>(value);
        break;
      }
      case SettingType::string: {
        std::uint32_t length = 0;
        std::string value;
        if (!reader.read(length) || !reader.readText(length, value)) return std::nullopt;
        settings[name] = std::move(value);
        break;
      }
      case SettingType::color: {
        SettingColor color;
        // The specification's order: red, blue, green, alpha.
        if (!reader.read(color.red) || !reader.read(color.blue) || !reader.read(color.green) ||
            !reader.read(color.alpha))
          return std::nullopt;
        settings[name] = color;
        break;
      }
      default:
        // Without a known type the value's length is unknown too, so the next setting could not be
        // found.
        return std::nullopt;
    }
  }
  return settings;
}

std::optional<std::int32_t> integerSetting(const Settings& settings, std::string_view name) {
  const auto found = settings.find(name);
  if (found == settings.end()) return std::nullopt;
  // A string or colour under this name gives nullopt, just as a missing name does.
  if (const auto* value = std::get_if<std::int32_t>(&found->second)) return *value;
  return std::nullopt;
}

}  // namespace brisk::x11
