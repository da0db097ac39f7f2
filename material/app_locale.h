#pragma once

#include <string>

#include "core/inherited_data.h"

namespace brisk {

/// Which way text and start/end placement run.
enum class TextDirection { ltr, rtl };

/// The language and writing direction the components below use.
struct LocaleData {
  /// A BCP 47 tag such as "en-US".
  std::string locale = "en-US";
  TextDirection textDirection = TextDirection::ltr;

  bool operator==(const LocaleData&) const = default;
};

/// Hands the application's locale down the tree. The application shell puts one above its home page.
/// `AppLocale::of(context)` gives the nearest locale data, or en-US, left to right.
class AppLocale final : public InheritedData<AppLocale, LocaleData> {
 public:
  using InheritedData::InheritedData;
};

}  // namespace brisk
