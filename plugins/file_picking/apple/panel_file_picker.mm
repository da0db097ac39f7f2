#include "plugins/file_picking/apple/panel_file_picker.h"

#import <AppKit/AppKit.h>
#import <UniformTypeIdentifiers/UniformTypeIdentifiers.h>
#include <fnmatch.h>

#include <stdexcept>
#include <string>

#include "plugins/apple/autorelease.h"
#include "plugins/apple/main_thread.h"
#include "plugins/apple/ns_string.h"
#include "plugins/apple/panel.h"

namespace {

/// The filters of one call in the form the panel's delegate checks them.
struct PanelFilters {
  std::vector<std::string> patterns;
  std::vector<UTType*> types;
};

PanelFilters panelFilters(const std::vector<brisk::plugins::file_picking::FileTypeFilter>& filters) {
  using brisk::plugins::apple::nsString;
  PanelFilters result;
  for (const auto& filter : filters) {
    nsString(filter.label, "file filter label");
    for (const std::string& pattern : filter.patterns) {
      nsString(pattern, "file filter pattern");
      result.patterns.push_back(pattern);
    }
    for (const std::string& mimeType : filter.mimeTypes) {
      // A MIME type the system does not know matches no file, as elsewhere.
      if (UTType* type = [UTType typeWithMIMEType:nsString(mimeType, "file filter MIME type")])
        result.types.push_back(type);
    }
  }
  return result;
}

}  // namespace

@interface BriskFileTypeFilter : NSObject <NSOpenSavePanelDelegate> {
  const PanelFilters* _filters;
}
- (instancetype)initWithFilters:(const PanelFilters*)filters;
@end

@implementation BriskFileTypeFilter
- (instancetype)initWithFilters:(const PanelFilters*)filters {
  if ((self = [super init])) _filters = filters;
  return self;
}

- (BOOL)panel:(id)sender shouldEnableURL:(NSURL*)url {
  id isDirectory = nil;
  if ([url getResourceValue:&isDirectory forKey:NSURLIsDirectoryKey error:nullptr] && [isDirectory boolValue])
    return YES;
  const auto name = brisk::plugins::apple::utf8String([url lastPathComponent]);
  if (name) {
    for (const std::string& pattern : _filters->patterns)
      if (fnmatch(pattern.c_str(), name->c_str(), 0) == 0) return YES;
  }
  if (_filters->types.empty()) return NO;
  id contentType = nil;
  if (![url getResourceValue:&contentType forKey:NSURLContentTypeKey error:nullptr] || contentType == nil)
    return NO;
  for (UTType* type : _filters->types)
    if ([contentType conformsToType:type]) return YES;
  return NO;
}
@end

namespace brisk::plugins::file_picking {

std::optional<std::vector<std::filesystem::path>> PanelFilePicker::pickFiles(
    const FilePickingOptions& options) {
  std::optional<std::vector<std::filesystem::path>> picked;
  // The main thread's call runs in an autorelease pool of its own, which the filters' types outlive.
  apple::runOnMainThread([&] {
    NSOpenPanel* panel = [NSOpenPanel openPanel];
    apple::setPanelTitle(panel, options.title);
    [panel setCanChooseFiles:YES];
    [panel setCanChooseDirectories:NO];
    [panel setAllowsMultipleSelection:options.multiple ? YES : NO];
    const PanelFilters filters = panelFilters(options.filters);
    BriskFileTypeFilter* delegate =
        options.filters.empty() ? nil
                                : apple::autoreleased([[BriskFileTypeFilter alloc] initWithFilters:&filters]);
    [panel setDelegate:delegate];
    const bool confirmed = apple::runPanel(panel);
    // The panel holds its delegate weakly. Using the delegate after the run keeps it alive through the run
    // under ARC, which may otherwise release a local right after its last use.
    if ([panel delegate] == delegate) [panel setDelegate:nil];
    if (!confirmed) return;
    picked = apple::localPaths([panel URLs]);
    if (!options.multiple && picked->size() > 1)
      throw std::runtime_error("the file chooser answered with several files for one");
  });
  return picked;
}

}  // namespace brisk::plugins::file_picking
