#include "host/atspi/accessible_server.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/atspi/atspi_interfaces.h"
#include "host/atspi/atspi_values.h"
#include "host/atspi/text_offsets.h"

namespace brisk::atspi {
namespace {

constexpr const char* kObjectsPath = "/org/a11y/atspi/accessible";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kNullPath = "/org/a11y/atspi/null";
constexpr const char* kCachePath = "/org/a11y/atspi/cache";
constexpr const char* kRegistryName = "org.a11y.atspi.Registry";
constexpr const char* kSocketInterface = "org.a11y.atspi.Socket";
constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";
constexpr const char* kWindowEvents = "org.a11y.atspi.Event.Window";
constexpr const char* kFocusEvents = "org.a11y.atspi.Event.Focus";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kUnknownObject = "org.freedesktop.DBus.Error.UnknownObject";
constexpr const char* kToolkitName = "Brisk";
constexpr const char* kToolkitVersion = "1.0";
constexpr const char* kAtspiVersion = "2.1";
// The toolkit's texts are English (United States) whatever the user's locale.
constexpr const char* kLocale = "en_US";
constexpr const char* kClickAction = "click";
constexpr int kEmbedTimeoutMs = 5000;

enum class CoordType : std::uint32_t { screen = 0, window = 1, parent = 2 };

/// Whole pixels on the bus's side: screen pixels, relative to the screen, the window or the parent.
std::string pathOf(SemanticsId id) {
  return std::string(kObjectsPath) + "/" + std::to_string(id);
}

/// The node named by the last element of an object path below kObjectsPath: "root" is the application
/// (0), digits name a node. Anything else names nothing.
std::optional<SemanticsId> idFromNodeName(std::string_view name) {
  if (name == "root") return SemanticsId{0};
  SemanticsId id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
  if (error != std::errc() || end != name.data() + name.size() || id == 0) return std::nullopt;
  return id;
}

std::optional<SemanticsId> idFromPath(std::string_view path) {
  const std::string_view prefix = "/org/a11y/atspi/accessible/";
  if (!path.starts_with(prefix)) return std::nullopt;
  return idFromNodeName(path.substr(prefix.size()));
}

/// Our texts come from application code; D-Bus strings must be valid UTF-8.
GVariant* stringValue(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    return g_variant_new_string(text.c_str());
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  return g_variant_new_take_string(valid);
}

GVariant* emptyAttributes() {
  return g_variant_new_array(G_VARIANT_TYPE("{ss}"), nullptr, 0);
}

void returnError(GDBusMethodInvocation* invocation, const char* name, const std::string& message) {
  g_dbus_method_invocation_return_dbus_error(invocation, name, message.c_str());
}

}  // namespace

/// GIO's callbacks for the objects, and the answers they give.
class AccessibleServer::Dispatch {
 public:
  static const GDBusInterfaceVTable kMethods;
  static const GDBusSubtreeVTable kSubtree;

  /// The application (node nullptr) or a node of the current tree, if `path` names one.
  struct Target {
    bool found = false;
    const SemanticsNode* node = nullptr;
  };

  static Target resolve(const AccessibleServer& server, std::string_view path) {
    const auto id = idFromPath(path);
    if (!id) return {};
    if (*id == 0) return {true, nullptr};
    const SemanticsNode* node = server._snapshot ? server._snapshot->find(*id) : nullptr;
    return {node != nullptr, node};
  }

  static std::vector<const char*> interfacesOf(const SemanticsNode* node) {
    if (node == nullptr) return {kAccessibleInterface, kApplicationInterface};
    std::vector<const char*> names{kAccessibleInterface, kComponentInterface};
    if (node->pressable) names.push_back(kActionInterface);
    if (node->hasText()) names.push_back(kTextInterface);
    return names;
  }

  static GVariant* reference(const AccessibleServer& server, const std::string& path) {
    return g_variant_new("(so)", g_dbus_connection_get_unique_name(server._bus.get()), path.c_str());
  }
  static GVariant* referenceTo(const AccessibleServer& server, const SemanticsNode* node) {
    return reference(server, node == nullptr ? std::string(kRootPath) : pathOf(node->id));
  }

  static GVariant* parentOf(const AccessibleServer& server, const SemanticsNode* node) {
    if (node == nullptr) return g_variant_new("(so)", server._parentName.c_str(), server._parentPath.c_str());
    if (node->parent == 0) return reference(server, kRootPath);
    return reference(server, pathOf(node->parent));
  }

  static std::vector<SemanticsId> childrenOf(const AccessibleServer& server, const SemanticsNode* node) {
    if (node != nullptr) return node->children;
    if (!server._snapshot) return {};
    return {server._snapshot->root().id};
  }

  static int indexInParent(const AccessibleServer& server, const SemanticsNode* node) {
    return node == nullptr ? -1 : server._snapshot->indexInParent(*node);
  }

  static std::string nameOf(const AccessibleServer& server, const SemanticsNode* node) {
    if (node != nullptr) return node->name;
    if (server._snapshot && !server._snapshot->root().name.empty()) return server._snapshot->root().name;
    return g_get_prgname() != nullptr ? g_get_prgname() : "";
  }

  static Role roleOfTarget(const SemanticsNode* node) {
    return node == nullptr ? Role::application : roleOf(node->role);
  }

  static GVariant* stateValue(const StateSet& set) {
    GVariant* words[] = {g_variant_new_uint32(set[0]), g_variant_new_uint32(set[1])};
    return g_variant_new_array(G_VARIANT_TYPE_UINT32, words, 2);
  }

  static GVariant* childrenValue(const AccessibleServer& server, const SemanticsNode* node) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(so)"));
    for (const SemanticsId child : childrenOf(server, node))
      g_variant_builder_add_value(&builder, reference(server, pathOf(child)));
    return g_variant_builder_end(&builder);
  }

  static GVariant* interfacesValue(const SemanticsNode* node) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_STRING_ARRAY);
    for (const char* name : interfacesOf(node)) g_variant_builder_add(&builder, "s", name);
    return g_variant_builder_end(&builder);
  }

  /// One entry of Cache.GetItems and Cache.AddAccessible.
  static GVariant* cacheItem(const AccessibleServer& server, const SemanticsNode* node) {
    return g_variant_new("(@(so)@(so)@(so)ii@as@su@s@au)", referenceTo(server, node),
                         reference(server, kRootPath), parentOf(server, node), indexInParent(server, node),
                         static_cast<int>(childrenOf(server, node).size()), interfacesValue(node),
                         stringValue(nameOf(server, node)), static_cast<std::uint32_t>(roleOfTarget(node)),
                         g_variant_new_string(""), stateValue(node ? statesOf(*node) : kNoStates));
  }

  // Geometry: logical window coordinates to whole screen pixels, rounded outwards, and back.

  static PixelRect windowPixels(const AccessibleServer& server, const Rect& bounds) {
    const double scale = server._geometry.scale;
    const int left = static_cast<int>(std::floor(bounds.x * scale));
    const int top = static_cast<int>(std::floor(bounds.y * scale));
    return {left, top, static_cast<int>(std::ceil(bounds.right() * scale)) - left,
            static_cast<int>(std::ceil(bounds.bottom() * scale)) - top};
  }

  /// The offset from the coordinates of `type` to window pixels; nullopt for an unknown type.
  static std::optional<std::pair<int, int>> origin(const AccessibleServer& server, const SemanticsNode& node,
                                                   std::uint32_t type) {
    switch (static_cast<CoordType>(type)) {
      case CoordType::screen:
        return std::pair{server._geometry.screenX, server._geometry.screenY};
      case CoordType::window:
        return std::pair{0, 0};
      case CoordType::parent: {
        const SemanticsNode* parent = server._snapshot->find(node.parent);
        if (parent == nullptr) return std::pair{0, 0};
        const PixelRect box = windowPixels(server, parent->bounds);
        return std::pair{-box.x, -box.y};
      }
    }
    return std::nullopt;
  }

  static std::optional<PixelRect> extents(const AccessibleServer& server, const SemanticsNode& node,
                                          const Rect& bounds, std::uint32_t type) {
    const auto offset = origin(server, node, type);
    if (!offset) return std::nullopt;
    PixelRect box = windowPixels(server, bounds);
    box.x += offset->first;
    box.y += offset->second;
    return box;
  }

  static std::optional<Point> logicalPoint(const AccessibleServer& server, const SemanticsNode& node, int x,
                                           int y, std::uint32_t type) {
    const auto offset = origin(server, node, type);
    if (!offset) return std::nullopt;
    const double scale = server._geometry.scale;
    return Point{(static_cast<double>(x) - offset->first) / scale,
                 (static_cast<double>(y) - offset->second) / scale};
  }

  static std::string badCoordType(std::uint32_t type) {
    return "unknown coordinate type " + std::to_string(type) +
           "; expected 0 (screen), 1 (window) or 2 (parent)";
  }

  // Methods, one function per interface. Each answers the invocation, with a value or a D-Bus error.

  static void accessible(AccessibleServer& server, const SemanticsNode* node, const std::string& method,
                         GVariant* parameters, GDBusMethodInvocation* invocation) {
    if (method == "GetChildAtIndex") {
      gint32 index = 0;
      g_variant_get(parameters, "(i)", &index);
      const std::vector<SemanticsId> children = childrenOf(server, node);
      if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        return returnError(invocation, kInvalidArgs,
                           "no child at index " + std::to_string(index) + "; the object has " +
                               std::to_string(children.size()));
      return g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(@(so))", reference(server, pathOf(children[index]))));
    }
    GVariant* value = nullptr;
    if (method == "GetChildren") {
      value = childrenValue(server, node);
    } else if (method == "GetIndexInParent") {
      value = g_variant_new_int32(indexInParent(server, node));
    } else if (method == "GetRelationSet") {
      value = g_variant_new_array(G_VARIANT_TYPE("(ua(so))"), nullptr, 0);
    } else if (method == "GetRole") {
      value = g_variant_new_uint32(static_cast<std::uint32_t>(roleOfTarget(node)));
    } else if (method == "GetRoleName" || method == "GetLocalizedRoleName") {
      value = g_variant_new_string(roleName(roleOfTarget(node)));
    } else if (method == "GetState") {
      value = stateValue(node ? statesOf(*node) : kNoStates);
    } else if (method == "GetAttributes") {
      value = emptyAttributes();
    } else if (method == "GetApplication") {
      value = reference(server, kRootPath);
    } else if (method == "GetInterfaces") {
      value = interfacesValue(node);
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new_tuple(&value, 1));
  }

  static void application(const std::string& method, GDBusMethodInvocation* invocation) {
    if (method == "GetLocale")
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", kLocale));
  }

  static void component(AccessibleServer& server, const SemanticsNode& node, const std::string& method,
                        GVariant* parameters, GDBusMethodInvocation* invocation) {
    if (method == "Contains" || method == "GetAccessibleAtPoint") {
      gint32 x = 0;
      gint32 y = 0;
      guint32 type = 0;
      g_variant_get(parameters, "(iiu)", &x, &y, &type);
      const auto point = logicalPoint(server, node, x, y, type);
      if (!point) return returnError(invocation, kInvalidArgs, badCoordType(type));
      if (method == "Contains")
        return g_dbus_method_invocation_return_value(invocation,
                                                     g_variant_new("(b)", node.bounds.contains(*point)));
      // The deepest node at the point, if it is this one or lies within it; else the null object.
      const SemanticsNode* hit = server._snapshot->nodeAt(*point);
      const SemanticsNode* up = hit;
      while (up != nullptr && up != &node) up = server._snapshot->find(up->parent);
      GVariant* found = up != nullptr ? referenceTo(server, hit) : g_variant_new("(so)", "", kNullPath);
      return g_dbus_method_invocation_return_value(invocation, g_variant_new_tuple(&found, 1));
    }
    if (method == "GetExtents" || method == "GetPosition") {
      guint32 type = 0;
      g_variant_get(parameters, "(u)", &type);
      const auto box = extents(server, node, node.bounds, type);
      if (!box) return returnError(invocation, kInvalidArgs, badCoordType(type));
      return g_dbus_method_invocation_return_value(
          invocation, method == "GetExtents"
                          ? g_variant_new("((iiii))", box->x, box->y, box->width, box->height)
                          : g_variant_new("(ii)", box->x, box->y));
    }
    if (method == "GetSize") {
      const PixelRect box = windowPixels(server, node.bounds);
      return g_dbus_method_invocation_return_value(invocation, g_variant_new("(ii)", box.width, box.height));
    }
    if (method == "GetLayer") {
      constexpr std::uint32_t kWidgetLayer = 3;
      constexpr std::uint32_t kWindowLayer = 7;
      return g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(u)", node.role == SemanticRole::window ? kWindowLayer : kWidgetLayer));
    }
    if (method == "GetMDIZOrder")
      return g_dbus_method_invocation_return_value(invocation, g_variant_new("(n)", gint16{0}));
    if (method == "GetAlpha")
      return g_dbus_method_invocation_return_value(invocation, g_variant_new("(d)", 1.0));
    if (method == "GrabFocus") {
      if (node.focusable) server._requests.focus(node.id);
      return g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", node.focusable));
    }
  }

  static void action(AccessibleServer& server, const SemanticsNode& node, const std::string& method,
                     GVariant* parameters, GDBusMethodInvocation* invocation) {
    if (method == "GetActions") {
      return g_dbus_method_invocation_return_value(invocation,
                                                   g_variant_new_parsed("([(%s, '', '')],)", kClickAction));
    }
    gint32 index = 0;
    g_variant_get(parameters, "(i)", &index);
    if (index != 0)
      return returnError(invocation, kInvalidArgs,
                         "no action at index " + std::to_string(index) + "; the object has one");
    if (method == "DoAction") {
      server._requests.press(node.id);
      return g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", TRUE));
    }
    const char* text = method == "GetKeyBinding" || method == "GetDescription" ? "" : kClickAction;
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", text));
  }

  static std::optional<TextUnit> unitOfBoundary(std::uint32_t boundary) {
    // AtspiTextBoundaryType: char, word start, word end, sentence start, sentence end, line start, line end.
    if (boundary == 0) return TextUnit::character;
    if (boundary <= 2) return TextUnit::word;
    if (boundary <= 6) return TextUnit::whole;
    return std::nullopt;
  }

  static std::optional<TextUnit> unitOfGranularity(std::uint32_t granularity) {
    // AtspiTextGranularity: char, word, sentence, line, paragraph.
    if (granularity == 0) return TextUnit::character;
    if (granularity == 1) return TextUnit::word;
    if (granularity <= 4) return TextUnit::whole;
    return std::nullopt;
  }

  static void text(AccessibleServer& server, const SemanticsNode& node, const std::string& method,
                   GVariant* parameters, GDBusMethodInvocation* invocation) {
    const CharacterText text(node.name);
    const auto answerRange = [&](TextRange range) {
      g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(@sii)", stringValue(text.slice(range)), range.start, range.end));
    };
    if (method == "GetText") {
      gint32 start = 0;
      gint32 end = 0;
      g_variant_get(parameters, "(ii)", &start, &end);
      return g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(@s)", stringValue(text.slice(start, end))));
    }
    if (method == "GetCharacterAtOffset") {
      gint32 offset = 0;
      g_variant_get(parameters, "(i)", &offset);
      return g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(i)", static_cast<gint32>(text.at(offset))));
    }
    if (method == "GetStringAtOffset" || method == "GetTextAtOffset" || method == "GetTextBeforeOffset" ||
        method == "GetTextAfterOffset") {
      gint32 offset = 0;
      guint32 kind = 0;
      g_variant_get(parameters, "(iu)", &offset, &kind);
      const auto unit = method == "GetStringAtOffset" ? unitOfGranularity(kind) : unitOfBoundary(kind);
      if (!unit) return returnError(invocation, kInvalidArgs, "unknown text unit " + std::to_string(kind));
      if (method == "GetTextBeforeOffset") return answerRange(text.unitBefore(offset, *unit));
      if (method == "GetTextAfterOffset") return answerRange(text.unitAfter(offset, *unit));
      return answerRange(text.unitAt(offset, *unit));
    }
    if (method == "GetAttributes" || method == "GetAttributeRun") {
      return g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(@a{ss}ii)", emptyAttributes(), 0, text.length()));
    }
    if (method == "GetDefaultAttributes" || method == "GetDefaultAttributeSet")
      return g_dbus_method_invocation_return_value(invocation, g_variant_new("(@a{ss})", emptyAttributes()));
    if (method == "GetCharacterExtents" || method == "GetRangeExtents") {
      gint32 start = 0;
      gint32 end = 0;
      guint32 type = 0;
      if (method == "GetCharacterExtents") {
        g_variant_get(parameters, "(iu)", &start, &type);
        end = start + 1;
      } else {
        g_variant_get(parameters, "(iiu)", &start, &end, &type);
      }
      // Without the glyph positions at hand, each character gets an equal share of the line.
      const int length = std::max(text.length(), 1);
      start = std::clamp(start, 0, length);
      end = std::clamp(end, start, length);
      const double share = node.bounds.width / length;
      const Rect range{node.bounds.x + start * share, node.bounds.y, (end - start) * share,
                       node.bounds.height};
      const auto box = extents(server, node, range, type);
      if (!box) return returnError(invocation, kInvalidArgs, badCoordType(type));
      return g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(iiii)", box->x, box->y, box->width, box->height));
    }
    if (method == "GetOffsetAtPoint") {
      gint32 x = 0;
      gint32 y = 0;
      guint32 type = 0;
      g_variant_get(parameters, "(iiu)", &x, &y, &type);
      const auto point = logicalPoint(server, node, x, y, type);
      if (!point) return returnError(invocation, kInvalidArgs, badCoordType(type));
      int offset = -1;
      if (node.bounds.contains(*point) && text.length() > 0)
        offset = std::min(text.length() - 1,
                          static_cast<int>((point->x - node.bounds.x) / node.bounds.width * text.length()));
      return g_dbus_method_invocation_return_value(invocation, g_variant_new("(i)", offset));
    }
    if (method == "GetNSelections")
      return g_dbus_method_invocation_return_value(invocation, g_variant_new("(i)", 0));
    if (method == "SetCaretOffset")
      return g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
  }

  static void methodCall(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                         const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                         gpointer data) {
    auto& server = *static_cast<AccessibleServer*>(data);
    const std::string name(method);
    const std::string_view in(interface);
    if (in == kCacheInterface) {
      GVariantBuilder builder;
      g_variant_builder_init(&builder, G_VARIANT_TYPE("a((so)(so)(so)iiassusau)"));
      g_variant_builder_add_value(&builder, cacheItem(server, nullptr));
      if (server._snapshot)
        for (const SemanticsNode& node : server._snapshot->nodes())
          g_variant_builder_add_value(&builder, cacheItem(server, &node));
      return g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(@a((so)(so)(so)iiassusau))", g_variant_builder_end(&builder)));
    }
    const Target target = resolve(server, path);
    // The node left the tree between the client's look-up and this call.
    if (!target.found) return returnError(invocation, kUnknownObject, std::string("no object at ") + path);
    if (in == kAccessibleInterface) return accessible(server, target.node, name, parameters, invocation);
    if (in == kApplicationInterface) return application(name, invocation);
    if (target.node == nullptr)
      return returnError(invocation, kInvalidArgs, "not an interface of the application");
    if (in == kComponentInterface) return component(server, *target.node, name, parameters, invocation);
    if (in == kActionInterface) return action(server, *target.node, name, parameters, invocation);
    if (in == kTextInterface) return text(server, *target.node, name, parameters, invocation);
  }

  static GVariant* getProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                               const gchar* property, GError** error, gpointer data) {
    const auto& server = *static_cast<const AccessibleServer*>(data);
    const Target target = resolve(server, path);
    if (!target.found) {
      g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT, "no object at %s", path);
      return nullptr;
    }
    const SemanticsNode* node = target.node;
    const std::string_view in(interface);
    const std::string_view name(property);
    if (in == kAccessibleInterface) {
      if (name == "Name") return stringValue(nameOf(server, node));
      if (name == "Description" || name == "AccessibleId") return g_variant_new_string("");
      if (name == "Parent") return parentOf(server, node);
      if (name == "ChildCount")
        return g_variant_new_int32(static_cast<gint32>(childrenOf(server, node).size()));
      if (name == "Locale") return g_variant_new_string(kLocale);
    } else if (in == kApplicationInterface) {
      if (name == "ToolkitName") return g_variant_new_string(kToolkitName);
      if (name == "Version") return g_variant_new_string(kToolkitVersion);
      if (name == "AtspiVersion") return g_variant_new_string(kAtspiVersion);
      if (name == "Id") return g_variant_new_int32(server._applicationId);
    } else if (in == kActionInterface) {
      if (name == "NActions") return g_variant_new_int32(1);
    } else if (in == kTextInterface && node != nullptr) {
      if (name == "CharacterCount") return g_variant_new_int32(CharacterText(node->name).length());
      if (name == "CaretOffset") return g_variant_new_int32(0);
    }
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    return nullptr;
  }

  static gboolean setProperty(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                              const gchar* property, GVariant* value, GError** error, gpointer data) {
    auto& server = *static_cast<AccessibleServer*>(data);
    if (std::string_view(interface) == kApplicationInterface && std::string_view(property) == "Id") {
      server._applicationId = g_variant_get_int32(value);
      return TRUE;
    }
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_PROPERTY_READ_ONLY, "%s is read-only", property);
    return FALSE;
  }

  // The subtree below kObjectsPath: "root" and one node per semantics node, looked up on every call.

  static gchar** enumerate(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    const auto& server = *static_cast<const AccessibleServer*>(data);
    GPtrArray* names = g_ptr_array_new();
    g_ptr_array_add(names, g_strdup("root"));
    if (server._snapshot)
      for (const SemanticsNode& node : server._snapshot->nodes())
        g_ptr_array_add(names, g_strdup(std::to_string(node.id).c_str()));
    g_ptr_array_add(names, nullptr);
    return reinterpret_cast<gchar**>(g_ptr_array_free(names, FALSE));
  }

  static GDBusInterfaceInfo** introspect(GDBusConnection*, const gchar*, const gchar*, const gchar* node,
                                         gpointer data) {
    const auto& server = *static_cast<const AccessibleServer*>(data);
    if (node == nullptr) return nullptr;
    const Target target = resolve(server, std::string(kObjectsPath) + "/" + node);
    if (!target.found) return nullptr;
    const std::vector<const char*> names = interfacesOf(target.node);
    auto** infos = g_new0(GDBusInterfaceInfo*, names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i)
      infos[i] = g_dbus_interface_info_ref(interfaceInfo(names[i]));
    return infos;
  }

  static const GDBusInterfaceVTable* dispatch(GDBusConnection*, const gchar*, const gchar*,
                                              const gchar* interface, const gchar* node, gpointer* userData,
                                              gpointer data) {
    const auto& server = *static_cast<const AccessibleServer*>(data);
    if (node == nullptr) return nullptr;
    const Target target = resolve(server, std::string(kObjectsPath) + "/" + node);
    if (!target.found) return nullptr;
    const std::vector<const char*> names = interfacesOf(target.node);
    if (std::none_of(names.begin(), names.end(),
                     [interface](const char* n) { return std::string_view(n) == interface; }))
      return nullptr;
    *userData = data;
    return &kMethods;
  }
};

const GDBusInterfaceVTable AccessibleServer::Dispatch::kMethods = {methodCall, getProperty, setProperty, {}};
const GDBusSubtreeVTable AccessibleServer::Dispatch::kSubtree = {enumerate, introspect, dispatch, {}};

AccessibleServer::AccessibleServer(BusThread& thread, GObjectPtr<GDBusConnection> bus, UiRequests requests)
    : _thread(thread),
      _bus(std::move(bus)),
      _requests(std::move(requests)),
      _cancellable(g_cancellable_new()) {
  _subtree = g_dbus_connection_register_subtree(_bus.get(), kObjectsPath, &Dispatch::kSubtree,
                                                G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, this,
                                                nullptr, nullptr);
  _cache = g_dbus_connection_register_object(_bus.get(), kCachePath, interfaceInfo(kCacheInterface),
                                             &Dispatch::kMethods, this, nullptr, nullptr);
}

AccessibleServer::~AccessibleServer() {
  g_cancellable_cancel(_cancellable.get());
  if (_subtree != 0) g_dbus_connection_unregister_subtree(_bus.get(), _subtree);
  if (_cache != 0) g_dbus_connection_unregister_object(_bus.get(), _cache);
  g_dbus_connection_close(_bus.get(), nullptr, nullptr, nullptr);
}

void AccessibleServer::embed() {
  _thread.call(_bus.get(), kRegistryName, kRootPath, kSocketInterface, "Embed",
               g_variant_new("((so))", g_dbus_connection_get_unique_name(_bus.get()), kRootPath),
               G_VARIANT_TYPE("((so))"), G_DBUS_CALL_FLAGS_NONE, kEmbedTimeoutMs, _cancellable.get(),
               [this](GVariant* reply, const GError* error) {
                 if (reply == nullptr) {
                   std::fprintf(stderr, "brisk: screen readers will not find this application: %s\n",
                                error->message);
                   return;
                 }
                 const gchar* name = nullptr;
                 const gchar* path = nullptr;
                 g_variant_get(reply, "((&s&o))", &name, &path);
                 _parentName = name;
                 _parentPath = path;
               });
}

void AccessibleServer::update(const SemanticsUpdate& update) {
  const std::shared_ptr<const SemanticsSnapshot> previous = std::exchange(_snapshot, update.snapshot);
  for (const SemanticsEvent& event : update.events) {
    // A removed subtree is known only to the tree it left.
    if (event.kind != SemanticsEvent::Kind::childRemoved || !previous) continue;
    if (const SemanticsNode* node = previous->find(event.node)) signalSubtree(*previous, *node, false);
  }
  if (!previous && _snapshot) {
    signalSubtree(*_snapshot, _snapshot->root(), true);
    emit(kRootPath, kObjectEvents, "ChildrenChanged", "add", 0, 0,
         Dispatch::referenceTo(*this, &_snapshot->root()));
  }
  for (const SemanticsEvent& event : update.events) signalEvent(event);
}

void AccessibleServer::emit(const std::string& path, const char* interface, const char* member,
                            const char* detail, int detail1, int detail2, GVariant* data) {
  // Sending only queues the message: a slow or stuck client never holds this thread up.
  g_dbus_connection_emit_signal(_bus.get(), nullptr, path.c_str(), interface, member,
                                g_variant_new("(siiva{sv})", detail, detail1, detail2, data, nullptr),
                                nullptr);
}

void AccessibleServer::signalSubtree(const SemanticsSnapshot& tree, const SemanticsNode& node, bool added) {
  if (added) {
    g_dbus_connection_emit_signal(
        _bus.get(), nullptr, kCachePath, kCacheInterface, "AddAccessible",
        g_variant_new_tuple(std::array{Dispatch::cacheItem(*this, &node)}.data(), 1), nullptr);
  } else {
    g_dbus_connection_emit_signal(_bus.get(), nullptr, kCachePath, kCacheInterface, "RemoveAccessible",
                                  g_variant_new("(@(so))", Dispatch::referenceTo(*this, &node)), nullptr);
  }
  for (const SemanticsId child : node.children)
    if (const SemanticsNode* next = tree.find(child)) signalSubtree(tree, *next, added);
}

void AccessibleServer::signalEvent(const SemanticsEvent& event) {
  using Kind = SemanticsEvent::Kind;
  const std::string path = pathOf(event.node);
  if (event.kind == Kind::childRemoved) {
    emit(pathOf(event.parent), kObjectEvents, "ChildrenChanged", "remove", event.index, 0,
         Dispatch::reference(*this, path));
    return;
  }
  const SemanticsNode* node = _snapshot->find(event.node);
  if (node == nullptr) return;
  switch (event.kind) {
    case Kind::childAdded:
      signalSubtree(*_snapshot, *node, true);
      emit(pathOf(event.parent), kObjectEvents, "ChildrenChanged", "add", event.index, 0,
           Dispatch::reference(*this, path));
      break;
    case Kind::nameChanged:
      emit(path, kObjectEvents, "PropertyChange", "accessible-name", 0, 0, stringValue(node->name));
      if (node->role == SemanticRole::window)
        emit(kRootPath, kObjectEvents, "PropertyChange", "accessible-name", 0, 0, stringValue(node->name));
      if (node->hasText()) {
        emit(path, kObjectEvents, "TextChanged", "delete", 0, CharacterText(event.oldName).length(),
             stringValue(event.oldName));
        emit(path, kObjectEvents, "TextChanged", "insert", 0, CharacterText(node->name).length(),
             stringValue(node->name));
      }
      break;
    case Kind::stateChanged:
      emit(path, kObjectEvents, "StateChanged", stateEventName(event.state), event.value, 0,
           g_variant_new_int32(0));
      if (event.state == SemanticState::enabled)
        emit(path, kObjectEvents, "StateChanged", "sensitive", event.value, 0, g_variant_new_int32(0));
      if (event.state == SemanticState::active)
        emit(path, kWindowEvents, event.value ? "Activate" : "Deactivate", "", 0, 0, stringValue(node->name));
      break;
    case Kind::focusMoved:
      emit(path, kFocusEvents, "Focus", "", 0, 0, g_variant_new_int32(0));
      break;
    case Kind::boundsChanged: {
      const PixelRect box = Dispatch::windowPixels(*this, node->bounds);
      emit(path, kObjectEvents, "BoundsChanged", "", 0, 0,
           g_variant_new("(iiii)", box.x, box.y, box.width, box.height));
      break;
    }
    case Kind::childRemoved:
      break;
  }
}

}  // namespace brisk::atspi
