#pragma once

#include <string>

#include "render/node_view.h"

namespace brisk {

/// Tells screen readers what its child is: a heading, an image, a button, and traits such as a heading's
/// level or a live region, whose changes are announced. A heading or button without a label is named by the
/// texts inside it. Changes nothing on screen.
class Semantics final : public SingleChildNodeView {
 public:
  struct Options {
    SemanticRole role = SemanticRole::none;
    std::string label{};
    SemanticTraits traits{};
  };

  Semantics(Options options, Child child)
      : SingleChildNodeView(std::move(child)), _options(std::move(options)) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Options _options;
};

}  // namespace brisk
