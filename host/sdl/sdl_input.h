#pragma once

#include <optional>

#include "render/input.h"

union SDL_Event;

namespace brisk {

/// The pointer event for an SDL mouse event (left button only) or window-leave event, in logical pixels
/// (`logicalPerUnit` per unit of SDL window coordinates). nullopt for any other event.
std::optional<PointerEvent> pointerEventFromSdl(const SDL_Event& event, double logicalPerUnit);

/// The key event for an SDL key press or release of Tab, Return, keypad Enter, Space or Escape, marked
/// as a repeat when SDL says it is one. nullopt for other keys.
std::optional<KeyEvent> keyEventFromSdl(const SDL_Event& event);

}  // namespace brisk
