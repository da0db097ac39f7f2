// brisk-bare-xcb-text: the yardstick for the program's start-up. A bare XCB window of 800 × 600 that paints
// what the counter's first frame shows at its left edge (the app bar's colour above the page's) and one
// line of text through Cairo and Pango, and nothing more: no toolkit, no layout, no input. It ends on the
// window manager's close request.

#include <cairo-xcb.h>
#include <pango/pangocairo.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kTitle[] = "Brisk bare XCB text";
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Waits for the server's reply. The 0 asks it to create the atom if the name is new; a failed
// request gives XCB_NONE. The reply is malloc'ed and belongs to the caller.
xcb_atom_t intern(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
  std::free(reply);
  return atom;
}

// The screen holds only its visual's id, while Cairo needs the whole structure, so this searches
// each depth's visuals for it. The result points into the connection's setup data and must not be
// freed or outlive the connection.
xcb_visualtype_t* rootVisual(const xcb_screen_t& screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem != 0; xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
         xcb_visualtype_next(&visuals)) {
      if (visuals.data->visual_id == screen.root_visual) return visuals.data;
    }
  }
  return nullptr;
}

void paint(cairo_surface_t* surface) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0xFE / 255.0, 0xF7 / 255.0, 0xFF / 255.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0xD3 / 255.0, 0xBC / 255.0, 0xFD / 255.0);
  cairo_rectangle(cr, 0, 0, kWidth, 64);
  cairo_fill(cr);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // The "px" makes the size absolute, so the screen's font resolution does not scale it.
  PangoFontDescription* font = pango_font_description_from_string("Roboto 14px");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "You have pushed the button this many times:", -1);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_move_to(cr, 255, 300);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  // Hands over drawing that Cairo still holds back; the caller's xcb_flush then sends it to the
  // server.
  cairo_surface_flush(surface);
}

}  // namespace

int main() {
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  // xcb_connect returns an object even on failure, so the error is asked for instead of testing
  // for null.
  if (xcb_connection_has_error(c) != 0) return 1;
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_screen_t& screen = *screens.data;

  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen.root, 0, 0, kWidth, kHeight, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, XCB_CW_EVENT_MASK, &events);
  // The length leaves out the terminating NUL: 20 - 1 = 19 bytes.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof kTitle - 1, kTitle);
  const xcb_atom_t protocols = intern(c, "WM_PROTOCOLS");
  const xcb_atom_t deleteWindow = intern(c, "WM_DELETE_WINDOW");
  // With this protocol announced, a close request arrives as a client message that the loop can
  // answer by ending normally.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
  xcb_map_window(c, window);
  // Sends the buffered map request, without which no expose event would come.
  xcb_flush(c);

  cairo_surface_t* surface = cairo_xcb_surface_create(c, window, rootVisual(screen), kWidth, kHeight);
  bool running = true;
  while (running) {
    xcb_generic_event_t* event = xcb_wait_for_event(c);
    if (event == nullptr) break;
    // The top bit marks events sent by another client, as close requests are: 161 & 0x7F = 33,
    // XCB_CLIENT_MESSAGE.
    const std::uint8_t type = event->response_type & 0x7F;
    // count tells how many expose events still follow, so a series of 2, 1, 0 paints once.
    if (type == XCB_EXPOSE && reinterpret_cast<xcb_expose_event_t*>(event)->count == 0) {
      paint(surface);
      xcb_flush(c);
    } else if (type == XCB_CLIENT_MESSAGE &&
               reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0] == deleteWindow) {
      running = false;
    }
    std::free(event);
  }
  // The surface draws through the connection, so it goes first.
  cairo_surface_destroy(surface);
  xcb_disconnect(c);
  return 0;
}
