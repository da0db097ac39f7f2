#pragma once

namespace brisk::plugins {

/// Installs the plug-ins listed in the manifest (brisk.json), in its order, for the platform being
/// built. Its definition is generated from the manifest at build time.
class PluginRegistrant {
 public:
  PluginRegistrant() = delete;

  /// Call once at start-up. Registrations are cheap (no disk, no bus); one that fails prints one line
  /// naming the plug-in and the rest still register. Never throws.
  static void register_();
};

}  // namespace brisk::plugins
