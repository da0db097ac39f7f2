#include "defaults_domain.h"

#import <AppKit/AppKit.h>
#import <Foundation/Foundation.h>

#include <limits>

namespace brisk::testing {
namespace {

NSString* domainName(const std::string& domain) {
  return [NSString stringWithUTF8String:domain.c_str()];
}

}  // namespace

void writeForeignEntries(const std::string& domain) {
  @autoreleasepool {
    NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
    NSMutableDictionary* values = [NSMutableDictionary dictionary];
    NSDictionary* stored = [defaults persistentDomainForName:domainName(domain)];
    if (stored != nil) [values addEntriesFromDictionary:stored];
    [values setObject:[NSDate dateWithTimeIntervalSince1970:0] forKey:@"date"];
    [values setObject:[NSData dataWithBytes:"\x01\x02" length:2] forKey:@"data"];
    [values setObject:[NSDictionary dictionaryWithObject:@"value" forKey:@"key"] forKey:@"dictionary"];
    [values setObject:[NSArray arrayWithObjects:@"one", [NSNumber numberWithInt:2], nil] forKey:@"numbers"];
    [values setObject:[NSNumber numberWithUnsignedLongLong:std::numeric_limits<unsigned long long>::max()]
               forKey:@"huge"];
    [defaults setPersistentDomain:values forName:domainName(domain)];
    [defaults synchronize];
  }
}

std::size_t entryCount(const std::string& domain) {
  @autoreleasepool {
    return [[[NSUserDefaults standardUserDefaults] persistentDomainForName:domainName(domain)] count];
  }
}

void removeDomain(const std::string& domain) {
  @autoreleasepool {
    NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
    [defaults removePersistentDomainForName:domainName(domain)];
    [defaults synchronize];
  }
}

bool applicationExists() {
  return NSApp != nil;
}

}  // namespace brisk::testing
