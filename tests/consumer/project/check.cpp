// Runs the settings screen in the headless host and presses its button twice with the pointer: each press
// must turn the setting over once (Off, On, Off). Exits 0 when it did, and otherwise prints what it saw.

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"
#include "render/semantics.h"

namespace {

/// The first node with `role`, and with `name` unless that is empty; nullptr when there is none.
const brisk::SemanticsNode* findNode(const brisk::SemanticsSnapshot& snapshot, brisk::SemanticRole role,
                                     std::string_view name = {}) {
  for (const brisk::SemanticsNode& node : snapshot.nodes()) {
    if (node.role == role && (name.empty() || node.name == name)) return &node;
  }
  return nullptr;
}

/// Taps the button in its middle, lets its ripple end, and says whether the setting then reads `expected`.
bool pressShows(brisk::HeadlessHost& host, std::string_view expected) {
  const brisk::SemanticsNode* button = findNode(host.semantics(), brisk::SemanticRole::button);
  if (button == nullptr) {
    std::printf("no button on the screen\n");
    return false;
  }
  host.tap(button->bounds.center());
  host.advance(std::chrono::seconds(1));
  if (findNode(host.semantics(), brisk::SemanticRole::text, expected) == nullptr) {
    std::printf("after a press the setting does not read %s\n", std::string(expected).c_str());
    return false;
  }
  return true;
}

}  // namespace

int main() {
  try {
    brisk::HeadlessHost host({400, 300});
    app::main();
    host.pump();
    if (findNode(host.semantics(), brisk::SemanticRole::text, "Off") == nullptr) {
      std::printf("the setting does not start at Off\n");
      return 1;
    }
    if (!pressShows(host, "On") || !pressShows(host, "Off")) return 1;
  } catch (const std::exception& error) {
    std::printf("%s\n", error.what());
    return 1;
  }
  std::printf("two presses: On, then Off\n");
  return 0;
}
