#pragma once

#include "core/element.h"

namespace brisk {

/// An element whose subtree comes from a build operation (a stateless view's or a state's).
class BuildingElement : public Element {
 public:
  using Element::Element;

  void visitChildren(const std::function<void(Element&)>& visitor) override;
  Node* node() const override;

 protected:
  /// Runs the build operation; the toolkit's error handling wraps it.
  virtual Child build() = 0;

  void didMount() override;
  void didUpdate(const Child& old) override;
  void willUnmount() override;
  void rebuild() override;

 private:
  std::unique_ptr<Element> _child;
};

}  // namespace brisk
