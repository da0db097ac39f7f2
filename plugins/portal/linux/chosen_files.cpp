/*
 * Turns a file chooser response into local paths, with cancelling as nullopt and failure as a
 * PortalError.
 */
#include "plugins/portal/linux/chosen_files.h"

#include <string>

#include "platform/glib_ptr.h"
#include "plugins/portal/linux/portal_error.h"

namespace brisk::plugins::portal {

std::vector<std::filesystem::path> chosenFiles(GVariant* results) {
  // The lookup gives null both for a missing key and for a value that is not a string array, so
  // both end in the error below.
  GVariantPtr uris(g_variant_lookup_value(results, "uris", G_VARIANT_TYPE_STRING_ARRAY));
  if (!uris || g_variant_n_children(uris.get()) == 0) {
    throw PortalError("the file chooser answered without any file");
  }
  std::vector<std::filesystem::path> paths;
  const gsize count = g_variant_n_children(uris.get());
  for (gsize index = 0; index < count; ++index) {
    const gchar* uri = nullptr;
    // "&s" borrows the string from the variant: it must not be freed and is valid only while uris
    // lives.
    g_variant_get_child(uris.get(), index, "&s", &uri);
    GCharPtr path(g_filename_from_uri(uri, nullptr, nullptr));
    if (!path) {
      // Escaping keeps control characters and non-ASCII bytes out of the message.
      GCharPtr printable(g_strescape(uri, nullptr));
      throw PortalError("the file chooser answered with a URI that is not a local file: " +
                        std::string(printable.get()));
    }
    paths.emplace_back(path.get());
  }
  return paths;
}

std::optional<std::vector<std::filesystem::path>> answeredFiles(const PortalResponse& response,
                                                                const std::string& failureText) {
  switch (response.code) {
    case ResponseCode::success:
      // The results are read only on success.
      return chosenFiles(response.results.get());
    case ResponseCode::cancelled:
      return std::nullopt;
    case ResponseCode::failed:
      break;
  }
  throw PortalError(failureText);
}

}  // namespace brisk::plugins::portal
