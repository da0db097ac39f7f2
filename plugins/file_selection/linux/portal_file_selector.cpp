/*
 * Asks the portal's file chooser for one directory or one save path. Each method checks its texts
 * before calling, then builds the options in a callback that receives the request token, starting
 * with startOptions(). chosenPath() reduces either response to a single path, nullopt or an
 * exception.
 */
#include "plugins/file_selection/linux/portal_file_selector.h"

#include <stdexcept>

#include "plugins/portal/linux/chosen_files.h"
#include "plugins/portal/linux/dbus_string.h"
#include "plugins/portal/linux/portal_error.h"
#include "plugins/portal/linux/portal_request.h"

namespace brisk::plugins::file_selection {
namespace {

constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";

// Initialises the caller's builder, so it must run once and before any other option is added. The
// builder is later consumed by the g_variant_new() that gets its address.
void startOptions(GVariantBuilder* builder, std::string_view token) {
  g_variant_builder_init(builder, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(builder, "{sv}", "handle_token", g_variant_new_string(std::string(token).c_str()));
}

/// The one path a successful answer carries; nullopt when the user cancelled.
std::optional<std::filesystem::path> chosenPath(const portal::PortalResponse& response,
                                                std::string_view what) {
  const auto paths =
      portal::answeredFiles(response, "the file chooser failed to choose " + std::string(what));
  if (!paths) return std::nullopt;
  // answeredFiles() already refuses an empty answer, so a size other than 1 means several paths.
  if (paths->size() != 1) throw portal::PortalError("the file chooser answered with several paths for one");
  return paths->front();
}

}  // namespace

PortalFileSelector::PortalFileSelector(std::chrono::milliseconds replyTimeout)
    : _replyTimeout(replyTimeout) {}

std::optional<std::filesystem::path> PortalFileSelector::chooseDirectory(const DirectoryOptions& options) {
  portal::requireDbusString(options.title, "file chooser title");
  const portal::PortalCall call{
      .interfaceName = kFileChooser, .method = "OpenFile", .parameters = [&](std::string_view token) {
        GVariantBuilder builder;
        startOptions(&builder, token);
        // Turns OpenFile from picking files into picking a folder; the method name alone does not
        // show it.
        g_variant_builder_add(&builder, "{sv}", "directory", g_variant_new_boolean(TRUE));
        g_variant_builder_add(&builder, "{sv}", "multiple", g_variant_new_boolean(FALSE));
        return g_variant_new("(ssa{sv})", "", options.title.c_str(), &builder);
      }};
  return chosenPath(portal::callPortal(call, _replyTimeout), "a directory");
}

std::optional<std::filesystem::path> PortalFileSelector::chooseSaveLocation(const SaveOptions& options) {
  portal::requireDbusString(options.title, "file chooser title");
  portal::requireDbusString(options.suggestedName, "suggested file name");
  // Refuses names that hold or act as a path, before any chooser appears: "a/b.txt" and ".."
  // throw, while ".profile" and the empty string pass.
  if (options.suggestedName.find('/') != std::string::npos || options.suggestedName == "." ||
      options.suggestedName == "..") {
    throw std::invalid_argument("suggested file name \"" + options.suggestedName +
                                "\" is not a plain file name");
  }
  const portal::PortalCall call{
      .interfaceName = kFileChooser, .method = "SaveFile", .parameters = [&](std::string_view token) {
        GVariantBuilder builder;
        startOptions(&builder, token);
        // An empty name means no suggestion, so the option is omitted instead of being sent as an
        // empty string.
        if (!options.suggestedName.empty()) {
          g_variant_builder_add(&builder, "{sv}", "current_name",
                                g_variant_new_string(options.suggestedName.c_str()));
        }
        return g_variant_new("(ssa{sv})", "", options.title.c_str(), &builder);
      }};
  return chosenPath(portal::callPortal(call, _replyTimeout), "a place to save");
}

}  // namespace brisk::plugins::file_selection
