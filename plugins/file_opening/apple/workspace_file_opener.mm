#include "plugins/file_opening/apple/workspace_file_opener.h"

#import <AppKit/AppKit.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "plugins/apple/autorelease.h"
#include "plugins/apple/ns_string.h"

namespace brisk::plugins::file_opening {
namespace {

/// The scheme of `uri` in lower case, or nullopt when it does not start with one: a letter, then letters,
/// digits, '+', '-' or '.', then ':'.
/// ASCII only: the user's locale must not change what a scheme is.
std::optional<std::string> uriScheme(std::string_view uri) {
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isLetter(uri[0])) return std::nullopt;
  std::string scheme;
  for (const char c : uri.substr(0, colon)) {
    if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return std::nullopt;
    scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return scheme;
}

bool isLocalHost(NSString* host) {
  return host == nil || [host length] == 0 || [host caseInsensitiveCompare:@"localhost"] == NSOrderedSame;
}

OpenOutcome openWithWorkspace(NSURL* url, const std::string& target) {
  if (![[NSWorkspace sharedWorkspace] openURL:url])
    throw std::runtime_error("the desktop could not open " + target);
  return OpenOutcome::opened;
}

}  // namespace

OpenOutcome WorkspaceFileOpener::openFile(const std::filesystem::path& file) {
  const std::filesystem::path absolute = std::filesystem::absolute(file);
  struct stat status {};
  if (::stat(absolute.c_str(), &status) != 0)
    throw std::runtime_error("cannot open " + absolute.string() + ": " + std::strerror(errno));
  return apple::withAutoreleasePool([&] {
    NSString* path =
        [[NSFileManager defaultManager] stringWithFileSystemRepresentation:absolute.c_str()
                                                                    length:absolute.native().size()];
    if (path == nil)
      throw std::runtime_error("cannot open " + absolute.string() + ": the name cannot be shown");
    return openWithWorkspace([NSURL fileURLWithPath:path], absolute.string());
  });
}

OpenOutcome WorkspaceFileOpener::openUri(std::string_view uri) {
  const std::string text(uri);
  return apple::withAutoreleasePool([&] {
    NSString* string = apple::nsString(text, "URI");
    const std::optional<std::string> scheme = uriScheme(text);
    if (!scheme) throw std::invalid_argument("\"" + text + "\" is not a URI: it has no scheme");
    NSURL* url = [NSURL URLWithString:string];
    if (url == nil) throw std::invalid_argument("\"" + text + "\" is not a URI");
    if (*scheme == "file") {
      if (!isLocalHost([url host]))
        throw std::invalid_argument("\"" + text + "\" names a file on another host");
      NSString* path = [url path];
      if (path == nil || [path length] == 0)
        throw std::invalid_argument("\"" + text + "\" is not a local file URI");
      return openFile([path fileSystemRepresentation]);
    }
    return openWithWorkspace(url, text);
  });
}

}  // namespace brisk::plugins::file_opening
