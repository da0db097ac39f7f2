/*
 * Keeps a tree of live elements in step with the views that describe it. mount() links an element
 * to its parent, inherited scope and build queue, then didMount() lets the subclass create
 * children through reconcileChild() or reconcileChildren(). Later changes arrive from the parent
 * as update(), or through scheduleRebuild(), which queues the element until rebuildIfDirty() runs.
 * Inherited providers hold plain pointers to their dependents, so an element must be unmounted
 * before it is destroyed.
 */
#include "core/element.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "core/assert.h"
#include "core/build_queue.h"
#include "core/inherited_view.h"

namespace brisk {

Element::~Element() = default;

BuildQueue& Element::buildQueue() const {
  BRISK_ASSERT(_buildQueue != nullptr,
               "This element is not in the tree. Use the BuildContext only during build().");
  return *_buildQueue;
}

// The links are set before didMount() because children mounted from there read this element's
// depth, queue and inherited scope. A root has no parent and gets depth 0; its children get 1.
void Element::mount(Element* parent, BuildQueue& queue, Child view) {
  _view = std::move(view);
  _parent = parent;
  _enclosingInherited = parent ? parent->inheritedScope() : nullptr;
  _buildQueue = &queue;
  _depth = parent ? parent->_depth + 1 : 0;
  didMount();
}

void Element::unmount() {
  // Children go first, while this element still has its queue and providers.
  willUnmount();
  for (InheritedViewElement* provider : _dependencies) provider->removeDependent(*this);
  _dependencies.clear();
  // Must come before _buildQueue is cleared, or the queue would keep a reference to an element
  // that has left the tree.
  if (_dirty) _buildQueue->forget(*this);
  _dirty = false;
  _buildQueue = nullptr;
  _parent = nullptr;
  _enclosingInherited = nullptr;
}

void Element::update(Child newView) {
  Child old = std::exchange(_view, std::move(newView));
  didUpdate(old);
}

void Element::scheduleRebuild() {
  // _dirty also means "already queued", so a second call before the rebuild adds no second entry.
  if (_dirty || !mounted()) return;
  _dirty = true;
  _buildQueue->enqueue(*this);
}

void Element::rebuildIfDirty() {
  if (!_dirty || !mounted()) return;
  // Cleared before rebuild(), so that a scheduleRebuild() made while it runs is queued again
  // instead of being dropped.
  _dirty = false;
  rebuild();
}

void Element::markBuilt() {
  if (!_dirty) return;
  _dirty = false;
  _buildQueue->forget(*this);
}

Node* Element::node() const {
  return nullptr;
}

void Element::childNodesChanged() {
  if (_parent) _parent->childNodesChanged();
}

// typeid compares the dynamic types exactly, so a derived view never updates an element showing
// its base. Two views without keys have equal keys and match on type alone.
bool Element::canReuse(const View& current, const View& next) {
  return typeid(current) == typeid(next) && current.key() == next.key();
}

std::unique_ptr<Element> Element::mountChild(const Child& view) {
  std::unique_ptr<Element> element = view->createElement();
  element->mount(this, *_buildQueue, view);
  return element;
}

void Element::reconcileChild(std::unique_ptr<Element>& slot, const Child& next) {
  if (!next) {
    if (slot) {
      slot->unmount();
      slot.reset();
      childNodesChanged();
    }
    return;
  }
  if (slot && slot->_view.get() == next.get()) return;  // the same constant: nothing below can differ
  if (slot && canReuse(*slot->_view, *next)) {
    slot->update(next);
    return;
  }
  // The old subtree is unmounted before the new one mounts, so old states are disposed before new
  // ones are created. The old element object is destroyed by the assignment below.
  if (slot) slot->unmount();
  slot = mountChild(next);
  childNodesChanged();
}

void Element::reconcileChildren(std::vector<std::unique_ptr<Element>>& slots, std::span<const Child> next) {
  std::vector<std::unique_ptr<Element>> old;
  old.swap(slots);
  slots.reserve(next.size());
  bool structureChanged = old.size() != next.size();
  std::size_t nextUnkeyed = 0;
  for (std::size_t i = 0; i < next.size(); ++i) {
    const Child& view = next[i];
    std::unique_ptr<Element>* match = nullptr;
    // Keyed elements are found by key wherever they moved; the rest pair up in order.
    if (view->key().present()) {
      // A matched slot in old is left null by the move below. Of two siblings with the same key,
      // the second therefore cannot claim the same element.
      for (auto& candidate : old) {
        if (candidate && candidate->_view->key() == view->key() && canReuse(*candidate->_view, *view)) {
          match = &candidate;
          break;
        }
      }
    } else {
      while (nextUnkeyed < old.size() && (!old[nextUnkeyed] || old[nextUnkeyed]->_view->key().present())) {
        ++nextUnkeyed;
      }
      // A mismatch leaves the cursor where it is: going from unkeyed types [A, B] to [X, A, B]
      // mounts X, then still reuses A and B.
      if (nextUnkeyed < old.size() && canReuse(*old[nextUnkeyed]->_view, *view)) match = &old[nextUnkeyed++];
    }
    if (match == nullptr) {
      slots.push_back(mountChild(view));
      structureChanged = true;
      continue;
    }
    // Reused elements that changed position count as a structure change too: keys [a, b] becoming
    // [b, a] finds b at index 1 while i is 0.
    if (static_cast<std::size_t>(match - old.data()) != i) structureChanged = true;
    std::unique_ptr<Element> element = std::move(*match);
    if (element->_view.get() != view.get()) element->update(view);
    slots.push_back(std::move(element));
  }
  for (auto& leftover : old) {
    if (!leftover) continue;
    leftover->unmount();
    structureChanged = true;
  }
  if (structureChanged) childNodesChanged();
}

// Hops from provider to provider, starting above this element, so an inherited view never finds
// itself. The exact type match is what makes the static_cast in dependOn<T>() valid; a class
// derived from T is passed over.
const InheritedView* Element::dependOnExact(const std::type_info& type) {
  for (InheritedViewElement* provider = _enclosingInherited; provider != nullptr;
       provider = provider->_enclosingInherited) {
    const View& provided = provider->view();
    if (typeid(provided) != type) continue;
    // Builds repeat their lookups, and dependencies last until unmount, so without this check both
    // lists would grow with each rebuild.
    if (std::find(_dependencies.begin(), _dependencies.end(), provider) == _dependencies.end()) {
      _dependencies.push_back(provider);
      provider->addDependent(*this);
    }
    return &static_cast<const InheritedView&>(provider->view());
  }
  return nullptr;
}

std::string viewTypeName(const View& view) {
  const char* mangled = typeid(view).name();
  int status = 0;
  // __cxa_demangle() returns a malloc'd buffer, hence the std::free deleter. On failure the
  // mangled name is returned instead.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? demangled.get() : mangled;
}

// Rethrowing is the way to read the message out of an exception_ptr. The pointer must not be null,
// since std::rethrow_exception() requires an exception.
Child reportBuildError(BuildQueue& queue, const View& view, std::exception_ptr error) {
  std::string what = "an exception that is not a std::exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  const std::string message = "building " + viewTypeName(view) + " threw: " + what;
  std::fprintf(stderr, "brisk: %s\n", message.c_str());
  return queue.errorView(message);
}

}  // namespace brisk
