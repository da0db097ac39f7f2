#pragma once

#include <string>
#include <string_view>

#include "plugins/registrant/manifest.h"

namespace brisk::plugins::registrant {

/// The C++ source that defines PluginRegistrant for `manifest`: its application id, and one entry per
/// plug-in, in manifest order, each calling the platform-neutral `<id>::registerPlatform(applicationId)`
/// that the platform's side of the package defines. `manifestName` is what the failure line tells the user
/// to edit.
std::string registrantSource(const Manifest& manifest, std::string_view manifestName);

}  // namespace brisk::plugins::registrant
