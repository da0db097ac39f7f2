#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace brisk {

/// The X server went away, refused the window, or another program destroyed it. what() is one line for
/// the user.
class X11Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace x11 {

/// The atoms the host names, interned once at start in one round trip.
struct Atoms {
  xcb_atom_t wmProtocols = XCB_NONE;
  xcb_atom_t wmDeleteWindow = XCB_NONE;
  xcb_atom_t netWmPing = XCB_NONE;
  xcb_atom_t netWmName = XCB_NONE;
  xcb_atom_t netWmIcon = XCB_NONE;
  xcb_atom_t netWmPid = XCB_NONE;
  xcb_atom_t utf8String = XCB_NONE;
  xcb_atom_t xsettingsSelection = XCB_NONE;  // _XSETTINGS_S<screen>
  xcb_atom_t xsettingsSettings = XCB_NONE;
  xcb_atom_t manager = XCB_NONE;
};

/// A connection to the X server that DISPLAY names, with its default screen, its atoms and the
/// extensions the host uses.
class Connection {
 public:
  /// Connects to DISPLAY. Throws NoDisplayError when it is unset or no server answers there.
  static std::unique_ptr<Connection> connectToDisplay();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  xcb_connection_t* get() const { return _connection; }
  /// DISPLAY's value, for messages.
  const std::string& name() const { return _name; }
  const xcb_screen_t& screen() const { return *_screen; }
  int screenNumber() const { return _screenNumber; }
  const Atoms& atoms() const { return _atoms; }

  /// Whether the server shares memory with this process's pixels (MIT-SHM), and the code of the event
  /// that says a shared put has been read.
  bool sharedMemory() const { return _sharedMemoryCompletion != 0; }
  std::uint8_t sharedMemoryCompletion() const { return _sharedMemoryCompletion; }
  std::uint8_t sharedMemoryOpcode() const { return _sharedMemoryOpcode; }
  /// The most bytes one request may carry.
  std::size_t maximumRequestBytes() const { return _maximumRequestBytes; }

  /// Sends what is queued. Throws X11Error when the connection is gone.
  void flush();
  /// Throws X11Error when the connection is gone.
  void check() const;
  [[noreturn]] void throwConnectionError() const;

 private:
  Connection(xcb_connection_t* connection, std::string name, int screenNumber);

  xcb_connection_t* _connection;
  std::string _name;
  int _screenNumber;
  const xcb_screen_t* _screen = nullptr;
  Atoms _atoms;
  std::uint8_t _sharedMemoryCompletion = 0;
  std::uint8_t _sharedMemoryOpcode = 0;
  std::size_t _maximumRequestBytes = 0;
};

}  // namespace x11
}  // namespace brisk
