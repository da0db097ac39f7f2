/*
 * Creates one top-level window, describes it to the window manager through properties, and follows
 * what becomes of it. The constructor sets the properties while the window is still unmapped, and
 * map() adds the title before showing it, so a window manager finds them complete. Afterwards
 * handle() keeps the place, size and frame state current from events; resize() only asks, and
 * size() changes when the server answers with a configure event. Most calls merely queue requests,
 * while windowManagerRuns() waits for a reply.
 */
#include "host/x11/x11_window.h"

#include <unistd.h>

#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <optional>

#include "host/x11/window_properties.h"
#include "host/x11/x11_connection.h"
#include "host/x11/x11_reply.h"

namespace brisk::x11 {
namespace {

// Structure events (configure, reparent, map, destroy) are for handle() below. Pointer, key and
// focus events are selected here too, because the mask belongs to the window, but handle() returns
// false for them and leaves them to Seat. Client messages come without being selected.
constexpr std::uint32_t kEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                  XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_KEY_PRESS |
                                  XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
                                  XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                  XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;

struct Visual {
  xcb_visualid_t id = 0;
  std::uint8_t depth = 0;
};

// A visual whose pixels are the painting layer's 0xAARRGGBB words exactly as they lie in memory: 24 bits
// of red, green and blue in 32-bit words of this machine's byte order. The screen's own comes first.
std::optional<Visual> cairoVisual(const xcb_setup_t& setup, const xcb_screen_t& screen) {
  const bool littleEndian = std::endian::native == std::endian::little;
  // With the other byte order the server would read each word's bytes reversed, so no visual could
  // fit.
  if (setup.image_byte_order != (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
    return std::nullopt;
  bool wholeWords = false;
  for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem != 0;
       xcb_format_next(&formats)) {
    // Depth 24 may be stored in 24 or 32 bits a pixel. Only 32 matches rows of four bytes a pixel:
    // 100 pixels take 400 bytes, not 300.
    if (formats.data->depth == 24) wholeWords = formats.data->bits_per_pixel == 32;
  }
  if (!wholeWords) return std::nullopt;
  std::optional<Visual> found;
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem != 0; xcb_depth_next(&depths)) {
    if (depths.data->depth != 24) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
         xcb_visualtype_next(&visuals)) {
      const xcb_visualtype_t& visual = *visuals.data;
      const bool fits = visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.red_mask == 0xFF0000 &&
                        visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF;
      // The first fit is kept unless the root's visual turns up later, and nothing replaces that
      // one. With fitting visuals 0x21, 0x22 (the root's) and 0x23, the result is 0x22. The root's
      // visual also spares the window a colormap of its own.
      if (fits && (!found || visual.visual_id == screen.root_visual)) found = Visual{visual.visual_id, 24};
    }
  }
  return found;
}

std::string hostName() {
  std::array<char, HOST_NAME_MAX + 1> name{};
  // One byte less than the array is offered, so the last stays zero and the name is terminated
  // even if it was cut short. On failure the name is empty.
  if (gethostname(name.data(), name.size() - 1) != 0) return {};
  return name.data();
}

}  // namespace

Window::Window(Connection& connection, const Options& options, Handlers handlers)
    : _connection(connection),
      _handlers(std::move(handlers)),
      _area{0, 0, options.size.width, options.size.height} {
  xcb_connection_t* c = connection.get();
  const xcb_screen_t& screen = connection.screen();
  const auto visual = cairoVisual(*xcb_get_setup(c), screen);
  if (!visual)
    throw X11Error("the X server at " + connection.name() + " shows no 24-bit true colour in 32-bit words");
  _depth = visual->depth;
  std::uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK;
  // No background: the server leaves an uncovered area as it is until the window puts its pixels back,
  // rather than flashing it white first. Pixels kept after a resize stay where they were.
  std::array<std::uint32_t, 5> values{XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST, kEvents, 0};
  // A colormap must be of the window's own visual; inheriting the root's would make the server
  // refuse the window.
  if (visual->id != screen.root_visual) {
    _colormap = xcb_generate_id(c);
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, _colormap, screen.root, visual->id);
    mask |= XCB_CW_COLORMAP;
    values[4] = _colormap;
  }
  _window = xcb_generate_id(c);
  // X carries sizes in 16 bits and rejects zero, so width and height must lie within 1 to 65535.
  xcb_create_window(c, _depth, _window, screen.root, 0, 0, static_cast<std::uint16_t>(options.size.width),
                    static_cast<std::uint16_t>(options.size.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    visual->id, mask, values.data());

  const Atoms& atoms = connection.atoms();
  const std::string wmClassBytes = wmClass(options.instanceName, options.className);
  // Counted by size(), since WM_CLASS holds two zero-terminated strings one after the other.
  setProperty(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(wmClassBytes.size()),
              wmClassBytes.data());
  const std::array<xcb_atom_t, 2> protocols{atoms.wmDeleteWindow, atoms.netWmPing};
  // Naming a protocol here makes the window manager send it as a client message, so each one
  // listed needs its branch in handle().
  setProperty(atoms.wmProtocols, XCB_ATOM_ATOM, 32, protocols.size(), protocols.data());
  const std::string machine = hostName();
  // The process id below means something only together with the machine it runs on.
  setProperty(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(machine.size()),
              machine.data());
  const auto pid = static_cast<std::uint32_t>(getpid());
  setProperty(atoms.netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
  const auto hints = wmHints();
  setProperty(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints.size(), hints.data());
  setSizeHints(options.minimumSize);
  if (!options.icon.empty())
    setProperty(atoms.netWmIcon, XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(options.icon.size()),
                options.icon.data());
}

Window::~Window() {
  // Once the server has reported the window destroyed, its id is no longer valid and destroying it
  // again would be an error. The flush at the end sends the queued requests, so the connection
  // must outlive the window.
  if (!_destroyed) xcb_destroy_window(_connection.get(), _window);
  if (_colormap != 0) xcb_free_colormap(_connection.get(), _colormap);
  xcb_flush(_connection.get());
}

// `format` is the bits of one item and `count` the number of items, not bytes: two atoms are
// format 32, count 2, for 8 bytes of data. An earlier value is replaced.
void Window::setProperty(xcb_atom_t property, xcb_atom_t type, std::uint8_t format, std::uint32_t count,
                         const void* data) {
  xcb_change_property(_connection.get(), XCB_PROP_MODE_REPLACE, _window, property, type, format, count, data);
}

void Window::setSizeHints(PixelSize minimumSize) {
  const auto hints = sizeHints(minimumSize);
  setProperty(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());
}

void Window::map(const std::string& title) {
  setTitle(title);
  xcb_map_window(_connection.get(), _window);
  // Set when the mapping is asked for, without waiting for the server's map event.
  _mapped = true;
}

bool Window::windowManagerRuns() const {
  // A window manager is the one client that redirects the root window's structure requests.
  const xcb_window_t root = _connection.screen().root;
  // Blocks until the server answers. all_event_masks joins the selections of all clients, so
  // another program's redirect shows in it. No reply counts as no window manager.
  const Reply<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
      _connection.get(), xcb_get_window_attributes(_connection.get(), root), nullptr)};
  return attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

void Window::setTitle(const std::string& title) {
  const Atoms& atoms = _connection.atoms();
  setProperty(atoms.netWmName, atoms.utf8String, 8, static_cast<std::uint32_t>(title.size()), title.data());
  const LegacyName name = legacyName(title);
  setProperty(XCB_ATOM_WM_NAME, name.latin1 ? xcb_atom_t{XCB_ATOM_STRING} : atoms.utf8String, 8,
              static_cast<std::uint32_t>(name.text.size()), name.text.data());
}

void Window::resize(PixelSize size, PixelSize minimumSize) {
  // The new minimum goes first, or a window manager could hold the new size to the old one:
  // shrinking to 400x300 with a minimum of 640x480 still set might be refused.
  setSizeHints(minimumSize);
  const std::array<std::uint32_t, 2> values{static_cast<std::uint32_t>(size.width),
                                            static_cast<std::uint32_t>(size.height)};
  xcb_configure_window(_connection.get(), _window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       values.data());
}

bool Window::handle(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (configure.window != _window) return false;
      _area.width = configure.width;
      _area.height = configure.height;
      // A window manager tells the place on the screen in a configure event of its own (ICCCM 4.1.5); the
      // server's own events tell it relative to the parent, which is the screen until a frame takes it.
      const bool sentByClient = (configure.response_type & 0x80) != 0;
      // The size is taken from both kinds of event, the place only from one that is relative to
      // the screen. In a frame, the server's (4, 24) is skipped and the window manager's (104, 74)
      // is used. The border width is added because x and y name the border's outer corner.
      if (sentByClient || !_reparented) {
        _area.x = configure.x + configure.border_width;
        _area.y = configure.y + configure.border_width;
      }
      return true;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& reparent = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
      if (reparent.window != _window) return false;
      // Goes back to false when the window returns to the root, as when a window manager exits,
      // and the server's own places count again.
      _reparented = reparent.parent != _connection.screen().root;
      return true;
    }
    case XCB_MAP_NOTIFY: {
      if (reinterpret_cast<const xcb_map_notify_event_t&>(event).window != _window) return false;
      // Done at the map event and not in map(), because the server refuses focus to a window that
      // is not yet viewable.
      if (!windowManagerRuns()) {
        // Nobody else gives a window the keyboard on a bare server; the one window a program opens there
        // expects it, as it would get it from a window manager.
        xcb_set_input_focus(_connection.get(), XCB_INPUT_FOCUS_POINTER_ROOT, _window, XCB_CURRENT_TIME);
      }
      return true;
    }
    case XCB_DESTROY_NOTIFY: {
      if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window != _window) return false;
      // Set before the throw, so that the destructor does not destroy the window a second time.
      _destroyed = true;
      throw X11Error("another program destroyed the window (through the X server at " + _connection.name() +
                     ")");
    }
    case XCB_CLIENT_MESSAGE: {
      const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
      const Atoms& atoms = _connection.atoms();
      // data32 may be read only when the format is 32. Client messages of other types are left to
      // other takers; an unknown protocol of the right type is taken and ignored.
      if (message.window != _window || message.type != atoms.wmProtocols || message.format != 32)
        return false;
      const xcb_atom_t protocol = message.data.data32[0];
      if (protocol == atoms.wmDeleteWindow) {
        // Only tells the owner, from within handle(): the window stays until the Window is
        // destroyed. The handler must be set, since calling an empty std::function throws.
        _handlers.closeRequested();
      } else if (protocol == atoms.netWmPing) {
        // Answered at once, so that the window manager never takes the window for hung.
        xcb_client_message_event_t reply = message;
        // Only the window field changes; the data goes back as it came, so the window manager can
        // match the answer to its ping.
        reply.window = _connection.screen().root;
        xcb_send_event(_connection.get(), 0, _connection.screen().root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&reply));
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace brisk::x11
