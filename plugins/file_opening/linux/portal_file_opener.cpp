/*
 * Opens files and URIs through the desktop portal, with xdg-open as the fallback. Both entry
 * points check their input first, describe the request as a PortalCall and translate the response
 * with outcomeOf(). Only a PortalUnavailableError leads to xdg-open; other exceptions go to the
 * caller. A file URI is turned into a path and takes the openFile() route.
 */
#include "plugins/file_opening/linux/portal_file_opener.h"

#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/glib_ptr.h"
#include "plugins/file_descriptor.h"
#include "plugins/portal/linux/dbus_string.h"
#include "plugins/portal/linux/portal_error.h"
#include "plugins/portal/linux/portal_request.h"

namespace brisk::plugins::file_opening {
namespace {

constexpr const char* kOpenUri = "org.freedesktop.portal.OpenURI";

// Returns a floating variant, which the enclosing g_variant_new() takes over, so callers must not
// unref it. The token is copied because a string_view need not end in NUL.
GVariant* optionsWithToken(std::string_view token) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&builder, "{sv}", "handle_token", g_variant_new_string(std::string(token).c_str()));
  return g_variant_builder_end(&builder);
}

OpenOutcome outcomeOf(const portal::PortalResponse& response, std::string_view target) {
  switch (response.code) {
    case portal::ResponseCode::success:
      return OpenOutcome::opened;
    case portal::ResponseCode::cancelled:
      return OpenOutcome::cancelled;
    case portal::ResponseCode::failed:
      break;
  }
  throw portal::PortalError("the desktop could not open " + std::string(target));
}

/// Starts `xdg-open argument` detached (GLib reaps it), with no shell in between.
OpenOutcome openWithXdgOpen(const std::string& argument) {
  // A mutable string, because argv takes non-const pointers.
  std::string program = "xdg-open";
  gchar* argv[] = {program.data(), const_cast<gchar*>(argument.c_str()), nullptr};
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error)) {
    GErrorPtr owned(error);
    throw std::runtime_error("cannot start xdg-open to open " + argument + ": " + owned->message);
  }
  // Means only that the process started: its exit status is never looked at.
  return OpenOutcome::opened;
}

}  // namespace

PortalFileOpener::PortalFileOpener(std::chrono::milliseconds replyTimeout) : _replyTimeout(replyTimeout) {}

OpenOutcome PortalFileOpener::openFile(const std::filesystem::path& file) {
  // The fallback passes this path as an argument, so it has to start with a slash: a file named
  // "-x" in /tmp becomes "/tmp/-x" and cannot be read as an option.
  const std::filesystem::path absolute = std::filesystem::absolute(file);
  // The portal takes the file as a descriptor; opening it first is also the existence check.
  FileDescriptor fd(::open(absolute.c_str(), O_PATH | O_CLOEXEC));
  if (fd.fd() < 0) throw std::runtime_error("cannot open " + absolute.string() + ": " + std::strerror(errno));

  GObjectPtr<GUnixFDList> fds(g_unix_fd_list_new());
  GError* error = nullptr;
  // The list duplicates the descriptor and returns its index, 0 for this first entry. The message
  // carries that index as its "h" value, not the descriptor number.
  const gint handle = g_unix_fd_list_append(fds.get(), fd.fd(), &error);
  if (handle < 0) {
    GErrorPtr owned(error);
    throw std::runtime_error("cannot pass " + absolute.string() + " to the desktop: " + owned->message);
  }
  const portal::PortalCall call{.interfaceName = kOpenUri,
                                .method = "OpenFile",
                                .parameters =
                                    [&](std::string_view token) {
                                      return g_variant_new("(s@h@a{sv})", "", g_variant_new_handle(handle),
                                                           optionsWithToken(token));
                                    },
                                .fileDescriptors = fds.get()};
  try {
    return outcomeOf(portal::callPortal(call, _replyTimeout), absolute.string());
  } catch (const portal::PortalUnavailableError&) {
    return openWithXdgOpen(absolute.string());
  }
}

OpenOutcome PortalFileOpener::openUri(std::string_view uri) {
  // The copy supplies the terminating NUL that the C calls below rely on.
  const std::string text(uri);
  portal::requireDbusString(text, "URI");
  GCharPtr scheme(g_uri_parse_scheme(text.c_str()));
  if (!scheme) throw std::invalid_argument("\"" + text + "\" is not a URI: it has no scheme");
  if (g_ascii_strcasecmp(scheme.get(), "file") == 0) {
    gchar* host = nullptr;
    GCharPtr path(g_filename_from_uri(text.c_str(), &host, nullptr));
    const GCharPtr ownedHost(host);
    if (!path) throw std::invalid_argument("\"" + text + "\" is not a local file URI");
    // The path names a file on that host, not here: opening the local file of that name would be wrong.
    if (host != nullptr && g_ascii_strcasecmp(host, "localhost") != 0) {
      throw std::invalid_argument("\"" + text + "\" names a file on another host");
    }
    return openFile(path.get());
  }
  const portal::PortalCall call{
      .interfaceName = kOpenUri, .method = "OpenURI", .parameters = [&](std::string_view token) {
        return g_variant_new("(ss@a{sv})", "", text.c_str(), optionsWithToken(token));
      }};
  try {
    return outcomeOf(portal::callPortal(call, _replyTimeout), text);
  } catch (const portal::PortalUnavailableError&) {
    return openWithXdgOpen(text);
  }
}

}  // namespace brisk::plugins::file_opening
