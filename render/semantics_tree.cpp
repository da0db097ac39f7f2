/*
 * Turns the view tree's nodes into a snapshot for screen readers and reports what differs from the
 * previous one. A Builder, used for a single build, walks down from the root and appends entries
 * parent first, so that an entry's parent can be named by its index while the list grows. Nodes
 * without a role leave no entry, and their children attach to the nearest entry above. Once all
 * bounds are known, the siblings are put into reading order. SemanticsTree keeps the latest
 * snapshot and calls its listener when a build gives a different one.
 */
#include "render/semantics_tree.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "render/node.h"

namespace brisk {
namespace {

/// Roles whose node stands for everything below it: the texts inside become its name.
bool absorbsDescendants(SemanticRole role) {
  return role == SemanticRole::button || role == SemanticRole::heading || role == SemanticRole::image;
}

class Builder {
 public:
  // Screen readers expect focus only in the active window: the focused node of an inactive one is not.
  explicit Builder(const SemanticsWindow& window)
      : _window(window), _focused(window.active ? window.focused : nullptr) {}

  std::vector<SemanticsNode> build(const Node* root) {
    SemanticsNode windowNode{
        .id = kWindowSemanticsId,
        .role = SemanticRole::window,
        .name = _window.title,
        .bounds = {0, 0, _window.size.width, _window.size.height},
        .active = _window.active,
    };
    _nodes.push_back(std::move(windowNode));
    if (root != nullptr) {
      // The root node gets no entry, as the window's entry stands in for it. Its focus therefore
      // goes to the window, and its live setting is handed down from here because visit() does not
      // run on it.
      if (root == _focused) _nodes[0].focused = true;
      for (const Node* child : root->children()) visit(*child, 0, root->semanticTraits().live);
    }
    sortIntoReadingOrder();
    return std::move(_nodes);
  }

 private:
  /// Siblings come in paint order, which puts an app bar painted over the page after the page. Screen
  /// readers want reading order: top to bottom, then left to right.
  void sortIntoReadingOrder() {
    // The comparator gets only ids, so positions are looked up by id. With a page at y = 56
    // painted before an app bar at y = 0, the bar comes first afterwards. Siblings with the same
    // origin keep their paint order.
    std::unordered_map<SemanticsId, Point> origins;
    for (const SemanticsNode& node : _nodes) origins.emplace(node.id, node.bounds.origin());
    for (SemanticsNode& node : _nodes) {
      std::stable_sort(node.children.begin(), node.children.end(), [&origins](SemanticsId a, SemanticsId b) {
        const Point p = origins.at(a);
        const Point q = origins.at(b);
        return p.y != q.y ? p.y < q.y : p.x < q.x;
      });
    }
  }

  /// `live`: what the nearest live region above says.
  void visit(const Node& node, std::size_t parent, LiveRegion live) {
    const SemanticRole role = node.semanticRole();
    // The nearest setting wins. Because `off` also means unset, a node cannot switch off a live
    // region it sits in.
    if (node.semanticTraits().live != LiveRegion::off) live = node.semanticTraits().live;
    // An image without a label is decoration.
    if (role == SemanticRole::none || (role == SemanticRole::image && node.semanticLabel().empty())) {
      // No entry will exist for this node, so the nearest one above reports its focus.
      if (&node == _focused) _nodes[parent].focused = true;
      if (role == SemanticRole::none)
        for (const Node* child : node.children()) visit(*child, parent, live);
      return;
    }

    const Rect bounds = Rect::fromOriginSize(node.globalOffset(), node.size());
    const Rect window{0, 0, _window.size.width, _window.size.height};
    SemanticsNode semantics{
        .id = node.semanticsId(),
        .parent = _nodes[parent].id,
        .role = role,
        .name = node.semanticLabel(),
        .bounds = bounds,
        .focusable = node.focusable(),
        .focused = &node == _focused,
        .enabled = node.semanticEnabled(),
        .showing = bounds.intersects(window),
        .pressable = node.supportsAction(SemanticAction::press),
        .traits = {.headingLevel = node.semanticTraits().headingLevel, .live = live},
    };
    // Kept as an index, since adding the entries below may reallocate `_nodes` and invalidate a
    // reference.
    const std::size_t index = _nodes.size();
    _nodes[parent].children.push_back(semantics.id);
    _nodes.push_back(std::move(semantics));

    if (absorbsDescendants(role)) {
      std::string texts;
      // Runs even when the node has its own label, because absorb() also passes focus from the
      // nodes below to this entry.
      for (const Node* child : node.children()) absorb(*child, index, texts);
      if (_nodes[index].name.empty()) _nodes[index].name = std::move(texts);
    } else {
      for (const Node* child : node.children()) visit(*child, index, live);
    }
  }

  // Gathers texts depth-first in paint order, joined by single spaces: "Save" and "draft" become
  // "Save draft".
  void absorb(const Node& node, std::size_t owner, std::string& texts) {
    if (&node == _focused) _nodes[owner].focused = true;
    if (node.semanticRole() == SemanticRole::text && !node.semanticLabel().empty()) {
      if (!texts.empty()) texts += ' ';
      texts += node.semanticLabel();
    }
    for (const Node* child : node.children()) absorb(*child, owner, texts);
  }

  const SemanticsWindow& _window;
  const Node* _focused;
  std::vector<SemanticsNode> _nodes;
};

}  // namespace

void SemanticsTree::update(const Node* root, const SemanticsWindow& window) {
  auto next = std::make_shared<const SemanticsSnapshot>(Builder(window).build(root), window.devicePixelRatio);
  if (!_current) {
    _current = std::move(next);
    _listener({_current, {}});
    return;
  }
  // Bounds are in logical pixels and may stay equal when the pixel ratio changes, so the ratio is
  // compared separately.
  if (next->nodes() == _current->nodes() && next->devicePixelRatio() == _current->devicePixelRatio()) return;
  std::vector<SemanticsEvent> events = semanticsChanges(*_current, *next);
  _current = std::move(next);
  _listener({_current, std::move(events)});
}

}  // namespace brisk
