#include "plugins/file_selection/apple/panel_file_selector.h"

#import <AppKit/AppKit.h>

#include <stdexcept>
#include <string>

#include "plugins/apple/main_thread.h"
#include "plugins/apple/ns_string.h"
#include "plugins/apple/panel.h"

namespace brisk::plugins::file_selection {
namespace {

void requirePlainFileName(const std::string& name) {
  if (name.find('/') != std::string::npos || name == "." || name == "..") {
    throw std::invalid_argument("suggested file name \"" + name + "\" is not a plain file name");
  }
}

std::filesystem::path onlyPath(std::vector<std::filesystem::path> paths) {
  if (paths.size() != 1) throw std::runtime_error("the file chooser answered with several paths for one");
  return std::move(paths.front());
}

}  // namespace

std::optional<std::filesystem::path> PanelFileSelector::chooseDirectory(const DirectoryOptions& options) {
  std::optional<std::filesystem::path> chosen;
  apple::runOnMainThread([&] {
    NSOpenPanel* panel = [NSOpenPanel openPanel];
    apple::setPanelTitle(panel, options.title);
    [panel setCanChooseFiles:NO];
    [panel setCanChooseDirectories:YES];
    [panel setCanCreateDirectories:YES];
    [panel setAllowsMultipleSelection:NO];
    if (apple::runPanel(panel)) chosen = onlyPath(apple::localPaths([panel URLs]));
  });
  return chosen;
}

std::optional<std::filesystem::path> PanelFileSelector::chooseSaveLocation(const SaveOptions& options) {
  std::optional<std::filesystem::path> chosen;
  apple::runOnMainThread([&] {
    NSString* suggestedName = apple::nsString(options.suggestedName, "suggested file name");
    requirePlainFileName(options.suggestedName);
    NSSavePanel* panel = [NSSavePanel savePanel];
    apple::setPanelTitle(panel, options.title);
    [panel setCanCreateDirectories:YES];
    [panel setNameFieldStringValue:suggestedName];
    if (!apple::runPanel(panel)) return;
    NSURL* url = [panel URL];
    chosen = onlyPath(apple::localPaths(url != nil ? [NSArray arrayWithObject:url] : [NSArray array]));
  });
  return chosen;
}

}  // namespace brisk::plugins::file_selection
