#pragma once

#include <glib.h>

#include <filesystem>
#include <vector>

namespace brisk::plugins::portal {

/// The local paths behind the "uris" entry (type as, file:// URIs) of a FileChooser response's
/// results. Throws PortalError when the entry is missing, empty, of another type or names a
/// non-local URI.
std::vector<std::filesystem::path> chosenFiles(GVariant* results);

}  // namespace brisk::plugins::portal
