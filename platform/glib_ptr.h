#pragma once

#include <glib-object.h>

#include <memory>

namespace brisk {

/// Owning handles for GLib's objects: each releases what it holds the way GLib asks for that kind.

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GMainContextUnref {
  void operator()(GMainContext* context) const { g_main_context_unref(context); }
};
struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};

/// A reference to a GObject or any type derived from it (a GDBusConnection, a PangoLayout).
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
using GMainContextPtr = std::unique_ptr<GMainContext, GMainContextUnref>;
/// A string GLib allocated, such as g_strdup()'s or g_variant_dup_string()'s.
using GCharPtr = std::unique_ptr<gchar, GFree>;

}  // namespace brisk
