#include "host/x11/display_settings.h"

#include <cmath>
#include <cstdio>

#include "core/decimal_number.h"
#include "host/pixel_ratio.h"
#include "host/x11/x11_connection.h"
#include "host/x11/x11_reply.h"
#include "host/x11/x_resources.h"

namespace brisk::x11 {
namespace {

// Xft/DPI is in 1024ths of a dot per inch; -1 leaves it to the default.
constexpr double kXftDpiUnit = 1024.0;
// Enough for any settings or resources a desktop writes: 4 MB, in 32-bit units.
constexpr std::uint32_t kLongestProperty = 1u << 20;

std::string propertyText(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
  if (!reply || reply->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

}  // namespace

DisplaySettings::DisplaySettings(Connection& connection) : _connection(connection) {
  xcb_connection_t* c = connection.get();
  // A new manager announces itself to the root window's StructureNotify listeners; resources are a
  // property of the root window.
  const std::uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, connection.screen().root, XCB_CW_EVENT_MASK, &rootEvents);
  findManager();
  readResources();
  readSettings();
  update();
}

void DisplaySettings::findManager() {
  xcb_connection_t* c = _connection.get();
  const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      c, xcb_get_selection_owner(c, _connection.atoms().xsettingsSelection), nullptr));
  _manager = owner ? owner->owner : XCB_NONE;
  if (_manager == XCB_NONE) return;
  // Its settings change as a property of its window, and it is gone when the window is. Should it be
  // gone already, the server answers with an error that nobody waits for, and the manager stays unheard.
  const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, _manager, XCB_CW_EVENT_MASK, &events);
}

void DisplaySettings::readSettings() {
  _settings.clear();
  if (_manager == XCB_NONE) return;
  xcb_connection_t* c = _connection.get();
  const xcb_atom_t property = _connection.atoms().xsettingsSettings;
  const std::string bytes =
      propertyText(c, xcb_get_property(c, 0, _manager, property, property, 0, kLongestProperty));
  if (auto settings = parseSettings({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}))
    _settings = std::move(*settings);
}

void DisplaySettings::readResources() {
  xcb_connection_t* c = _connection.get();
  _resources = propertyText(c, xcb_get_property(c, 0, _connection.screen().root, XCB_ATOM_RESOURCE_MANAGER,
                                                XCB_ATOM_STRING, 0, kLongestProperty));
}

void DisplaySettings::update() {
  if (const auto dpi = integerSetting(_settings, "Xft/DPI"); dpi && *dpi > 0) {
    if (const auto ratio = devicePixelRatioFromDpi(*dpi / kXftDpiUnit)) {
      _devicePixelRatio = *ratio;
      return;
    }
  }
  _devicePixelRatio = 1.0;
  const auto value = resourceValue(_resources, "Xft", "dpi");
  if (!value) return;
  const auto dpi = parseDecimal(*value);
  const auto ratio = dpi ? devicePixelRatioFromDpi(*dpi) : std::nullopt;
  if (ratio) _devicePixelRatio = *ratio;
  const bool capped = ratio && std::round(*dpi / kReferenceDpi * 4) / 4 > kMaxDevicePixelRatio;
  if ((!ratio || capped) && _reportedDpi != *value) {
    _reportedDpi = *value;
    if (!ratio) {
      std::fprintf(stderr, "brisk: ignoring Xft.dpi \"%s\": not a number of dots per inch\n", value->c_str());
    } else {
      std::fprintf(stderr, "brisk: Xft.dpi \"%s\" asks for a pixel ratio above %g; using %g\n",
                   value->c_str(), kMaxDevicePixelRatio, kMaxDevicePixelRatio);
    }
  }
}

bool DisplaySettings::handle(const xcb_generic_event_t& event) {
  const xcb_window_t root = _connection.screen().root;
  switch (event.response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (change.window == root && change.atom == XCB_ATOM_RESOURCE_MANAGER) {
        readResources();
      } else if (change.window == _manager && _manager != XCB_NONE &&
                 change.atom == _connection.atoms().xsettingsSettings) {
        readSettings();
      } else {
        return false;
      }
      break;
    }
    case XCB_CLIENT_MESSAGE: {
      const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
      if (message.window != root || message.type != _connection.atoms().manager ||
          message.data.data32[1] != _connection.atoms().xsettingsSelection)
        return false;
      findManager();
      readSettings();
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      if (_manager == XCB_NONE ||
          reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window != _manager)
        return false;
      // The manager went away; another may already have taken its place.
      findManager();
      readSettings();
      break;
    }
    default:
      return false;
  }
  update();
  return true;
}

}  // namespace brisk::x11
