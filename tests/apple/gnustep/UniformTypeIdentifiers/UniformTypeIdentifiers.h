// The macOS 11 and 12 APIs that the Apple sources use and GNUstep lacks, so that the Linux check can
// compile those sources unchanged. Only the Linux check sees this file: it is found as the framework
// header that the file picker imports, and is force-included into every other Objective-C++ file of the
// check. The stand-ins know no content types; code that needs them is compiled and linked, not run.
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

@implementation NSApplication (EffectiveAppearance)
- (NSAppearance*)effectiveAppearance {
  return [NSAppearance appearanceNamed:NSAppearanceNameAqua];
}
@end
#endif
