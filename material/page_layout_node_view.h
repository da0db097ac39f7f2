#pragma once

#include "material/app_locale.h"
#include "render/node_view.h"

namespace brisk {

/// The node side of PageLayout, which is the view screens use. Places the parts of a Material page: the
/// top app bar across the top at its own height, the body in all the space below it, and the floating
/// action button in the bottom-end corner, kFabMargin from the edges. Children come in paint order: body,
/// app bar, floating action button; `parts` says which are present.
class PageLayoutNodeView final : public MultiChildNodeView {
 public:
  /// Distance of the floating action button from the window's edges, logical pixels.
  static constexpr double kFabMargin = 16;

  struct Parts {
    bool body = false;
    bool appBar = false;
    bool floatingActionButton = false;
    bool operator==(const Parts&) const = default;
  };

  PageLayoutNodeView(Parts parts, TextDirection direction, std::vector<Child> children)
      : MultiChildNodeView(std::move(children)), _parts(parts), _direction(direction) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Parts _parts;
  TextDirection _direction;
};

}  // namespace brisk
