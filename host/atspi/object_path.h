#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/semantics.h"

namespace brisk::atspi {

/// Where the application's objects live on the accessibility bus.
inline constexpr const char* kObjectsPath = "/org/a11y/atspi/accessible";
/// The application object, named "root" below kObjectsPath; 0 among the ids.
inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr SemanticsId kApplicationId = 0;
/// AT-SPI's null object, for "none".
inline constexpr const char* kNullPath = "/org/a11y/atspi/null";
inline constexpr const char* kCachePath = "/org/a11y/atspi/cache";
/// The announcer's status bar and notification.
inline constexpr const char* kAnnouncerBarPath = "/org/a11y/atspi/accessible/announcer";
inline constexpr const char* kAnnouncementPath = "/org/a11y/atspi/accessible/announcement";

/// The object path of node `id`, or of the application for kApplicationId.
std::string pathOf(SemanticsId id);
/// The node, or kApplicationId, that the last element of a path below kObjectsPath names: "root", or a
/// node's id in decimal without leading zeros, so that each object has exactly one path. Anything else
/// names nothing.
std::optional<SemanticsId> idFromNodeName(std::string_view name);
std::optional<SemanticsId> idFromPath(std::string_view path);

}  // namespace brisk::atspi
