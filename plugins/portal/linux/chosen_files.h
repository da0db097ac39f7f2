#pragma once

#include <glib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plugins/portal/linux/portal_request.h"

namespace brisk::plugins::portal {

/// The local paths behind the "uris" entry (type as, file:// URIs) of a FileChooser response's
/// results. Throws PortalError when the entry is missing, empty, of another type or names a
/// non-local URI.
std::vector<std::filesystem::path> chosenFiles(GVariant* results);

/// The files of a FileChooser answer: nullopt when the user cancelled, a PortalError saying
/// `failureText` when the portal reports a failure, else chosenFiles() of its results.
std::optional<std::vector<std::filesystem::path>> answeredFiles(const PortalResponse& response,
                                                                const std::string& failureText);

}  // namespace brisk::plugins::portal
