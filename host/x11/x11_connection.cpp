/*
 * Opens the connection to the X server and gathers what stays fixed while it lasts: the screen,
 * the atoms, the shared memory codes and the request limit. connectToDisplay() rejects a missing
 * or unreachable display before the constructor asks the server anything. Afterwards flush() and
 * check() turn a broken connection, which XCB reports only by a status, into an X11Error.
 */
#include "host/x11/x11_connection.h"

#include <errno.h>
#include <xcb/shm.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "host/no_display_error.h"
#include "host/x11/x11_reply.h"

namespace brisk::x11 {
namespace {

const xcb_screen_t* screenNumbered(xcb_connection_t* connection, int number) {
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; screens.rem != 0; ++i, xcb_screen_next(&screens)) {
    if (i == number) return screens.data;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<Connection> Connection::connectToDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') throw NoDisplayError(program_invocation_name);
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(display, &screen);
  if (xcb_connection_has_error(connection) != 0) {
    // xcb_connect returns an object even when it fails, and that object must still be freed.
    xcb_disconnect(connection);
    throw NoDisplayError(program_invocation_name);
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<Connection>(new Connection(connection, display, screen));
}

Connection::Connection(xcb_connection_t* connection, std::string name, int screenNumber)
    : _connection(connection), _name(std::move(name)), _screenNumber(screenNumber) {
  _screen = screenNumbered(connection, screenNumber);
  if (_screen == nullptr) {
    // The destructor does not run when a constructor throws, so the connection is closed here.
    xcb_disconnect(connection);
    throw X11Error("the X server at " + _name + " has no screen " + std::to_string(screenNumber));
  }
  // Every question first, then every answer: one round trip for all of them.
  xcb_prefetch_extension_data(connection, &xcb_shm_id);
  // A named variable, because the table below keeps a pointer to its characters until the requests
  // are made.
  const std::string selection = "_XSETTINGS_S" + std::to_string(screenNumber);
  const std::array<std::pair<const char*, xcb_atom_t*>, 10> names{{
      {"WM_PROTOCOLS", &_atoms.wmProtocols},
      {"WM_DELETE_WINDOW", &_atoms.wmDeleteWindow},
      {"_NET_WM_PING", &_atoms.netWmPing},
      {"_NET_WM_NAME", &_atoms.netWmName},
      {"_NET_WM_ICON", &_atoms.netWmIcon},
      {"_NET_WM_PID", &_atoms.netWmPid},
      {"UTF8_STRING", &_atoms.utf8String},
      {selection.c_str(), &_atoms.xsettingsSelection},
      {"_XSETTINGS_SETTINGS", &_atoms.xsettingsSettings},
      {"MANAGER", &_atoms.manager},
  }};
  std::vector<xcb_intern_atom_cookie_t> cookies;
  for (const auto& [atomName, atom] : names)
    cookies.push_back(
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(atomName)), atomName));
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Cookies are in the order of the table, so the index pairs each answer with its atom; a
    // failed one leaves XCB_NONE.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
    if (reply) *names[i].second = reply->atom;
  }
  // Requests of an extension the server lacks are never sent, and "succeed": ask first.
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  if (shm != nullptr && shm->present != 0) {
    // The server assigns event codes at run time, and extension events never get 0, so 0 can mean
    // that there is no shared memory.
    _sharedMemoryCompletion = static_cast<std::uint8_t>(shm->first_event + XCB_SHM_COMPLETION);
    _sharedMemoryOpcode = shm->major_opcode;
  }
  // XCB counts in units of four bytes: 65535 units are 262140 bytes.
  _maximumRequestBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4;
  check();
}

Connection::~Connection() {
  xcb_disconnect(_connection);
}

void Connection::flush() {
  if (xcb_flush(_connection) <= 0) throwConnectionError();
}

void Connection::check() const {
  if (xcb_connection_has_error(_connection) != 0) throwConnectionError();
}

void Connection::throwConnectionError() const {
  throw X11Error("lost the connection to the X server (" + _name + ")");
}

}  // namespace brisk::x11
