#pragma once

#include <vector>

#include "core/color.h"
#include "core/scheduler.h"
#include "render/input.h"
#include "render/node_view.h"

namespace brisk::testing {

/// What a ProbeBox's node was told, with the scheduler's time of each pointer event.
struct Probe {
  std::vector<PointerEvent> pointer;
  std::vector<TimePoint> pointerTimes;
  std::vector<KeyEvent> keys;
  std::vector<bool> hovered;
  std::vector<bool> focused;
};

/// Fills all the space it is given with one colour and records the input that reaches it.
class ProbeBox final : public SingleChildNodeView {
 public:
  struct Options {
    Color color{0xFF000000};
    bool handlesPointer = false;
    bool wantsHover = false;
    bool focusable = false;
    Probe* probe = nullptr;
  };

  explicit ProbeBox(Options options, Child child = {})
      : SingleChildNodeView(std::move(child)), _options(options) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Options _options;
};

}  // namespace brisk::testing
