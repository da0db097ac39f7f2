#pragma once

#include <gio/gio.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/glib_ptr.h"

namespace brisk::plugins::portal {

/// How the user or the portal ended a request (org.freedesktop.portal.Request.Response's code).
enum class ResponseCode : std::uint32_t { success = 0, cancelled = 1, failed = 2 };

struct PortalResponse {
  ResponseCode code;
  /// The a{sv} results; never null.
  GVariantPtr results;
};

/// A method of a desktop portal interface that answers through a Request object.
struct PortalCall {
  std::string_view interfaceName;
  std::string_view method;
  /// Builds the method's parameters (a floating or owned tuple); the a{sv} options must carry
  /// `handleToken` under "handle_token" so the request's object path is known before the call.
  std::function<GVariant*(std::string_view handleToken)> parameters;
  /// File descriptors passed along (for "h" parameters), or null.
  GUnixFDList* fileDescriptors = nullptr;
};

/// Calls `call` on org.freedesktop.portal.Desktop at /org/freedesktop/portal/desktop and waits for
/// its Response. Blocks the calling thread, running a private main context, until the user answers.
///
/// `replyTimeout` bounds only the wait for the portal to accept the call (a few seconds is right; the
/// user's answer may take any time). Throws PortalUnavailableError when no portal accepts the call in
/// time, and PortalError when the portal refuses the call, leaves the bus before answering or answers
/// with something malformed.
PortalResponse callPortal(const PortalCall& call, std::chrono::milliseconds replyTimeout);

}  // namespace brisk::plugins::portal
