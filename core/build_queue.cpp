#include "core/build_queue.h"

#include <algorithm>

#include "core/element.h"

namespace brisk {

BuildQueue::BuildQueue(std::function<void()> requestFrame) : _requestFrame(std::move(requestFrame)) {}

void BuildQueue::enqueue(Element& element) {
  // While dirty elements are being rebuilt, a newly dirtied one joins this frame; no new frame is needed.
  if (_dirty.empty() && _current == nullptr && _requestFrame) _requestFrame();
  _dirty.push_back(&element);
}

void BuildQueue::buildDirtyElements() {
  // A rebuild may dirty more elements (an inherited change), so drain until nothing is left.
  while (!_dirty.empty()) {
    std::vector<Element*> batch;
    batch.swap(_dirty);
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Element* a, const Element* b) { return a->depth() < b->depth(); });
    _current = &batch;
    for (Element* element : batch) {
      if (element != nullptr) element->rebuildIfDirty();  // null: unmounted earlier in this batch
    }
    _current = nullptr;
  }
}

void BuildQueue::forget(Element& element) {
  std::erase(_dirty, &element);
  if (_current != nullptr)
    std::replace(_current->begin(), _current->end(), &element, static_cast<Element*>(nullptr));
}

void BuildQueue::setErrorViewFactory(std::function<Child(const std::string&)> factory) {
  _errorViewFactory = std::move(factory);
}

Child BuildQueue::errorView(const std::string& message) const {
  return _errorViewFactory ? _errorViewFactory(message) : Child();
}

}  // namespace brisk
