#pragma once

#include <vector>

#include "core/element.h"

namespace brisk {

/// A view that hands data down its subtree. Descendants look it up through BuildContext::dependOn<T>(),
/// and exactly those that did are rebuilt when a new configuration says it differs.
class InheritedView : public View {
 public:
  explicit InheritedView(Child child, Key key = {}) : View(key), _child(std::move(child)) {}

  const Child& child() const { return _child; }

  /// True when dependents must rebuild because `old` held different data.
  virtual bool differsFrom(const InheritedView& old) const = 0;

  std::unique_ptr<Element> createElement() const override;

 private:
  Child _child;
};

class InheritedViewElement final : public Element {
 public:
  void visitChildren(const std::function<void(Element&)>& visitor) override;
  Node* node() const override;

  void addDependent(Element& element) { _dependents.push_back(&element); }
  void removeDependent(Element& element);

 protected:
  InheritedViewElement* inheritedScope() override { return this; }
  void didMount() override;
  void didUpdate(const Child& old) override;
  void willUnmount() override;

 private:
  std::unique_ptr<Element> _child;
  std::vector<Element*> _dependents;
};

}  // namespace brisk
