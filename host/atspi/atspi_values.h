#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/semantics.h"

namespace brisk::atspi {

/// AT-SPI role numbers (AtspiRole) for what this toolkit shows.
enum class Role : std::uint32_t {
  frame = 23,
  image = 27,
  pushButton = 43,
  statusBar = 54,
  application = 75,
  heading = 83,
  notification = 101,
  staticText = 116,
};

/// AT-SPI state numbers (AtspiStateType) that this toolkit reports.
enum class State : std::uint32_t {
  active = 1,
  enabled = 8,
  focusable = 11,
  focused = 12,
  resizable = 21,
  sensitive = 24,
  showing = 25,
  visible = 30,
};

/// A state set as AT-SPI sends it: bit n of word n / 32.
using StateSet = std::array<std::uint32_t, 2>;

Role roleOf(SemanticRole role);
/// The role's name as AT-SPI spells it ("push button").
const char* roleName(Role role);
/// Everything `node` is now.
StateSet statesOf(const SemanticsNode& node);
/// The application object's states: none.
constexpr StateSet kNoStates{0, 0};
/// The announcer's states: visible and showing.
constexpr StateSet kAnnouncerStates{(1U << 30) | (1U << 25), 0};
/// Object attributes, as Accessible.GetAttributes gives them: name and value.
using Attributes = std::vector<std::pair<std::string, std::string>>;
/// What `node`'s traits say to a screen reader: a heading's "level", a live region's "live" and
/// "container-live" ("polite", "assertive").
Attributes attributesOf(const SemanticsNode& node);
/// AtspiLive: how an announcement interrupts, as the Announcement event's detail gives it.
int politenessOf(LiveRegion live);

/// The state's name in a StateChanged event ("focused").
const char* stateEventName(SemanticState state);
/// Whether `set` holds `state`.
constexpr bool has(const StateSet& set, State state) {
  const auto bit = static_cast<std::uint32_t>(state);
  return (set[bit / 32] >> (bit % 32)) & 1U;
}

}  // namespace brisk::atspi
