#pragma once

// Objective-C++ only: conversions between the plug-ins' UTF-8 text and Foundation's strings.

#import <Foundation/Foundation.h>

#include <optional>
#include <string>
#include <string_view>

namespace brisk::plugins::apple {

/// An autoreleased NSString holding `utf8`, NUL characters included. Throws
/// std::invalid_argument("<what> is not valid UTF-8") for anything else, so that bad text is refused
/// before Foundation silently turns it into nil.
NSString* nsString(std::string_view utf8, std::string_view what);

/// The UTF-8 form of `text`, NUL characters included; nullopt for nil and for strings that hold unpaired
/// surrogates (which have no UTF-8 form).
std::optional<std::string> utf8String(NSString* text);

}  // namespace brisk::plugins::apple
