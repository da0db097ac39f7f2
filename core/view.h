#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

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

/// A handle to a child view. A temporary is moved into shared storage. A named view is referred to in
/// place, neither copied nor allocated: it must be a constant that outlives the tree (`constexpr` or
/// `static const`). Passing the same constant again lets the toolkit skip rebuilding that subtree.
class Child {
 public:
  Child() = default;

  template <class V>
  requires std::derived_from<V, View> &&(!std::is_reference_v<V>)Child(V&& temporary)
      : _view(std::make_shared<const V>(std::move(temporary))) {}  // NOLINT: implicit by design

  template <class V>
  requires std::derived_from<V, View> Child(const V& constant)
      : _view(std::shared_ptr<const View>(), &constant) {}  // NOLINT: implicit by design

  explicit Child(std::shared_ptr<const View> view) : _view(std::move(view)) {}

  const View* get() const { return _view.get(); }
  const View& operator*() const { return *_view; }
  const View* operator->() const { return _view.get(); }
  explicit operator bool() const { return _view != nullptr; }

 private:
  std::shared_ptr<const View> _view;
};

}  // namespace brisk
