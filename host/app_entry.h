#pragma once

/// The application's entry function. Every application defines it, in its own namespace `app`; the
/// host's process entry starts it after the window exists and the plug-ins are registered. It hands its
/// root view to runApplication() and returns.
namespace app {
void main();
}  // namespace app
