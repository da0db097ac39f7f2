#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/view.h"

namespace brisk {

class BuildQueue;
class InheritedViewElement;
class InheritedView;
class Node;  // laid out and painted by the render layer; the core only hands it along

/// The handle every build operation receives. Through it a build looks up inherited data (the theme,
/// the platform settings); a lookup makes the caller rebuild when that data changes.
class BuildContext {
 public:
  /// The nearest enclosing `T` (an InheritedView), or nullptr. Registers a dependency on it.
  template <class T>
  const T* dependOn() {
    return static_cast<const T*>(dependOnExact(typeid(T)));
  }

  /// The build queue of the tree this context is in; it rebuilds dirty elements at each frame.
  virtual BuildQueue& buildQueue() const = 0;

 protected:
  ~BuildContext() = default;
  virtual const InheritedView* dependOnExact(const std::type_info& type) = 0;
};

/// A live node of the view tree. It holds the current view, keeps state across rebuilds and owns the
/// elements of its children.
class Element : public BuildContext {
 public:
  Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  virtual ~Element();

  const View& view() const { return *_view; }
  const Child& viewHandle() const { return _view; }
  Element* parent() const { return _parent; }
  int depth() const { return _depth; }
  bool mounted() const { return _buildQueue != nullptr; }
  bool dirty() const { return _dirty; }
  BuildQueue& buildQueue() const override;

  /// Enters the tree under `parent` showing `view`, and builds the subtree.
  void mount(Element* parent, BuildQueue& queue, Child view);
  /// Leaves the tree; the subtree is torn down and states are disposed.
  void unmount();
  /// Takes a new view of the same type and key, and brings the subtree up to date.
  void update(Child newView);
  /// Schedules a rebuild at the next frame; several calls before it still give one rebuild.
  void scheduleRebuild();
  /// Rebuilds now if dirty. Called by the build queue during a frame.
  void rebuildIfDirty();

  virtual void visitChildren(const std::function<void(Element&)>& visitor) = 0;
  /// The topmost layout node of this subtree, or nullptr when the subtree shows nothing.
  virtual Node* node() const;
  /// A descendant's node was replaced; the nearest element that owns a node re-collects its children.
  virtual void childNodesChanged();

  /// True when `next` may update an element that shows `current`: same type and key.
  static bool canReuse(const View& current, const View& next);

 protected:
  virtual void didMount() {}
  virtual void willUnmount() {}
  /// Called by update() after the view was replaced. `old` stays alive for the duration of the call.
  virtual void didUpdate(const Child& old) { (void)old; }
  virtual void rebuild() {}
  /// Marks the element up to date. A rebuild that its parent caused answers a rebuild it had scheduled
  /// for this frame too, so the build queue must not run it again.
  void markBuilt();

  /// Brings one child slot in line with `next`: keeps it, updates it in place, or replaces it.
  void reconcileChild(std::unique_ptr<Element>& slot, const Child& next);
  /// The same for a list of children, matching keyed ones by key and the rest by position.
  void reconcileChildren(std::vector<std::unique_ptr<Element>>& slots, std::span<const Child> next);
  std::unique_ptr<Element> mountChild(const Child& view);

  /// Where the children's lookups of inherited data start: the nearest inherited view at or above here.
  virtual InheritedViewElement* inheritedScope() { return _enclosingInherited; }

 private:
  friend class InheritedViewElement;
  const InheritedView* dependOnExact(const std::type_info& type) override;

  Child _view;
  Element* _parent = nullptr;
  // The nearest inherited view above, where lookups start, so that they pass over no other kind of element.
  InheritedViewElement* _enclosingInherited = nullptr;
  BuildQueue* _buildQueue = nullptr;
  int _depth = 0;
  bool _dirty = false;
  std::vector<InheritedViewElement*> _dependencies;
};

/// Writes the one-line report for a build that threw, and returns what to show in its place.
Child reportBuildError(BuildQueue& queue, const View& view, std::exception_ptr error);

/// A readable name for a view's type, for messages.
std::string viewTypeName(const View& view);

}  // namespace brisk
