#include "plugins/apple/panel.h"

#include <stdexcept>

#include "plugins/apple/ns_string.h"

namespace brisk::plugins::apple {

void setPanelTitle(NSSavePanel* panel, const std::string& title) {
  NSString* text = nsString(title, "file chooser title");
  [panel setTitle:text];
  [panel setMessage:text];
}

bool runPanel(NSSavePanel* panel) {
  // A panel needs the shared application, which a host that has not started AppKit yet lacks.
  [NSApplication sharedApplication];
  return [panel runModal] == NSModalResponseOK;
}

std::vector<std::filesystem::path> localPaths(NSArray* urls) {
  if ([urls count] == 0) throw std::runtime_error("the file chooser answered without any file");
  std::vector<std::filesystem::path> paths;
  for (NSURL* url in urls) {
    if (![url isFileURL]) {
      throw std::runtime_error("the file chooser answered with a URL that is not a local file: " +
                               utf8String([url absoluteString]).value_or("(unreadable)"));
    }
    paths.emplace_back([[url path] fileSystemRepresentation]);
  }
  return paths;
}

}  // namespace brisk::plugins::apple
