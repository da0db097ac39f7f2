#pragma once

#include <memory>

#include "core/stateful_view.h"

namespace brisk::examples {

/// A Material page of filled buttons: "Save", which counts its presses into the line above it, and
/// "Delete", which is disabled. It shows the filled button at rest and in each of its states.
class FilledButtonsPage final : public StatefulView {
 public:
  std::shared_ptr<StateBase> createState() const override;
};

class FilledButtonsPageState final : public State<FilledButtonsPage> {
 public:
  Child build(BuildContext& context) override;
  int saves() const { return _saves; }

 private:
  int _saves = 0;
};

}  // namespace brisk::examples
