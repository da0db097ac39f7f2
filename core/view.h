#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/key.h"

namespace brisk {

class Element;

/// An immutable description of part of the screen. Views are cheap values: a build returns a fresh tree
/// of them, and the toolkit compares it with the previous one. A view may be a `constexpr` constant.
class View {
 public:
  constexpr View() = default;
  constexpr explicit View(Key key) : _key(key) {}

  /// Creates the element that keeps this kind of view on screen.
  virtual std::unique_ptr<Element> createElement() const = 0;

  constexpr Key key() const { return _key; }

 protected:
  // Not virtual, so that a view can be a constant expression. Views are only ever destroyed through
  // their own type: a Child made from a temporary deletes it as what it was created as.
  constexpr ~View() = default;
  constexpr View(const View&) = default;
  constexpr View(View&&) = default;
  View& operator=(const View&) = delete;

 private:
  Key _key;
};

/// A handle to a child view, shared by the views that hold it. Any view passed in, named or temporary, is
/// copied or moved into shared storage, so a build may name its parts as locals and return them.
/// `Child::constant()` refers to a view in place instead, for constants that outlive the tree.
class Child {
 public:
  Child() = default;

  // Implicit by design, so that a view can be passed wherever a child is expected.
  template <class V>
  requires std::derived_from<std::remove_cvref_t<V>, View> Child(V&& view)  // NOLINT
      : _view(std::make_shared<const std::remove_cvref_t<V>>(std::forward<V>(view))) {}

  /// Refers to `view` without copying it. It must outlive every tree that shows it: a `constexpr` or
  /// `static const` view. Passing the same constant again lets the toolkit skip rebuilding that subtree.
  template <class V>
  requires std::derived_from<V, View>
  static Child constant(const V& view) {
    return Child(std::shared_ptr<const View>(std::shared_ptr<const View>(), &view));
  }

  explicit Child(std::shared_ptr<const View> view) : _view(std::move(view)) {}

  const View* get() const { return _view.get(); }
  const View& operator*() const { return *_view; }
  const View* operator->() const { return _view.get(); }
  explicit operator bool() const { return _view != nullptr; }

 private:
  std::shared_ptr<const View> _view;
};

}  // namespace brisk
