#pragma once

namespace brisk {

/// Makes what GLib and the libraries on it (GIO, Pango) say come out as the program's own lines: each
/// message one line on standard error, starting "brisk: " and naming the library that sent it. Debug and
/// informational messages stay silent unless G_MESSAGES_DEBUG asks for them, as GLib would have it.
void printGLibMessagesAsOwnLines();

}  // namespace brisk
