#pragma once

#include "core/building_element.h"

namespace brisk {

/// A view whose subtree depends only on its own configuration and on inherited data it looks up.
class StatelessView : public View {
 public:
  using View::View;

  /// Describes the subtree. Called when the view enters the tree, when its parent passes a new
  /// configuration, and when inherited data it looked up changes.
  virtual Child build(BuildContext& context) const = 0;

  std::unique_ptr<Element> createElement() const override;
};

}  // namespace brisk
