#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brisk {

/// The locale assumed when the environment names none, or names "C" or "POSIX".
inline constexpr std::string_view kDefaultLocale = "en-US";

/// Converts a POSIX locale name, language[_TERRITORY][.codeset][@modifier] such as "de_DE.UTF-8", to a
/// BCP 47 tag such as "de-DE". The codeset is dropped; the modifiers "latin" and "cyrillic" become a
/// script subtag ("sr_RS@latin" → "sr-Latn-RS"), others are dropped. "C", "POSIX" and "" give
/// kDefaultLocale. Returns nullopt when `posix` is not a locale name.
std::optional<std::string> localeTagFromPosix(std::string_view posix);

/// The user's locale as a BCP 47 tag, from the first non-empty of LC_ALL, LC_MESSAGES and LANG. A value
/// that is not a locale name is reported on stderr in one line and kDefaultLocale is used.
std::string localeFromEnvironment();

}  // namespace brisk
