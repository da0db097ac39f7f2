#pragma once

#include "render/node_view.h"

namespace brisk {

/// Where children go along the column when it is taller than they are.
enum class MainAxisAlignment { start, center, end, spaceBetween, spaceAround, spaceEvenly };
/// Where each child goes across the column.
enum class CrossAxisAlignment { start, center, end };
/// Whether the column takes all the height it may (max) or only what its children need (min).
enum class MainAxisSize { min, max };

/// Lays its children out top to bottom, with no space between them unless alignment adds some.
class Column final : public MultiChildNodeView {
 public:
  struct Options {
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
    MainAxisSize mainAxisSize = MainAxisSize::max;
    bool operator==(const Options&) const = default;
  };

  explicit Column(std::vector<Child> children) : Column(Options{}, std::move(children)) {}
  Column(Options options, std::vector<Child> children)
      : MultiChildNodeView(std::move(children)), _options(options) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Options _options;
};

}  // namespace brisk
