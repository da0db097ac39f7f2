/*
 * Replaces GLib's log output with a writer that pulls the domain and the text out of each
 * structured record and prints them as one line on standard error.
 */
#include "host/glib_messages.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace brisk {
namespace {

const char* field(const GLogField* fields, gsize count, const char* key) {
  for (gsize i = 0; i < count; ++i) {
    // A negative length marks a NUL-terminated string. A value with an explicit length may lack
    // the terminator, so it is passed over as if absent.
    if (std::strcmp(fields[i].key, key) == 0 && fields[i].length < 0)
      return static_cast<const char*>(fields[i].value);
  }
  return nullptr;
}

GLogWriterOutput writeLine(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  const char* domain = field(fields, count, "GLIB_DOMAIN");
  if (g_log_writer_default_would_drop(level, domain)) return G_LOG_WRITER_HANDLED;
  const char* message = field(fields, count, "MESSAGE");
  std::string line = "brisk: ";
  if (domain != nullptr) line.append(domain).append(": ");
  line += message != nullptr ? message : "a message without text";
  // Keeps a message with line breaks on one line: "a\nb" from domain Gtk prints as "brisk: Gtk: a
  // b".
  std::replace(line.begin(), line.end(), '\n', ' ');
  line += '\n';
  std::fputs(line.c_str(), stderr);
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

void printGLibMessagesAsOwnLines() {
  // GLib takes a writer only once, and before its first message.
  g_log_set_writer_func(writeLine, nullptr, nullptr);
}

}  // namespace brisk
