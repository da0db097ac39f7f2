#include "host/atspi/device_event_controller.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <string>
#include <utility>

#include "host/linux/bus_thread.h"

namespace brisk::atspi {
namespace {

constexpr const char* kRegistryName = "org.a11y.atspi.Registry";
constexpr const char* kControllerPath = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr const char* kControllerInterface = "org.a11y.atspi.DeviceEventController";
constexpr std::uint32_t kKeyPressed = 0;
constexpr std::uint32_t kKeyReleased = 1;
// X11's Control mask: with it held, a key types no text but makes a command.
constexpr std::uint32_t kControlMask = 4;

/// What the key types, when it types a visible character; empty otherwise.
std::string typedText(const DeviceKey& key) {
  std::array<char, 8> utf8{};
  const int size = xkb_keysym_to_utf8(key.keysym, utf8.data(), utf8.size());
  if (size <= 1 || (key.modifiers & kControlMask) != 0) return {};
  const auto first = static_cast<unsigned char>(utf8[0]);
  // Control characters (Tab, Return, Escape, Delete) are named instead.
  if (first < 0x20 || first == 0x7F) return {};
  return std::string(utf8.data());
}

std::string keysymName(std::uint32_t keysym) {
  std::array<char, 64> name{};
  if (xkb_keysym_get_name(keysym, name.data(), name.size()) < 0) return {};
  return std::string(name.data());
}

}  // namespace

GVariant* keyEventValue(const DeviceKey& key) {
  const std::string text = typedText(key);
  const bool isText = !text.empty();
  const std::string string = isText ? text : keysymName(key.keysym);
  // The registry reads (uiiiisb), whatever its introspection says; the casts keep the bits.
  return g_variant_new("(uiiiisb)", key.pressed ? kKeyPressed : kKeyReleased, static_cast<gint32>(key.keysym),
                       static_cast<gint32>(key.keycode), static_cast<gint32>(key.modifiers),
                       static_cast<gint32>(key.timeMs), string.c_str(), isText);
}

void notifyKeyListeners(BusThread& thread, GDBusConnection* bus, const DeviceKey& key, int timeoutMs,
                        std::function<void(KeyAnswer answer)> done) {
  GVariant* event = keyEventValue(key);
  // No cancellable: every key gets its answer, an error at worst, so that the keys behind it move on.
  thread.call(bus, kRegistryName, kControllerPath, kControllerInterface, "NotifyListenersSync",
              g_variant_new_tuple(&event, 1), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
              timeoutMs, nullptr, [done = std::move(done)](GVariant* reply, const GError* error) {
                if (reply == nullptr) {
                  const bool timedOut = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
                  return done(timedOut ? KeyAnswer::none : KeyAnswer::passed);
                }
                gboolean consumed = FALSE;
                g_variant_get(reply, "(b)", &consumed);
                done(consumed ? KeyAnswer::consumed : KeyAnswer::passed);
              });
}

}  // namespace brisk::atspi
