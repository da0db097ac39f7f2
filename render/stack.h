#pragma once

#include <optional>

#include "render/node_view.h"

namespace brisk {

/// Paints its children on top of each other, later ones above. Children wrapped in Pinned are placed
/// by their edges; the others are sized loosely and placed at the top-left corner.
class Stack final : public MultiChildNodeView {
 public:
  explicit Stack(std::vector<Child> children) : MultiChildNodeView(std::move(children)) {}

  std::unique_ptr<Node> createNode() const override;
};

/// Places its child inside a Stack by distances from the stack's edges, in logical pixels.
class Pinned final : public SingleChildNodeView {
 public:
  struct Edges {
    std::optional<double> left, top, right, bottom, width, height;
    bool operator==(const Edges&) const = default;
  };

  Pinned(Edges edges, Child child) : SingleChildNodeView(std::move(child)), _edges(edges) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Edges _edges;
};

}  // namespace brisk
