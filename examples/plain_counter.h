#pragma once

#include <cstdint>
#include <memory>

#include "core/stateful_view.h"

namespace brisk::examples {

/// A counter screen built on the core and render layers alone (no Material): a message, the count and a
/// button. Tests use it to compare hosts and benchmarks to time one press end to end.
class PlainCounter final : public StatefulView {
 public:
  std::shared_ptr<StateBase> createState() const override;
};

class PlainCounterState final : public State<PlainCounter> {
 public:
  Child build(BuildContext& context) override;
  void increment();
  std::int64_t count() const { return _count; }

 private:
  std::int64_t _count = 0;
};

}  // namespace brisk::examples
