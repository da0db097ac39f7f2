#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusMethodInvocation GDBusMethodInvocation;
typedef struct _GVariant GVariant;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace brisk::testing {

/// The desktop portal's Settings interface on a private session bus, owning the portal's name and
/// answering for "org.freedesktop.appearance" "color-scheme" (0 no preference, 1 dark, 2 light) and
/// "org.gnome.desktop.interface" "enable-animations" on a thread of its own. Ready once constructed.
class FakeSettingsPortal {
 public:
  FakeSettingsPortal(const std::string& busAddress, std::uint32_t colorScheme, bool animations = true);
  FakeSettingsPortal(const FakeSettingsPortal&) = delete;
  FakeSettingsPortal& operator=(const FakeSettingsPortal&) = delete;
  ~FakeSettingsPortal();

  /// Changes the scheme and announces it with SettingChanged, as the portal does when the user switches.
  void setColorScheme(std::uint32_t colorScheme);
  /// Changes whether the desktop animates, and announces it.
  void setAnimations(bool animations);
  /// Announces a change of another setting in the same namespace, which must change nothing.
  void announceOtherSetting();

 private:
  static void handleCall(GDBusConnection*, const char*, const char*, const char*, const char*,
                         GVariant* parameters, GDBusMethodInvocation* invocation, void* data);
  void serve();

  GMainContext* _context;
  GMainLoop* _loop;
  GDBusConnection* _connection;
  std::atomic<std::uint32_t> _colorScheme;
  std::atomic<bool> _animations;
  std::thread _thread;
};

}  // namespace brisk::testing
