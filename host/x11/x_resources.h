#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brisk::x11 {

/// The value of resource `component`.`name` (such as Xft.dpi) in the text of the root window's
/// RESOURCE_MANAGER property, as xrdb writes it ("Xft.dpi:\t96" lines), with spaces around it removed.
/// The exact name wins over a loose binding ("Xft*dpi", then "*dpi"), and a later line over an earlier one.
std::optional<std::string> resourceValue(std::string_view resources, std::string_view component,
                                         std::string_view name);

}  // namespace brisk::x11
