#include "host/locale.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace brisk {
namespace {

bool allOf(std::string_view text, int (*predicate)(int)) {
  return std::all_of(text.begin(), text.end(),
                     [predicate](char c) { return predicate(static_cast<unsigned char>(c)) != 0; });
}

std::string transformed(std::string_view text, int (*convert)(int)) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(convert(static_cast<unsigned char>(c)));
  return result;
}

std::string_view scriptFromModifier(std::string_view modifier) {
  if (modifier == "latin") return "Latn";
  if (modifier == "cyrillic") return "Cyrl";
  return {};
}

}  // namespace

std::optional<std::string> localeTagFromPosix(std::string_view posix) {
  if (posix.empty() || posix == "C" || posix == "POSIX" || posix.starts_with("C."))
    return std::string(kDefaultLocale);

  std::string_view modifier;
  if (const auto at = posix.find('@'); at != std::string_view::npos) {
    modifier = posix.substr(at + 1);
    posix = posix.substr(0, at);
  }
  if (const auto dot = posix.find('.'); dot != std::string_view::npos) posix = posix.substr(0, dot);
  std::string_view territory;
  if (const auto underscore = posix.find('_'); underscore != std::string_view::npos) {
    territory = posix.substr(underscore + 1);
    posix = posix.substr(0, underscore);
  }
  const std::string_view language = posix;

  if (language.size() < 2 || language.size() > 3 || !allOf(language, std::isalpha)) return std::nullopt;
  const bool territoryValid = territory.empty() ||
                              (territory.size() == 2 && allOf(territory, std::isalpha)) ||
                              (territory.size() == 3 && allOf(territory, std::isdigit));
  if (!territoryValid) return std::nullopt;

  std::string tag = transformed(language, std::tolower);
  if (const std::string_view script = scriptFromModifier(modifier); !script.empty())
    tag += "-" + std::string(script);
  if (!territory.empty()) tag += "-" + transformed(territory, std::toupper);
  return tag;
}

std::string localeFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    if (auto tag = localeTagFromPosix(value)) return *tag;
    std::fprintf(stderr, "brisk: %s=\"%s\" is not a locale name such as de_DE.UTF-8; using %s\n", variable,
                 value, kDefaultLocale.data());
    return std::string(kDefaultLocale);
  }
  return std::string(kDefaultLocale);
}

}  // namespace brisk
