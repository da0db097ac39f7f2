#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brisk::plugins::registrant {

/// The project's plug-in manifest (brisk.json): the application's id and the plug-ins to register.
struct Manifest {
  /// Reverse-DNS name, such as "dev.brisk.demo".
  std::string applicationId;
  /// Package identifiers in registration order, each once.
  std::vector<std::string> plugins;
};

/// A manifest that breaks a rule. The message is one line: "<file>: <field or place>: <what is wrong>".
class ManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Parses `text`, the contents of `file` (used in messages only), as exactly one JSON object with the
/// fields "applicationId" (a reverse-DNS name) and "plugins" (a list of distinct lower-case package
/// identifiers), and nothing else: no comments, no trailing commas, no repeated or unknown fields, nothing
/// after the object. Throws ManifestError.
Manifest parseManifest(std::string_view text, const std::filesystem::path& file);

/// Checks that every listed plug-in has a package under `pluginsDirectory`, that is a
/// `<id>/register_platform.h` declaring its registration. Throws ManifestError.
void requirePackages(const Manifest& manifest, const std::filesystem::path& file,
                     const std::filesystem::path& pluginsDirectory);

}  // namespace brisk::plugins::registrant
