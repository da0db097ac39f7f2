#include "property_list.h"

#import <Foundation/Foundation.h>

namespace brisk::testing {

std::optional<std::map<std::string, std::string>> propertyListEntries(const std::filesystem::path& file) {
  @autoreleasepool {
    NSDictionary* values =
        [NSDictionary dictionaryWithContentsOfFile:[NSString stringWithUTF8String:file.c_str()]];
    if (values == nil) return std::nullopt;
    std::map<std::string, std::string> entries;
    for (NSString* key in values) {
      id value = [values objectForKey:key];
      std::string text;
      if ([value isKindOfClass:[NSString class]]) {
        text = [value UTF8String];
      } else if ([value isKindOfClass:[[NSNumber numberWithBool:YES] class]]) {
        text = [value boolValue] ? "true" : "false";
      } else {
        continue;
      }
      entries[[key UTF8String]] = text;
    }
    return entries;
  }
}

}  // namespace brisk::testing
