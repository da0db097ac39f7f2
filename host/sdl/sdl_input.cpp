/*
 * Translates SDL events into the toolkit's pointer and key events, keeping no state between calls.
 * Both translators answer nullopt for what they do not handle, so a caller can try them in turn on
 * the same event.
 */
#include "host/sdl/sdl_input.h"

#include <SDL.h>

namespace brisk {
namespace {

Point logicalPoint(int x, int y, double logicalPerUnit) {
  return {x * logicalPerUnit, y * logicalPerUnit};
}

std::optional<KeyCode> keyCodeFromSdl(SDL_Keycode key) {
  switch (key) {
    case SDLK_TAB:
      return KeyCode::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::enter;
    case SDLK_SPACE:
      return KeyCode::space;
    case SDLK_ESCAPE:
      return KeyCode::escape;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<PointerEvent> pointerEventFromSdl(const SDL_Event& event, double logicalPerUnit) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // The last field is 1 for the press and 0 for the release, in line with a move, which takes
      // it from the left-button bit of the motion state.
      return PointerEvent{down ? PointerPhase::down : PointerPhase::up,
                          logicalPoint(event.button.x, event.button.y, logicalPerUnit), down ? 1 : 0};
    }
    case SDL_MOUSEMOTION:
      return PointerEvent{PointerPhase::move, logicalPoint(event.motion.x, event.motion.y, logicalPerUnit),
                          (event.motion.state & SDL_BUTTON_LMASK) != 0 ? 1 : 0};
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_LEAVE) return std::nullopt;
      // A leave carries no position of its own, so the point is left at its default.
      return PointerEvent{PointerPhase::leave, {}, 0};
    default:
      return std::nullopt;
  }
}

std::optional<KeyEvent> keyEventFromSdl(const SDL_Event& event) {
  // SDL_Event is a union: `event.key` may be read only once the type is known to be a key event.
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return std::nullopt;
  const auto key = keyCodeFromSdl(event.key.keysym.sym);
  if (!key) return std::nullopt;
  return KeyEvent{.key = *key,
                  .pressed = event.type == SDL_KEYDOWN,
                  .shift = (event.key.keysym.mod & KMOD_SHIFT) != 0,
                  .repeat = event.key.repeat != 0};
}

}  // namespace brisk
