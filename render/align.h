#pragma once

#include "render/node_view.h"

namespace brisk {

/// A point within a box: (−1, −1) is the top-left corner, (0, 0) the centre, (1, 1) the bottom-right.
struct Alignment {
  double x = 0;
  double y = 0;

  static constexpr Alignment center() { return {0, 0}; }
  /// Where a box of `inner` size goes inside a box of `outer` size.
  constexpr Point place(Size inner, Size outer) const {
    return {(outer.width - inner.width) * (x + 1) / 2, (outer.height - inner.height) * (y + 1) / 2};
  }
  constexpr bool operator==(const Alignment&) const = default;
};

/// Places its child at an alignment within the space it is given; the child may be smaller.
class Align : public SingleChildNodeView {
 public:
  Align(Alignment alignment, Child child) : SingleChildNodeView(std::move(child)), _alignment(alignment) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Alignment _alignment;
};

/// Centres its child in the space it is given.
class Center final : public Align {
 public:
  explicit Center(Child child) : Align(Alignment::center(), std::move(child)) {}
};

}  // namespace brisk
