#pragma once

#include <string_view>

namespace brisk::plugins {

/// Installs the plug-ins listed in the program's manifest (brisk.json), in its order, for the platform
/// being built. Its definition is generated from the manifest at build time (brisk_plugin_registrant() in
/// CMake); a program without a manifest links one that registers nothing.
class PluginRegistrant {
 public:
  PluginRegistrant() = delete;

  /// The manifest's reverse-DNS application id ("dev.brisk.demo"); empty without a manifest.
  static std::string_view applicationId();

  /// Call once at start-up. Registrations are cheap (no disk, no bus); one that fails prints one line
  /// naming the plug-in and the rest still register. Never throws.
  static void register_();
};

}  // namespace brisk::plugins
