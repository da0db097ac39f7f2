#pragma once

#include <string>

#include "core/color.h"
#include "render/node_view.h"

namespace brisk {

/// Shown in place of a subtree whose build threw: a red box with the error's message.
class ErrorBox final : public NodeView {
 public:
  explicit ErrorBox(std::string message) : _message(std::move(message)) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

  static constexpr Color kBackground{0xFFB3261E};

 private:
  std::string _message;
};

}  // namespace brisk
