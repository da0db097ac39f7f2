#pragma once

#include "core/inherited_data.h"
#include "paint/text_style.h"

namespace brisk {

/// The text style that Text uses below this point when it is given none. `TextDefaults::of(context)` gives
/// the nearest one, or a default TextStyle.
class TextDefaults final : public InheritedData<TextDefaults, TextStyle> {
 public:
  using InheritedData::InheritedData;
};

}  // namespace brisk
