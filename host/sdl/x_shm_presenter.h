#pragma once

#include <cstdint>
#include <memory>

struct SDL_Window;
struct SDL_Rect;

namespace brisk {

/// Puts a window's pixels on screen through the X server's shared-memory images (MIT-SHM), on an X
/// connection of its own. Each put asks the server to say when it has read the pixels, and the next frame
/// waits for that word only when it has not come yet; SDL's window buffer instead makes a round trip to the
/// server after every put. The host's event loop never sees this connection, so the word wakes nobody.
class XShmPresenter {
 public:
  /// The presenter for `window`, or nullptr when SDL does not show it through X11, the server has no
  /// MIT-SHM, or the window's pixels are not 32-bit xRGB.
  static std::unique_ptr<XShmPresenter> forWindow(SDL_Window* window);
  XShmPresenter(const XShmPresenter&) = delete;
  XShmPresenter& operator=(const XShmPresenter&) = delete;
  ~XShmPresenter();

  /// Returns once the server has read everything put so far, so that the pixels may be painted again.
  void waitUntilRead();
  /// Shared pixels of `width` × `height` device pixels (0xXXRRGGBB words, stride() bytes a row), made
  /// anew when the size changes; whatever was in them is lost then. Null when the server cannot share
  /// memory with this process (a display on another machine): SDL's own way must be used then.
  std::uint8_t* pixels(int width, int height);
  int stride() const;
  /// Puts `count` areas (device pixels) of the pixels on screen, each at its own place.
  void present(const SDL_Rect* areas, int count);

 private:
  struct Connection;
  explicit XShmPresenter(std::unique_ptr<Connection> connection);
  void release();

  std::unique_ptr<Connection> _x;
  bool _unread = false;  // a put whose completion has not come yet
};

}  // namespace brisk
