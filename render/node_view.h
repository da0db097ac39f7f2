#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/element.h"
#include "render/node.h"

namespace brisk {

/// A view that puts a node on screen. It creates the node once and, on later builds, applies its
/// configuration to the existing node.
class NodeView : public View {
 public:
  using View::View;

  virtual std::unique_ptr<Node> createNode() const = 0;
  /// Brings an existing node (made by createNode of this view type) in line with this configuration.
  virtual void updateNode(Node& node) const { (void)node; }
  /// The child views whose nodes become the node's children, in paint order.
  virtual std::span<const Child> children() const { return {}; }

  std::unique_ptr<Element> createElement() const override;
};

/// A render view with at most one child.
class SingleChildNodeView : public NodeView {
 public:
  explicit SingleChildNodeView(Child child = {}, Key key = {}) : NodeView(key), _child(std::move(child)) {}
  std::span<const Child> children() const override {
    return _child ? std::span<const Child>(&_child, 1) : std::span<const Child>();
  }

 private:
  Child _child;
};

/// A render view with a list of children.
class MultiChildNodeView : public NodeView {
 public:
  explicit MultiChildNodeView(std::vector<Child> children = {}, Key key = {})
      : NodeView(key), _children(std::move(children)) {}
  std::span<const Child> children() const override { return _children; }

 private:
  std::vector<Child> _children;
};

/// The element of a render view: owns the node and the children's elements.
class NodeViewElement final : public Element {
 public:
  void visitChildren(const std::function<void(Element&)>& visitor) override;
  Node* node() const override { return _node.get(); }
  void childNodesChanged() override;

 protected:
  void didMount() override;
  void didUpdate(const Child& old) override;
  void willUnmount() override;

 private:
  const NodeView& renderView() const { return static_cast<const NodeView&>(view()); }

  std::unique_ptr<Node> _node;
  std::vector<std::unique_ptr<Element>> _children;
};

}  // namespace brisk
