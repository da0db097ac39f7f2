/*
 * Translates the toolkit's semantic roles, states and traits into the numbers, bit words and
 * strings that AT-SPI clients read. Each function works from its argument alone, so calls need no
 * order and share no state. The enum switches have no default case; a value they don't match
 * reaches the fallback return below the switch.
 */
#include "host/atspi/atspi_values.h"

namespace brisk::atspi {
namespace {

// Splits the state number into word and bit: showing is 25, so word 0, bit 25. A number of 64 or
// more would index past the two words.
void add(StateSet& set, State state) {
  const auto bit = static_cast<std::uint32_t>(state);
  set[bit / 32] |= 1U << (bit % 32);
}

}  // namespace

Role roleOf(SemanticRole role) {
  switch (role) {
    case SemanticRole::window:
      return Role::frame;
    case SemanticRole::heading:
      return Role::heading;
    case SemanticRole::button:
      return Role::pushButton;
    case SemanticRole::image:
      return Role::image;
    // Text and nodes without a role both leave the switch for the staticText fallback.
    case SemanticRole::text:
    case SemanticRole::none:
      break;
  }
  return Role::staticText;
}

const char* roleName(Role role) {
  switch (role) {
    case Role::frame:
      return "frame";
    case Role::image:
      return "image";
    case Role::pushButton:
      return "push button";
    case Role::application:
      return "application";
    case Role::heading:
      return "heading";
    case Role::statusBar:
      return "status bar";
    case Role::notification:
      return "notification";
    case Role::staticText:
      return "static";
  }
  return "unknown";
}

StateSet statesOf(const SemanticsNode& node) {
  StateSet set{0, 0};
  // Each node counts as visible; only showing depends on the node.
  add(set, State::visible);
  if (node.showing) add(set, State::showing);
  // Enabled and sensitive are set together, and a change of enabled signals both, so a client that
  // follows events stays in step with this set.
  if (node.enabled) {
    add(set, State::enabled);
    add(set, State::sensitive);
  }
  if (node.focusable) add(set, State::focusable);
  if (node.focused) add(set, State::focused);
  // The active flag counts on a window only; on other nodes it is ignored.
  if (node.role == SemanticRole::window) {
    add(set, State::resizable);
    if (node.active) add(set, State::active);
  }
  return set;
}

Attributes attributesOf(const SemanticsNode& node) {
  Attributes attributes;
  // A level of 0 or below means no "level" attribute; level 2 gives the pair "level", "2".
  if (node.role == SemanticRole::heading && node.traits.headingLevel > 0)
    attributes.emplace_back("level", std::to_string(node.traits.headingLevel));
  if (node.traits.live != LiveRegion::off) {
    const char* live = node.traits.live == LiveRegion::polite ? "polite" : "assertive";
    // "live" marks the region, "container-live" what lies in it; each node here is both.
    attributes.emplace_back("live", live);
    attributes.emplace_back("container-live", live);
  }
  return attributes;
}

int politenessOf(LiveRegion live) {
  switch (live) {
    case LiveRegion::off:
      return 0;
    case LiveRegion::polite:
      return 1;
    case LiveRegion::assertive:
      return 2;
  }
  return 0;
}

const char* stateEventName(SemanticState state) {
  switch (state) {
    case SemanticState::focused:
      return "focused";
    case SemanticState::enabled:
      return "enabled";
    case SemanticState::showing:
      return "showing";
    case SemanticState::active:
      return "active";
  }
  return "";
}

}  // namespace brisk::atspi
