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
};

/// What an interactive node is, for tooltips today and accessibility later.
enum class SemanticRole { none, button, text, image };

}  // namespace brisk
