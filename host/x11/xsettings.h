#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace brisk::x11 {

/// An XSETTINGS colour: 16 bits a channel.
struct SettingColor {
  std::uint16_t red = 0;
  std::uint16_t green = 0;
  std::uint16_t blue = 0;
  std::uint16_t alpha = 0xFFFF;

  bool operator==(const SettingColor&) const = default;
};

/// One setting's value: an integer, a string or a colour.
using SettingValue = std::variant<std::int32_t, std::string, SettingColor>;

/// The settings an XSETTINGS manager publishes (such as "Xft/DPI", in 1024ths of a dot per inch, or
/// "Gtk/EnableAnimations"), by name.
using Settings = std::map<std::string, SettingValue, std::less<>>;

/// Reads the _XSETTINGS_SETTINGS property's bytes (the XSETTINGS specification, version 0.5). nullopt
/// when they are malformed anywhere: a manager that writes nonsense is ignored whole.
std::optional<Settings> parseSettings(std::span<const std::uint8_t> bytes);

/// The integer setting `name`, if `settings` has one.
std::optional<std::int32_t> integerSetting(const Settings& settings, std::string_view name);

}  // namespace brisk::x11
