#pragma once

#include <memory>
#include <utility>

#include "core/assert.h"
#include "core/build_queue.h"
#include "core/building_element.h"

namespace brisk {

class StatefulViewElement;

/// The mutable companion of a stateful view. The toolkit creates it once, when the view first enters
/// the tree, keeps it across rebuilds, and disposes of it when the view leaves.
class StateBase {
 public:
  StateBase() = default;
  StateBase(const StateBase&) = delete;
  StateBase& operator=(const StateBase&) = delete;
  virtual ~StateBase() = default;

  /// True from creation until the view leaves the tree.
  bool mounted() const { return _element != nullptr; }

  /// Runs `change` at once, then schedules one rebuild for the next frame. Several calls before that
  /// frame still give one rebuild. Nothing on screen changes until the frame.
  template <class Change>
  void setState(Change&& change);

 protected:
  /// Describes the subtree from the current state.
  virtual Child build(BuildContext& context) = 0;
  /// Called after the parent passed a new configuration of the same view type.
  virtual void didUpdateView() {}
  /// Called once when the view leaves the tree; release what the state holds.
  virtual void dispose() {}

  const View& untypedView() const;

 private:
  friend class StatefulViewElement;
  void scheduleRebuild();
  bool ownerIsBuilding() const;

  StatefulViewElement* _element = nullptr;
};

/// A state bound to the view type `V`, whose current configuration it can read.
template <class V>
class State : public StateBase {
 protected:
  /// The current configuration; it changes when the parent rebuilds with a new one.
  const V& view() const { return static_cast<const V&>(untypedView()); }
};

/// A view that keeps mutable state between builds in a state object it creates.
class StatefulView : public View {
 public:
  using View::View;

  /// Creates the state object; called once, when the view first enters the tree.
  virtual std::shared_ptr<StateBase> createState() const = 0;

  std::unique_ptr<Element> createElement() const override;
};

class StatefulViewElement final : public BuildingElement {
 public:
  StateBase& state() const { return *_state; }
  /// Shares ownership of the state, so that a test can hold it past the element's life.
  std::shared_ptr<StateBase> sharedState() const { return _state; }

 protected:
  Child build() override;
  void didMount() override;
  void didUpdate(const Child& old) override;
  void willUnmount() override;

 private:
  std::shared_ptr<StateBase> _state;
};

template <class Change>
void StateBase::setState(Change&& change) {
  BRISK_ASSERT(mounted(),
               "setState() was called on a state whose view has left the tree. Check mounted() first in "
               "callbacks that can outlive the view, or cancel them in dispose().");
  BRISK_ASSERT(!ownerIsBuilding(),
               "setState() was called during a build. A build must only describe the screen: change "
               "state in an event handler or callback instead.");
  std::forward<Change>(change)();
  scheduleRebuild();
}

}  // namespace brisk
