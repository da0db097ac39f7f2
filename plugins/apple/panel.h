#pragma once

// Objective-C++ only: what the file picking and file selection panels share.

#import <AppKit/AppKit.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brisk::plugins::apple {

/// Gives `panel` its title. Open and save panels have shown no title bar since macOS 10.11, so the text
/// is also the message shown inside the panel. Throws std::invalid_argument for text that is not UTF-8.
void setPanelTitle(NSSavePanel* panel, const std::string& title);

/// Runs `panel` as an application-modal panel; true when the user confirmed it. Call on the main thread.
bool runPanel(NSSavePanel* panel);

/// The local paths of the panel's answer. Throws std::runtime_error when it holds no URL or one that is
/// not a local file.
std::vector<std::filesystem::path> localPaths(NSArray* urls);

}  // namespace brisk::plugins::apple
