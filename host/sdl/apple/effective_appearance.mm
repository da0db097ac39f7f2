#include "host/sdl/apple/effective_appearance.h"

#import <AppKit/AppKit.h>

namespace brisk {
namespace {

Brightness effectiveAppearanceBrightness() {
  @autoreleasepool {
    NSAppearance* appearance = [[NSApplication sharedApplication] effectiveAppearance];
    NSAppearanceName closest = [appearance
        bestMatchFromAppearancesWithNames:[NSArray arrayWithObjects:NSAppearanceNameAqua,
                                                                    NSAppearanceNameDarkAqua, nil]];
    return [closest isEqualToString:NSAppearanceNameDarkAqua] ? Brightness::dark : Brightness::light;
  }
}

}  // namespace

EffectiveAppearance::EffectiveAppearance(const std::function<void(Brightness)>& changed) {
  changed(effectiveAppearanceBrightness());
}

}  // namespace brisk
