#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/geometry.h"
#include "render/semantics.h"

namespace brisk {

class Node;

/// What the semantics tree takes from the window besides its nodes.
struct SemanticsWindow {
  std::string title;
  /// Logical pixels.
  Size size;
  double devicePixelRatio = 1.0;
  /// The node with keyboard focus, or nullptr.
  const Node* focused = nullptr;
  /// Whether the window has keyboard focus.
  bool active = false;
};

/// Derives the semantics tree from a view tree's nodes and tells a listener what changed since the last
/// time. Nodes with a semantic role become semantics nodes under the nearest such ancestor; a button or a
/// heading takes in the texts below it (as its name when it has no label of its own) instead of exposing
/// them as nodes of their own.
class SemanticsTree {
 public:
  explicit SemanticsTree(SemanticsListener listener) : _listener(std::move(listener)) {}

  /// Builds the tree from `root` (nullptr: an empty window) and reports it: the first time whole, then
  /// only when something changed, with the events that lead there.
  void update(const Node* root, const SemanticsWindow& window);
  /// The tree as of the last update; nullptr before the first.
  const std::shared_ptr<const SemanticsSnapshot>& current() const { return _current; }

 private:
  SemanticsListener _listener;
  std::shared_ptr<const SemanticsSnapshot> _current;
};

}  // namespace brisk
