#include "plugins/apple/objective_c_errors.h"

#import <Foundation/Foundation.h>

#include "plugins/apple/ns_string.h"

namespace brisk::plugins::apple {

std::optional<std::string> objectiveCExceptionOf(const std::function<void()>& body) {
  @try {
    body();
  } @catch (NSException* exception) {
    const std::string name = utf8String([exception name]).value_or("");
    const std::string reason = utf8String([exception reason]).value_or("");
    if (name.empty()) return reason.empty() ? "an Objective-C exception without a reason" : reason;
    return reason.empty() ? name : name + ": " + reason;
  } @catch (id other) {
    return "an Objective-C exception: " + utf8String([other description]).value_or("?");
  }
  return std::nullopt;
}

}  // namespace brisk::plugins::apple
