#pragma once

#include <functional>

namespace brisk::plugins::apple {

/// Runs `work` on the main thread and waits for it, because AppKit's panels may be used only there. On
/// the main thread it runs at once; from any other thread the main thread must be running its event
/// loop (as the window host does). Whatever `work` throws reaches the caller; an Objective-C exception
/// arrives as std::runtime_error with its reason.
void runOnMainThread(const std::function<void()>& work);

}  // namespace brisk::plugins::apple
