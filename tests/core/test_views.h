#pragma once

// Small views for exercising the core without painting anything.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/build_queue.h"
#include "core/element.h"
#include "core/inherited_data.h"
#include "core/stateful_view.h"
#include "core/stateless_view.h"

namespace brisk::testing {

/// Counts how often each named view was built.
struct BuildLog {
  std::vector<std::string> entries;
  int count(const std::string& name) const {
    return static_cast<int>(std::count(entries.begin(), entries.end(), name));
  }
};

inline BuildLog* gLog = nullptr;

/// A leaf that records its builds under its name.
class Probe final : public StatelessView {
 public:
  constexpr explicit Probe(const char* name, Key key = {}) : StatelessView(key), _name(name) {}
  Child build(BuildContext&) const override {
    if (gLog) gLog->entries.push_back(_name);
    return {};
  }

 private:
  const char* _name;
};

/// Wraps one child; used to put a child under a parent that rebuilds.
class Wrapper final : public StatelessView {
 public:
  explicit Wrapper(Child child) : _child(std::move(child)) {}
  Child build(BuildContext&) const override { return _child; }

 private:
  Child _child;
};

/// Records its build, then shows a constant view.
class Chain final : public StatelessView {
 public:
  constexpr Chain(const char* name, const View& next) : _name(name), _next(&next) {}
  Child build(BuildContext&) const override {
    if (gLog) gLog->entries.push_back(_name);
    return Child::constant(*_next);
  }

 private:
  const char* _name;
  const View* _next;
};

/// Inherited data: one number, -1 where none is above.
class Shared final : public InheritedData<Shared, int> {
 public:
  using InheritedData::InheritedData;
  static const int& fallback() {
    static const int kNone = -1;
    return kNone;
  }
};

/// Records the Shared value it sees.
class SharedReader final : public StatelessView {
 public:
  constexpr explicit SharedReader(const char* name) : _name(name) {}
  Child build(BuildContext& context) const override {
    const int value = Shared::of(context);
    if (gLog) gLog->entries.push_back(std::string(_name) + "=" + std::to_string(value));
    return {};
  }

 private:
  const char* _name;
};

/// Mounts a root view on a build queue and counts requested frames.
class Harness {
 public:
  Harness() : queue([this] { ++framesRequested; }) { gLog = &log; }
  ~Harness() {
    if (root) root->unmount();
    gLog = nullptr;
  }

  void mount(Child view) {
    root = view->createElement();
    root->mount(nullptr, queue, view);
  }
  void frame() { queue.buildDirtyElements(); }

  /// The first element below the root whose view is a `V`, depth first.
  template <class V>
  Element* find() {
    Element* found = nullptr;
    std::function<void(Element&)> visit = [&](Element& e) {
      if (found) return;
      if (dynamic_cast<const V*>(&e.view())) {
        found = &e;
        return;
      }
      e.visitChildren(visit);
    };
    visit(*root);
    return found;
  }

  BuildLog log;
  int framesRequested = 0;
  BuildQueue queue;
  std::unique_ptr<Element> root;
};

}  // namespace brisk::testing
