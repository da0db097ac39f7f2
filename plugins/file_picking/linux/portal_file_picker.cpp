/*
 * Picks files by calling OpenFile on the portal's file chooser. All texts are checked first, then
 * the title, the multiple flag and the filters are packed into a variant once the call supplies
 * its token. answeredFiles() turns the response into paths, and the number of paths is checked
 * against the request.
 */
#include "plugins/file_picking/linux/portal_file_picker.h"

#include "plugins/portal/linux/chosen_files.h"
#include "plugins/portal/linux/dbus_string.h"
#include "plugins/portal/linux/portal_error.h"
#include "plugins/portal/linux/portal_request.h"

namespace brisk::plugins::file_picking {
namespace {

// These go through variadic GVariant calls as "u", so their type must stay exactly 32 bits
// unsigned.
constexpr guint32 kGlobPattern = 0;
constexpr guint32 kMimeType = 1;

// Runs before any variant is built, since GVariant strings must be valid UTF-8.
void requireDbusStrings(const FilePickingOptions& options) {
  portal::requireDbusString(options.title, "file chooser title");
  for (const FileTypeFilter& filter : options.filters) {
    portal::requireDbusString(filter.label, "file filter label");
    for (const std::string& pattern : filter.patterns)
      portal::requireDbusString(pattern, "file filter pattern");
    for (const std::string& type : filter.mimeTypes) portal::requireDbusString(type, "file filter MIME type");
  }
}

/// The portal's a(sa(us)) filter list.
GVariant* filtersVariant(const std::vector<FileTypeFilter>& filters) {
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa(us))"));
  for (const FileTypeFilter& filter : filters) {
    GVariantBuilder rules;
    g_variant_builder_init(&rules, G_VARIANT_TYPE("a(us)"));
    for (const std::string& pattern : filter.patterns)
      g_variant_builder_add(&rules, "(us)", kGlobPattern, pattern.c_str());
    for (const std::string& type : filter.mimeTypes)
      g_variant_builder_add(&rules, "(us)", kMimeType, type.c_str());
    // Adding &rules ends that builder and moves its content into the list, so it gets no
    // g_variant_builder_end() of its own. A filter "Text" with pattern "*.txt" and type
    // "text/plain" becomes ("Text", [(0, "*.txt"), (1, "text/plain")]).
    g_variant_builder_add(&list, "(sa(us))", filter.label.c_str(), &rules);
  }
  return g_variant_builder_end(&list);
}

}  // namespace

PortalFilePicker::PortalFilePicker(std::chrono::milliseconds replyTimeout) : _replyTimeout(replyTimeout) {}

std::optional<std::vector<std::filesystem::path>> PortalFilePicker::pickFiles(
    const FilePickingOptions& options) {
  requireDbusStrings(options);
  const portal::PortalCall call{
      .interfaceName = "org.freedesktop.portal.FileChooser",
      .method = "OpenFile",
      .parameters = [&](std::string_view token) {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&builder, "{sv}", "handle_token",
                              g_variant_new_string(std::string(token).c_str()));
        g_variant_builder_add(&builder, "{sv}", "multiple", g_variant_new_boolean(options.multiple));
        // Without filters the option is left out altogether, so any file can be picked.
        if (!options.filters.empty()) {
          g_variant_builder_add(&builder, "{sv}", "filters", filtersVariant(options.filters));
        }
        return g_variant_new("(ssa{sv})", "", options.title.c_str(), &builder);
      }};
  auto files =
      portal::answeredFiles(portal::callPortal(call, _replyTimeout), "the file chooser failed to pick files");
  // A cancelled chooser gives nullopt and passes through; an empty list cannot get here, because
  // answeredFiles() throws for it.
  if (files && !options.multiple && files->size() > 1)
    throw portal::PortalError("the file chooser answered with several files for one");
  return files;
}

}  // namespace brisk::plugins::file_picking
