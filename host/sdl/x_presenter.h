#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;
struct SDL_Rect;

namespace brisk {

/// Puts a window's pixels on screen over an X connection of its own, spoken through XCB rather than Xlib,
/// whose flushes and event checks each read the connection again.
///
/// The pixels are shared with the server (MIT-SHM) when it can: each put asks the server to say when it
/// has read them, and the next frame waits for that word only when it has not come yet; copying an
/// animation frame into the socket instead costs the kernel more than that one read. A server that cannot
/// share memory (a display on another machine) gets the pixels inside the requests.
/// The host's event loop never sees this connection, so nothing on it wakes the loop.
class XPresenter {
 public:
  /// The presenter for `window`, or nullptr when SDL does not show it through X11 or the window's pixels
  /// are not 32-bit xRGB words in this machine's byte order.
  static std::unique_ptr<XPresenter> forWindow(SDL_Window* window);
  XPresenter(const XPresenter&) = delete;
  XPresenter& operator=(const XPresenter&) = delete;
  ~XPresenter();

  /// Returns once the server has read everything put so far, so that the pixels may be painted again.
  void waitUntilRead();
  /// Pixels of `width` × `height` device pixels (0xXXRRGGBB words, stride() bytes a row), made anew when
  /// the size changes; whatever was in them is lost then. Null when there is no memory for them.
  std::uint8_t* pixels(int width, int height);
  int stride() const;
  /// Puts `count` areas (device pixels) of the pixels on screen, each at its own place.
  void present(const SDL_Rect* areas, int count);

 private:
  struct Connection;
  explicit XPresenter(std::unique_ptr<Connection> connection);
  void putInline(const SDL_Rect& area);
  void putShared(const SDL_Rect* areas, int count);
  void release();

  std::unique_ptr<Connection> _x;
  int _width = 0;
  int _height = 0;
  std::uint8_t* _pixels = nullptr;  // the shared segment, or _ownPixels
  std::vector<std::uint8_t> _ownPixels;
  std::vector<std::uint8_t> _rows;  // an inline put's rows, packed; kept to spare an allocation per frame
  bool _unread = false;             // a shared put whose completion has not come yet
};

}  // namespace brisk
