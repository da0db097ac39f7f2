#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/atspi/atspi_values.h"
#include "host/atspi/object_path.h"
#include "host/window_geometry.h"
#include "platform/glib_ptr.h"
#include "render/semantics.h"

namespace brisk::atspi {

/// What a client may ask of the UI thread. Called on the bus thread: hand the work over, never wait.
struct UiRequests {
  std::function<void(SemanticsId)> press;
  std::function<void(SemanticsId)> focus;
};

/// The two objects through which live regions are heard by screen readers that take no announcement
/// event: a notification, named by the latest announcement, that shows inside a status bar, whose
/// notifications they read out without moving focus. Neither is anyone's child, so that nothing reading
/// the window meets them.
enum class Announcer { none, statusBar, notification };

/// What an object path names: the application, a node of the current tree, or an announcer.
struct Target {
  bool found = false;
  const SemanticsNode* node = nullptr;
  Announcer announcer = Announcer::none;

  bool isApplication() const { return found && node == nullptr && announcer == Announcer::none; }
  static Target of(const SemanticsNode* node) { return {true, node}; }
};

/// The application's accessible objects as the bus thread serves them: the latest semantics tree, where
/// the window is, the desktop it is embedded in, and what a call may ask of the UI thread. The server and
/// each of GIO's registrations share it, so that a call GIO queued before the server went away still
/// finds it whole. Bus thread only.
struct AccessibleObjects {
  GObjectPtr<GDBusConnection> bus;
  UiRequests requests;
  std::shared_ptr<const SemanticsSnapshot> snapshot;
  WindowGeometry geometry;
  /// The registry's desktop, once embedded.
  std::string parentName;
  std::string parentPath = kNullPath;
  /// What the registry calls the application (Application.Id).
  int applicationId = 0;
  /// What a live region said last, the announcer's notification's name.
  std::string announcement;

  Target resolve(std::string_view path) const;

  /// A reference to the object at `path` of this application: (bus name, path).
  GVariant* reference(const std::string& path) const;
  GVariant* referenceTo(const Target& target) const;
  GVariant* parentOf(const Target& target) const;
  std::vector<SemanticsId> childrenOf(const Target& target) const;
  int indexInParent(const Target& target) const;
  std::string nameOf(const Target& target) const;
};

std::string pathOf(const Target& target);
Role roleOf(const Target& target);
StateSet statesOf(const Target& target);
/// A D-Bus string from application text, which need not be valid UTF-8.
GVariant* stringValue(const std::string& text);
GVariant* stateValue(const StateSet& set);
GVariant* attributesValue(const std::vector<std::pair<std::string, std::string>>& attributes);
void returnError(GDBusMethodInvocation* invocation, const char* name, const std::string& message);

/// The locale of every object: the toolkit's texts are English (United States) whatever the user's.
inline constexpr const char* kLocale = "en_US";
inline constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr const char* kUnknownObject = "org.freedesktop.DBus.Error.UnknownObject";

/// Looks up the object a call is for, answering UnknownObject when it is gone: the node left the tree
/// between the client's look-up and the call.
std::optional<Target> targetOfCall(const AccessibleObjects& objects, const gchar* path,
                                   GDBusMethodInvocation* invocation);

}  // namespace brisk::atspi
