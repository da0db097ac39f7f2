#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/view.h"

namespace brisk {

class Element;

/// Keeps the list of elements that need a rebuild and rebuilds them, parents first, once per frame.
class BuildQueue {
 public:
  /// `requestFrame` is called whenever an element becomes dirty, so that a frame follows.
  explicit BuildQueue(std::function<void()> requestFrame);
  BuildQueue(const BuildQueue&) = delete;
  BuildQueue& operator=(const BuildQueue&) = delete;
  virtual ~BuildQueue() = default;

  void enqueue(Element& element);
  /// Rebuilds every dirty element, shallowest first. Elements dirtied meanwhile are rebuilt too.
  void buildDirtyElements();
  /// Drops an element that left the tree from the dirty list.
  void forget(Element& element);
  bool hasDirtyElements() const { return !_dirty.empty(); }

  /// True while a build operation runs; state must not change then.
  bool isBuilding() const { return _buildDepth > 0; }
  /// How many build operations have run so far; lets tests and benchmarks see rebuilds.
  std::uint64_t buildCount() const { return _buildCount; }

  /// Called as each build operation starts, with the element whose build it is; lets tests and
  /// benchmarks see which elements a frame builds.
  void setBuildObserver(std::function<void(const Element&)> observer) {
    _buildObserver = std::move(observer);
  }

  /// Marks the span of one build operation, that of `element`.
  class BuildScope {
   public:
    BuildScope(BuildQueue& queue, const Element& element) : _queue(queue) {
      ++_queue._buildDepth, ++_queue._buildCount;
      if (_queue._buildObserver) _queue._buildObserver(element);
    }
    ~BuildScope() { --_queue._buildDepth; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    BuildQueue& _queue;
  };

  /// What to show in place of a subtree whose build threw; set by the layer that can paint one.
  void setErrorViewFactory(std::function<Child(const std::string& message)> factory);
  Child errorView(const std::string& message) const;

 private:
  std::function<void()> _requestFrame;
  std::function<Child(const std::string&)> _errorViewFactory;
  std::function<void(const Element&)> _buildObserver;
  std::vector<Element*> _dirty;
  std::vector<Element*>* _current = nullptr;  // the batch being rebuilt, so forget() can clear it
  int _buildDepth = 0;
  std::uint64_t _buildCount = 0;
};

}  // namespace brisk
