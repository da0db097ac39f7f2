/*
 * Lays out children on top of one another, some of them pinned to the stack's edges. StackNode
 * first settles its own size, then lays out each child against it, reading the edges from those
 * that are a PinnedNode. Pinned passes its edges to that node, which asks for a new layout when
 * they change.
 */
#include "render/stack.h"

#include <algorithm>

namespace brisk {
namespace {

class PinnedNode final : public Node {
 public:
  explicit PinnedNode(Pinned::Edges edges) : _edges(edges) {}

  const Pinned::Edges& edges() const { return _edges; }
  void setEdges(const Pinned::Edges& edges) {
    if (edges == _edges) return;
    _edges = edges;
    invalidateLayout();
  }

 private:
  Pinned::Edges _edges;
};

/// The width (or height) that two opposite edges or an explicit extent pin down, if any.
std::optional<double> pinnedExtent(std::optional<double> start, std::optional<double> end,
                                   std::optional<double> extent, double available) {
  // An explicit extent wins over two edges. Otherwise, 300 available with edges of 20 and 30
  // leaves 250, and edges that overlap give 0 rather than a negative extent.
  if (extent) return extent;
  if (start && end) return std::max(0.0, available - *start - *end);
  return std::nullopt;
}

// The start edge wins when both are set. With only an end edge of 10, an extent of 50 in 300
// starts at 240.
double placeAlong(std::optional<double> start, std::optional<double> end, double extent, double available) {
  if (start) return *start;
  if (end) return available - *end - extent;
  return 0;
}

class StackNode final : public Node {
 protected:
  Size computeLayout(const Constraints& constraints) override {
    Size size = constraints.biggest();
    if (constraints.maxWidth == kInfinity || constraints.maxHeight == kInfinity) {
      // Unbounded: as large as the largest child that is not positioned.
      size = constraints.smallest();
      for (Node* child : children()) {
        // Pinned children are measured against the stack's size, which is not known yet.
        if (dynamic_cast<PinnedNode*>(child) != nullptr) continue;
        child->layout(constraints.loosened());
        size = {std::max(size.width, child->size().width), std::max(size.height, child->size().height)};
      }
      size = constraints.constrain(size);
    }
    for (Node* child : children()) {
      auto* positioned = dynamic_cast<PinnedNode*>(child);
      if (positioned == nullptr) {
        child->layout(Constraints::loose(size));
        child->setOffset({});
        continue;
      }
      const Pinned::Edges& e = positioned->edges();
      const auto width = pinnedExtent(e.left, e.right, e.width, size.width);
      const auto height = pinnedExtent(e.top, e.bottom, e.height, size.height);
      // A pinned-down extent becomes both minimum and maximum; otherwise the child may take any
      // size, even one larger than the stack.
      const Constraints inner{width.value_or(0), width.value_or(kInfinity), height.value_or(0),
                              height.value_or(kInfinity)};
      child->layout(inner);
      // Needs the child's size, so it has to follow layout().
      child->setOffset({placeAlong(e.left, e.right, child->size().width, size.width),
                        placeAlong(e.top, e.bottom, child->size().height, size.height)});
    }
    return size;
  }
};

}  // namespace

std::unique_ptr<Node> Stack::createNode() const {
  return std::make_unique<StackNode>();
}

std::unique_ptr<Node> Pinned::createNode() const {
  return std::make_unique<PinnedNode>(_edges);
}

void Pinned::updateNode(Node& node) const {
  static_cast<PinnedNode&>(node).setEdges(_edges);
}

}  // namespace brisk
