// The macOS APIs that the Apple sources use and GNUstep lacks, so that the Linux check can compile those
// sources unchanged. Only the Linux check sees this file: it is found as the framework header that the
// file picker imports, and is force-included into every other Objective-C++ file of the check. The
// stand-ins know no content types; code that needs them is compiled and linked, not run. Suites of user
// defaults are run: the preferences tests go through them.
#pragma once

#import <AppKit/AppKit.h>
#import <Foundation/Foundation.h>

/// UniformTypeIdentifiers (macOS 11): a content type.
@interface UTType : NSObject
+ (UTType*)typeWithMIMEType:(NSString*)mimeType;
- (BOOL)conformsToType:(UTType*)type;
@end

/// Foundation (macOS 11): the resource key for a URL's content type.
inline NSString* const NSURLContentTypeKey = @"NSURLContentTypeKey";

/// AppKit (macOS 10.14): the appearance the application draws with.
@interface NSApplication (EffectiveAppearance)
- (NSAppearance*)effectiveAppearance;
@end

/// Foundation (macOS 10.9): user defaults whose changes go to the persistent domain `suiteName`, key by
/// key. GNUstep has no suites. Its stand-in changes the one key in that domain of the standard defaults
/// and hands the domain back whole, which GNUstep writes out key by key, as it does any domain.
@interface NSUserDefaults (Suites)
- (instancetype)initWithSuiteName:(NSString*)suiteName;
@end

// Defined once, in stand_ins.mm.
#ifdef BRISK_DEFINE_STAND_INS
@implementation UTType
+ (UTType*)typeWithMIMEType:(NSString*)mimeType {
  return nil;
}
- (BOOL)conformsToType:(UTType*)type {
  return NO;
}
@end

@interface BriskSuiteDefaults : NSUserDefaults {
  NSString* _suite;
}
- (instancetype)initWithSuite:(NSString*)suite;
@end

@implementation BriskSuiteDefaults
// No [super init]: the standard defaults hold the domains; this object only names one of them.
- (instancetype)initWithSuite:(NSString*)suite {
  _suite = [suite copy];
  return self;
}
- (void)dealloc {
  [_suite release];
  [super dealloc];
}
- (void)setObject:(id)value forKey:(NSString*)key {
  NSUserDefaults* standard = [NSUserDefaults standardUserDefaults];
  NSMutableDictionary* values = [NSMutableDictionary dictionary];
  NSDictionary* stored = [standard persistentDomainForName:_suite];
  if (stored != nil) [values addEntriesFromDictionary:stored];
  if (value != nil) {
    [values setObject:value forKey:key];
  } else {
    [values removeObjectForKey:key];
  }
  [standard setPersistentDomain:values forName:_suite];
}
- (void)removeObjectForKey:(NSString*)key {
  [self setObject:nil forKey:key];
}
- (BOOL)synchronize {
  return [[NSUserDefaults standardUserDefaults] synchronize];
}
- (NSDictionary*)persistentDomainForName:(NSString*)name {
  return [[NSUserDefaults standardUserDefaults] persistentDomainForName:name];
}
@end

@implementation NSUserDefaults (Suites)
- (instancetype)initWithSuiteName:(NSString*)suiteName {
  [self release];
  return [[BriskSuiteDefaults alloc] initWithSuite:suiteName];
}
@end

@implementation NSApplication (EffectiveAppearance)
- (NSAppearance*)effectiveAppearance {
  return [NSAppearance appearanceNamed:NSAppearanceNameAqua];
}
@end
#endif
