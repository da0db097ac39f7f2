#pragma once

#include <optional>

#include "render/render_view.h"

namespace brisk {

/// Paints its children on top of each other, later ones above. Children wrapped in Positioned are placed
/// by their edges; the others are sized loosely and placed at the top-left corner.
class Stack final : public MultiChildRenderView {
 public:
  explicit Stack(std::vector<Child> children) : MultiChildRenderView(std::move(children)) {}

  std::unique_ptr<Node> createNode() const override;
};

/// Places its child inside a Stack by distances from the stack's edges, in logical pixels.
class Positioned final : public SingleChildRenderView {
 public:
  struct Edges {
    std::optional<double> left, top, right, bottom, width, height;
    bool operator==(const Edges&) const = default;
  };

  Positioned(Edges edges, Child child) : SingleChildRenderView(std::move(child)), _edges(edges) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Edges _edges;
};

}  // namespace brisk
