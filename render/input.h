#pragma once

#include <cstdint>

#include "core/geometry.h"

namespace brisk {

/// What a pointer did. Hover enter and exit are derived by the view tree from moves.
enum class PointerPhase { down, move, up, cancel, leave };

/// A pointer event in window coordinates (logical pixels).
struct PointerEvent {
  PointerPhase phase = PointerPhase::move;
  Point position;
  /// Non-zero while a button is held.
  int buttons = 0;
};

enum class KeyCode { tab, enter, space, escape, other };

struct KeyEvent {
  KeyCode key = KeyCode::other;
  bool pressed = true;  ///< false on release
  bool shift = false;
  /// A press the keyboard repeats while the key is held. The view tree lets only Tab repeat: holding it
  /// walks through the controls, while holding Space or Enter must not press a button again and again.
  bool repeat = false;
};

/// What a node is to a screen reader. `none` nodes are left out and their children go to their parent.
enum class SemanticRole { none, window, heading, text, button, image };

}  // namespace brisk
