#pragma once

#include <optional>

#include "core/geometry.h"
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
  Align(Alignment alignment, Child child) : Align(alignment, std::nullopt, std::move(child)) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 protected:
  /// With `minimum`, the box does not fill the space: it is as large as the child and at least `minimum`.
  Align(Alignment alignment, std::optional<Size> minimum, Child child)
      : SingleChildNodeView(std::move(child)), _alignment(alignment), _minimum(minimum) {}

 private:
  Alignment _alignment;
  std::optional<Size> _minimum;
};

/// Centres its child in the space it is given.
class Center final : public Align {
 public:
  explicit Center(Child child) : Align(Alignment::center(), std::move(child)) {}
};

/// A box at least `minimum` (logical pixels) and otherwise as large as its child, which it centres: within
/// what its parent allows, it grows to hold the child.
class MinimumSize final : public Align {
 public:
  MinimumSize(Size minimum, Child child) : Align(Alignment::center(), minimum, std::move(child)) {}
};

}  // namespace brisk
