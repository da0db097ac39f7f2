#pragma once

#include "core/inherited_view.h"
#include "paint/text_style.h"

namespace brisk {

/// The text style that Text uses below this point when it is given none.
class TextDefaults final : public InheritedView {
 public:
  TextDefaults(TextStyle style, Child child) : InheritedView(std::move(child)), _style(std::move(style)) {}

  /// The nearest default style above `context`, or the toolkit's fallback.
  static const TextStyle& of(BuildContext& context);

  const TextStyle& style() const { return _style; }
  bool differsFrom(const InheritedView& old) const override {
    return static_cast<const TextDefaults&>(old)._style != _style;
  }

 private:
  TextStyle _style;
};

}  // namespace brisk
