/*
 * Answers queries on a list of semantics nodes and works out the events that lead from one such
 * list to the next. Nodes refer to parents and children by id, so a snapshot indexes the ids once
 * and lookups go through find(). semanticsChanges() runs in passes: removals, additions, changes
 * in nodes that kept their parent, and finally the move of focus. Removals come first, so a node
 * that changed parents is reported as leaving before it joins.
 */
#include "render/semantics.h"

#include <algorithm>
#include <utility>

#include "core/assert.h"

namespace brisk {

SemanticsSnapshot::SemanticsSnapshot(std::vector<SemanticsNode> nodes, double devicePixelRatio)
    : _nodes(std::move(nodes)), _devicePixelRatio(devicePixelRatio) {
  BRISK_ASSERT(!_nodes.empty() && _nodes.front().role == SemanticRole::window,
               "A semantics snapshot starts with its window. Build it through SemanticsTree.");
  // Positions are stored rather than addresses, so the index still fits after the node list is
  // copied or moved.
  _index.reserve(_nodes.size());
  for (std::size_t i = 0; i < _nodes.size(); ++i) _index.emplace(_nodes[i].id, i);
}

const SemanticsNode* SemanticsSnapshot::find(SemanticsId id) const {
  const auto it = _index.find(id);
  return it == _index.end() ? nullptr : &_nodes[it->second];
}

const SemanticsNode* SemanticsSnapshot::focused() const {
  const auto it =
      std::find_if(_nodes.begin(), _nodes.end(), [](const SemanticsNode& n) { return n.focused; });
  return it == _nodes.end() ? nullptr : &*it;
}

const SemanticsNode* SemanticsSnapshot::nodeAt(Point point) const {
  if (!root().bounds.contains(point)) return nullptr;
  const SemanticsNode* node = &root();
  // Later siblings paint above earlier ones, so the last child that holds the point wins.
  for (bool descended = true; descended;) {
    descended = false;
    // Once a child is entered its siblings are not tried again, so the answer is the deepest node
    // along that one path, or the window when no child holds the point.
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
      const SemanticsNode* child = find(*it);
      if (child != nullptr && child->bounds.contains(point)) {
        node = child;
        descended = true;
        break;
      }
    }
  }
  return node;
}

// A node whose parent is not in this snapshot, such as one without a parent, gets 0.
int SemanticsSnapshot::indexInParent(const SemanticsNode& node) const {
  const SemanticsNode* parent = find(node.parent);
  if (parent == nullptr) return 0;
  const auto it = std::find(parent->children.begin(), parent->children.end(), node.id);
  return static_cast<int>(it - parent->children.begin());
}

std::vector<SemanticsEvent> semanticsChanges(const SemanticsSnapshot& before,
                                             const SemanticsSnapshot& after) {
  using Kind = SemanticsEvent::Kind;
  std::vector<SemanticsEvent> events;
  // A node that moved to another parent leaves and joins again, as screen readers expect.
  const auto stays = [](const SemanticsNode* old, const SemanticsNode& now) {
    return old != nullptr && old->parent == now.parent;
  };

  // Indexes refer to the old list: if a parent loses the second and third of its three children,
  // the events carry 1 and 2, not 1 and 1.
  for (const SemanticsNode& old : before.nodes()) {
    const SemanticsNode* now = after.find(old.id);
    if (stays(now, old)) continue;
    // Only the top of a departing subtree is announced; its descendants go with it.
    const SemanticsNode* parentNow = after.find(old.parent);
    // A parent id of 0 means no parent. Any other must name a node of the same snapshot, since the
    // lookup in `before` is dereferenced.
    if (old.parent != 0 && parentNow != nullptr && stays(parentNow, *before.find(old.parent)))
      events.push_back({.kind = Kind::childRemoved,
                        .node = old.id,
                        .parent = old.parent,
                        .index = before.indexInParent(old)});
  }
  for (const SemanticsNode& now : after.nodes()) {
    const SemanticsNode* old = before.find(now.id);
    if (stays(old, now)) continue;
    const SemanticsNode* parentBefore = before.find(now.parent);
    if (now.parent != 0 && parentBefore != nullptr && stays(parentBefore, *after.find(now.parent)))
      events.push_back({.kind = Kind::childAdded,
                        .node = now.id,
                        .parent = now.parent,
                        .index = after.indexInParent(now)});
  }

  for (const SemanticsNode& now : after.nodes()) {
    const SemanticsNode* old = before.find(now.id);
    if (!stays(old, now)) continue;
    if (old->name != now.name)
      events.push_back({.kind = Kind::nameChanged, .node = now.id, .oldName = old->name});
    const auto state = [&](SemanticState which, bool was, bool is) {
      if (was != is)
        events.push_back({.kind = Kind::stateChanged, .node = now.id, .state = which, .value = is});
    };
    state(SemanticState::enabled, old->enabled, now.enabled);
    state(SemanticState::showing, old->showing, now.showing);
    state(SemanticState::active, old->active, now.active);
    state(SemanticState::focused, old->focused, now.focused);
    if (old->bounds != now.bounds) events.push_back({.kind = Kind::boundsChanged, .node = now.id});
  }

  const SemanticsNode* focusBefore = before.focused();
  const SemanticsNode* focusNow = after.focused();
  // When focus goes from node 4 to node 9, both staying, the pass above gives focused false for 4
  // and true for 9, and focusMoved for 9 follows. Losing focus without a successor gives no
  // focusMoved.
  if (focusNow != nullptr && (focusBefore == nullptr || focusBefore->id != focusNow->id)) {
    // A node that has only just joined had no state to compare above.
    if (!stays(before.find(focusNow->id), *focusNow))
      events.push_back(
          {.kind = Kind::stateChanged, .node = focusNow->id, .state = SemanticState::focused, .value = true});
    events.push_back({.kind = Kind::focusMoved, .node = focusNow->id});
  }
  return events;
}

}  // namespace brisk
