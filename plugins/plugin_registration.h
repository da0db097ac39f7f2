#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace brisk::plugins {

/// One plug-in of the manifest: its package identifier and the operation that creates this platform's
/// implementation and installs it as the current one (or throws).
struct PluginEntry {
  std::string_view id;
  std::function<void()> registerPlatform;
};

/// Stands in for the text of an exception that is not a std::exception.
inline constexpr std::string_view kUnknownErrorText = "unknown error";

/// The line printed when the registration of plug-in `id` throws, without a line end.
std::string registrationFailureLine(std::string_view id, std::string_view errorText,
                                    std::string_view manifestName);

/// Runs each entry's registration in order. A registration that throws anything is reported as one
/// line on standard output and the next entry runs; nothing is retried and nothing reaches the caller.
void registerAll(std::span<const PluginEntry> entries, std::string_view manifestName);

}  // namespace brisk::plugins
