#pragma once

#include <typeinfo>
#include <utility>

#include "core/assert.h"
#include "core/inherited_view.h"

namespace brisk {

/// An inherited view that hands one value of `Data` down its subtree, named by the class `Self` that
/// derives from it: `class Theme final : public InheritedData<Theme, AppTheme>`. Dependents rebuild when
/// a new configuration holds data that compares unequal. Where no `Self` is above, `of()` answers
/// `Self::fallback()`: a default-constructed `Data` unless `Self` declares its own.
template <class Self, class Data>
class InheritedData : public InheritedView {
 public:
  InheritedData(Data data, Child child) : InheritedView(std::move(child)), _data(std::move(data)) {}

  /// The data of the nearest `Self` above `context`, or the fallback; the caller rebuilds when it changes.
  static const Data& of(BuildContext& context) {
    const Self* nearest = context.dependOn<Self>();
    return nearest ? nearest->data() : Self::fallback();
  }

  static const Data& fallback() {
    static const Data kDefault{};
    return kDefault;
  }

  const Data& data() const { return _data; }

  bool differsFrom(const InheritedView& old) const override {
    const auto* previous = dynamic_cast<const InheritedData*>(&old);
    BRISK_ASSERT(previous != nullptr && typeid(old) == typeid(Self),
                 "differsFrom() was given another kind of view. Compare only configurations of one type, as "
                 "Element::canReuse() allows.");
    return !(previous->_data == _data);
  }

 private:
  Data _data;
};

}  // namespace brisk
