#pragma once

#include "core/inherited_view.h"
#include "render/text.h"

namespace brisk {

/// The text style that Text uses below this point when it is given none.
class DefaultTextStyle final : public InheritedView {
 public:
  DefaultTextStyle(TextStyle style, Child child)
      : InheritedView(std::move(child)), _style(std::move(style)) {}

  /// The nearest default style above `context`, or the toolkit's fallback.
  static const TextStyle& of(BuildContext& context);

  const TextStyle& style() const { return _style; }
  bool updateShouldNotify(const InheritedView& old) const override {
    return static_cast<const DefaultTextStyle&>(old)._style != _style;
  }

 private:
  TextStyle _style;
};

}  // namespace brisk
