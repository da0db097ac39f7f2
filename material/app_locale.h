#pragma once

#include <string>

#include "core/inherited_view.h"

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
class AppLocale final : public InheritedView {
 public:
  AppLocale(LocaleData data, Child child) : InheritedView(std::move(child)), _data(std::move(data)) {}

  /// The nearest locale data above `context`, or en-US, left to right; the caller rebuilds when it changes.
  static const LocaleData& of(BuildContext& context);

  const LocaleData& data() const { return _data; }
  bool differsFrom(const InheritedView& old) const override {
    return static_cast<const AppLocale&>(old)._data != _data;
  }

 private:
  LocaleData _data;
};

}  // namespace brisk
