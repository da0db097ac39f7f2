#pragma once

#include "core/stateful_view.h"

namespace brisk {

/// The first state of type `S` in the subtree under `root`, depth first, or nullptr. For tests, tools
/// and benchmarks that reach into a running tree from outside; views never need it.
template <class S>
S* findState(Element& root) {
  if (auto* stateful = dynamic_cast<StatefulViewElement*>(&root)) {
    if (auto* state = dynamic_cast<S*>(&stateful->state())) return state;
  }
  S* found = nullptr;
  root.visitChildren([&found](Element& child) {
    if (found == nullptr) found = findState<S>(child);
  });
  return found;
}

}  // namespace brisk
