#pragma once

namespace brisk {

/// Makes Xlib shrug off one benign race instead of ending the process: SDL wakes its own event wait by
/// sending a message to the window over a second connection, and when that message reaches the server
/// just after the window was destroyed (closing it), the server answers BadWindow. Xlib's default
/// handler would exit with status 1. Every other X error still goes to the handler installed before.
/// Call before SDL's video subsystem starts: SDL keeps the handler it finds as the one to fall back on,
/// and puts it back when it closes its connections, which is when the stray error is read.
void ignoreWakeUpsToDestroyedWindows();

}  // namespace brisk
