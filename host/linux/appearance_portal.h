#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "core/platform_settings.h"

typedef struct _GCancellable GCancellable;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace brisk {

/// How long the desktop portal gets to answer the first question before the app stays light.
inline constexpr std::chrono::milliseconds kPortalTimeout{200};

/// Follows the colour scheme the user chose in the desktop, as the XDG desktop portal tells it
/// ("org.freedesktop.appearance" "color-scheme": 1 = prefer dark). It asks once and then listens for the
/// portal's SettingChanged, all on a thread of its own, so that start-up never waits for the bus and an
/// unchanging desktop costs no wake-ups. Without a session bus or a portal it stays silent; a value of
/// an unexpected type is reported on stderr in one line and ignored.
class AppearancePortal {
 public:
  /// Starts listening. `changed` runs on the portal's thread: first with the current scheme, once the
  /// portal answers (within `timeout`), then with every change.
  explicit AppearancePortal(std::function<void(Brightness)> changed,
                            std::chrono::milliseconds timeout = kPortalTimeout);
  AppearancePortal(const AppearancePortal&) = delete;
  AppearancePortal& operator=(const AppearancePortal&) = delete;
  /// Stops listening; `changed` is not called once this returns.
  ~AppearancePortal();

 private:
  void listen(const std::function<void(Brightness)>& changed, std::chrono::milliseconds timeout);

  GMainContext* _context;
  GMainLoop* _loop;
  GCancellable* _cancellable;
  std::thread _thread;
};

}  // namespace brisk
