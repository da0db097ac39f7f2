/*
 * Lets std::unique_ptr own GLib objects, variants and errors, releasing each with the call its
 * type needs.
 */
#pragma once

#include <gio/gio.h>

#include <memory>

namespace brisk::atspi {

// unique_ptr skips its deleter for null, so these need no check.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

}  // namespace brisk::atspi
