/*
 * Turns semantics updates into the D-Bus signals that screen readers and tree caches follow.
 * signalUpdate() first reports removed subtrees from the previous tree, then the whole tree if it
 * is the first, and then passes the events in order to signalEvent(). Apart from the cache's own
 * signals, which signalSubtree() sends, everything goes out through emit() in one common layout.
 * The caller must have put the new tree into `objects` beforehand, since lookups of live nodes go
 * there.
 */
#include "host/atspi/event_signals.h"

#include <array>
#include <string>

#include "host/atspi/atspi_interface.h"
#include "host/atspi/coordinates.h"
#include "host/atspi/text_offsets.h"

namespace brisk::atspi {
namespace {

constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";
constexpr const char* kWindowEvents = "org.a11y.atspi.Event.Window";
constexpr const char* kFocusEvents = "org.a11y.atspi.Event.Focus";

/// Emits an AT-SPI event from the object at `path`; takes a floating `data`.
void emit(const AccessibleObjects& objects, const std::string& path, const char* interface,
          const char* member, const char* detail, int detail1, int detail2, GVariant* data) {
  // The null destination broadcasts the signal, and a failure to send is ignored. The variant
  // takes over the floating `data`, and the null after it stands for an empty a{sv} dictionary.
  g_dbus_connection_emit_signal(objects.bus.get(), nullptr, path.c_str(), interface, member,
                                g_variant_new("(siiva{sv})", detail, detail1, detail2, data, nullptr),
                                nullptr);
}

// The new value travels as detail1, 1 or 0; the data is a constant zero.
void emitState(const AccessibleObjects& objects, const std::string& path, const char* state, bool value) {
  emit(objects, path, kObjectEvents, "StateChanged", state, value, 0, g_variant_new_int32(0));
}

/// Tells caches that `node` and everything below it in `tree` arrived or went.
void signalSubtree(const AccessibleObjects& objects, const SemanticsSnapshot& tree, const SemanticsNode& node,
                   bool added) {
  if (added) {
    g_dbus_connection_emit_signal(
        objects.bus.get(), nullptr, kCachePath, cacheInterface().name, "AddAccessible",
        g_variant_new_tuple(std::array{cacheItem(objects, &node)}.data(), 1), nullptr);
  } else {
    // A removal names only the object, where an addition carries its full cache item.
    g_dbus_connection_emit_signal(objects.bus.get(), nullptr, kCachePath, cacheInterface().name,
                                  "RemoveAccessible",
                                  g_variant_new("(@(so))", objects.referenceTo(Target::of(&node))), nullptr);
  }
  // Parents are reported before their children. `tree` must be the one `node` came from, as its
  // child ids are looked up there; an id not found is skipped.
  for (const SemanticsId child : node.children)
    if (const SemanticsNode* next = tree.find(child)) signalSubtree(objects, tree, *next, added);
}

void signalActive(const AccessibleObjects& objects, const SemanticsNode& window, bool active) {
  // Activation is told twice: as a state change, and as a window event that carries the window's
  // name.
  const std::string path = pathOf(window.id);
  emitState(objects, path, "active", active);
  emit(objects, path, kWindowEvents, active ? "Activate" : "Deactivate", "", 0, 0, stringValue(window.name));
}

void signalFocus(const AccessibleObjects& objects, const SemanticsNode& node) {
  emit(objects, pathOf(node.id), kFocusEvents, "Focus", "", 0, 0, g_variant_new_int32(0));
}

/// A live region is heard without focus moving to it: through the Announcement event, and through the
/// announcer's notification for screen readers that take no such event.
void announce(AccessibleObjects& objects, const SemanticsNode& node) {
  emit(objects, pathOf(node.id), kObjectEvents, "Announcement", "", politenessOf(node.traits.live), 0,
       stringValue(node.name));
  // Stored before the signal goes out, so that a client asking for the text in response gets the
  // new one.
  objects.announcement = node.name;
  emitState(objects, kAnnouncementPath, "showing", true);
}

void signalNameChanged(AccessibleObjects& objects, const SemanticsNode& node, const std::string& oldName) {
  const std::string path = pathOf(node.id);
  emit(objects, path, kObjectEvents, "PropertyChange", "accessible-name", 0, 0, stringValue(node.name));
  // A window's new name is also reported from the application's object.
  if (node.role == SemanticRole::window)
    emit(objects, kRootPath, kObjectEvents, "PropertyChange", "accessible-name", 0, 0,
         stringValue(node.name));
  if (node.hasText()) {
    // The text is replaced as a whole, without looking for common parts: "Open" to "Close" sends a
    // delete of 4 at 0, then an insert of 5 at 0. In the other order, a client applying the edits
    // would have "CloseOpen" and cut it to "eOpen".
    emit(objects, path, kObjectEvents, "TextChanged", "delete", 0, CharacterText(oldName).length(),
         stringValue(oldName));
    emit(objects, path, kObjectEvents, "TextChanged", "insert", 0, CharacterText(node.name).length(),
         stringValue(node.name));
  }
  if (node.traits.live != LiveRegion::off) announce(objects, node);
}

void signalEvent(AccessibleObjects& objects, const SemanticsEvent& event) {
  using Kind = SemanticsEvent::Kind;
  const std::string path = pathOf(event.node);
  // Handled before the lookup, because the removed node is no longer in the current tree. Its path
  // needs only the id.
  if (event.kind == Kind::childRemoved) {
    emit(objects, pathOf(event.parent), kObjectEvents, "ChildrenChanged", "remove", event.index, 0,
         objects.reference(path));
    return;
  }
  const SemanticsNode* node = objects.snapshot->find(event.node);
  // An event about a node that the current tree lacks is dropped.
  if (node == nullptr) return;
  switch (event.kind) {
    case Kind::childAdded:
      // The cache learns of the new nodes before the parent's event refers to one of them.
      signalSubtree(objects, *objects.snapshot, *node, true);
      emit(objects, pathOf(event.parent), kObjectEvents, "ChildrenChanged", "add", event.index, 0,
           objects.reference(path));
      break;
    case Kind::nameChanged:
      signalNameChanged(objects, *node, event.oldName);
      break;
    case Kind::stateChanged:
      // signalActive() sends the "active" state itself, so falling through to the general case
      // would send it twice.
      if (event.state == SemanticState::active) {
        signalActive(objects, *node, event.value);
        break;
      }
      emitState(objects, path, stateEventName(event.state), event.value);
      // Mirrors statesOf(), which sets both states from the one flag.
      if (event.state == SemanticState::enabled) emitState(objects, path, "sensitive", event.value);
      break;
    case Kind::focusMoved:
      signalFocus(objects, *node);
      break;
    case Kind::boundsChanged: {
      // The box is in window pixels, not relative to the screen or the parent.
      const PixelRect box = windowPixels(objects.geometry, node->bounds);
      emit(objects, path, kObjectEvents, "BoundsChanged", "", 0, 0,
           g_variant_new("(iiii)", box.x, box.y, box.width, box.height));
      break;
    }
    case Kind::childRemoved:
      break;
  }
}

}  // namespace

void signalUpdate(AccessibleObjects& objects, const SemanticsSnapshot* previous,
                  const SemanticsUpdate& update) {
  // All removals go out before any addition, so a node removed and added again under the same id
  // ends up present in a client's cache.
  for (const SemanticsEvent& event : update.events) {
    // A removed subtree is known only to the tree it left.
    if (event.kind != SemanticsEvent::Kind::childRemoved || previous == nullptr) continue;
    if (const SemanticsNode* node = previous->find(event.node))
      signalSubtree(objects, *previous, *node, false);
  }
  // With no earlier tree there is nothing to compare with, and the events may be empty, as when a
  // kept snapshot is replayed. So the whole tree is added, with its root as child 0 of the
  // application.
  if (previous == nullptr && objects.snapshot) {
    signalSubtree(objects, *objects.snapshot, objects.snapshot->root(), true);
    emit(objects, kRootPath, kObjectEvents, "ChildrenChanged", "add", 0, 0,
         objects.referenceTo(Target::of(&objects.snapshot->root())));
  }
  for (const SemanticsEvent& event : update.events) signalEvent(objects, event);
}

void signalActivation(const AccessibleObjects& objects) {
  // An inactive window sends nothing at all, not even where its focus is.
  if (!objects.snapshot || !objects.snapshot->root().active) return;
  signalActive(objects, objects.snapshot->root(), true);
  // The window's activation comes first and the focused node second; with no focused node, only
  // the activation is sent.
  if (const SemanticsNode* focused = objects.snapshot->focused()) {
    emitState(objects, pathOf(focused->id), "focused", true);
    signalFocus(objects, *focused);
  }
}

}  // namespace brisk::atspi
